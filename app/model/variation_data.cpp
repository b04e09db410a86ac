/*
 * Reads a variation's beats to tell whether a slot has a hand stroke to label, and to word a short
 * line on what the variation trains. That line is the catalogue's own text where there is one;
 * otherwise it starts with the grid and gains features found by scanning both beat lists. The
 * template names depend on the face kind alone. Nothing here changes the variation.
 */
#include "app/model/variation_data.h"

#include "platform/log.h"

#include <algorithm>
#include <fmt/format.h>
#include <string_view>
#include <vector>

namespace tamboro {
namespace {

// The finest grid that any stroke of the variation needs: 1 quarters, 2 eighths, 4 sixteenths.
std::size_t FinestGrid(const VariationData& variation) {
    std::size_t grid = 1;
    for (const auto* beats : {&variation.evenData, &variation.oddData}) {
        for (const QuarterData& beat : *beats) {
            for (const HitRow& row : beat.hits) {
                for (std::size_t slot = 1; slot < SLOTS_PER_QUARTER; ++slot) {
                    if (IsHit(row[slot])) {
                        // Slot 2 needs only a grid of 2, while slots 1 and 3 need 4. Taking the
                        // maximum keeps a later stroke in slot 2 from lowering a 4 already found.
                        grid = std::max<std::size_t>(grid, slot == 2 ? 2 : 4);
                    }
                }
            }
        }
    }
    return grid;
}

// The predicate is asked only about real strokes, so one that tests the drum alone need not look
// at the hit.
bool AnyStroke(const VariationData& variation, bool (*matches)(Drum, Hit)) {
    for (const auto* beats : {&variation.evenData, &variation.oddData}) {
        for (const QuarterData& beat : *beats) {
            for (const Drum drum : ALL_DRUMS) {
                for (const Hit hit : beat.Hits(drum)) {
                    if (IsHit(hit) && matches(drum, hit)) {
                        return true;
                    }
                }
            }
        }
    }
    return false;
}

std::string GridText(const VariationData& variation) {
    const std::size_t grid = FinestGrid(variation);
    // Grids 1 and 2 share a text here: a swung variation that strikes only on the beat still reads
    // "Swung eighths".
    if (variation.feel.IsSwung()) {
        return grid == 4 ? "Swung sixteenths" : "Swung eighths";
    }
    return grid == 4 ? "Sixteenth-note grid" : grid == 2 ? "Eighth-note grid" : "Quarter-note grid";
}

} // namespace

bool VariationData::ShouldShowSticking(std::int32_t quarter, std::int32_t index,
                                       bool isEven) const {
    const std::vector<QuarterData>& beats = isEven ? evenData : oddData;
    const bool inRange = quarter >= 0 && static_cast<std::size_t>(quarter) < beats.size() &&
                         index >= 0 && static_cast<std::size_t>(index) < SLOTS_PER_QUARTER;
    if (!inRange) {
        platform::Log::Error(fmt::format("NO BEAT FOR STICKING AT BEAT {} SLOT {} OF {}: {}",
                                         quarter, index, isEven ? "evenData" : "oddData", SKU));
        return false;
    }
    // The range test above has turned away negative numbers, so both casts keep their value and
    // the element exists.
    return beats[static_cast<std::size_t>(quarter)].HandStrikesAt(static_cast<std::size_t>(index));
}

std::string VariationLesson(const VariationData& variation) {
    if (!variation.lesson.empty()) {
        return variation.lesson;
    }
    struct Feature {
        std::string_view text;
        // A plain function pointer, so a feature's test must be a lambda without captures.
        bool (*matches)(Drum, Hit);
    };
    static constexpr Feature FEATURES[] = {
        {"ghost notes", [](Drum, Hit hit) { return hit == Hit::ghost; }},
        {"accents", [](Drum, Hit hit) { return hit == Hit::accent; }},
        {"open hi-hat", [](Drum drum, Hit) { return drum == Drum::hihatOpen; }},
        {"ride", [](Drum drum, Hit) { return drum == Drum::ride || drum == Drum::rideBell; }},
        {"toms",
         [](Drum drum, Hit) {
             return drum == Drum::highTom || drum == Drum::midTom || drum == Drum::floorTom;
         }},
        {"cross-stick", [](Drum drum, Hit) { return drum == Drum::crossStick; }},
        {"crash", [](Drum drum, Hit) { return drum == Drum::crash; }},
        {"hi-hat foot", [](Drum drum, Hit) { return drum == Drum::hihatFoot; }},
    };
    // Two at most, in the order above, so the line fits beside the chooser's buttons.
    constexpr std::size_t MOST_FEATURES = 2;
    std::vector<std::string_view> found;
    for (const Feature& feature : FEATURES) {
        // The size test comes first, so once two features are found the beats are not scanned
        // again for the rest.
        if (found.size() < MOST_FEATURES && AnyStroke(variation, feature.matches)) {
            found.push_back(feature.text);
        }
    }
    std::string line = GridText(variation);
    for (std::size_t i = 0; i < found.size(); ++i) {
        // The dot sets the features off from the grid and the comma parts them; with none found
        // the grid text stands alone.
        line += i == 0 ? " · " : ", ";
        line += found[i];
    }
    return line;
}

std::string PanelTemplateName(SpinnerType type) {
    return "panel." + std::string(SpinnerTypeName(type));
}

std::string PlayFaceTemplateName(SpinnerType type) {
    return "playface." + std::string(SpinnerTypeName(type));
}

} // namespace tamboro
