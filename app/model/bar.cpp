/*
 * Assembles a 4/4 bar from four beats of a variation and lists the strokes in it. BuildBar takes
 * the quarter positions in order, picks the even or odd list for each, checks the picker index and
 * copies the beat's rows into the four slots of that position. A bar is returned only when all
 * four indexes were in range. Strokes then depends on the hit rows and the grids that BuildBar
 * filled in.
 */
#include "app/model/bar.h"

#include "platform/log.h"

#include <algorithm>
#include <fmt/format.h>

namespace tamboro {
namespace {

std::string_view ListName(BeatList list) {
    return list == BeatList::even ? "evenData" : "oddData";
}

// The sign is tested before the cast, so only values of 0 or more are converted. An empty list
// accepts no index, not even 0.
bool IndexInRange(std::int32_t index, const std::vector<QuarterData>& beats) {
    return index >= 0 && static_cast<std::size_t>(index) < beats.size();
}

void CopyRow(const QuarterRow& from, BarRow& to, std::size_t position) {
    for (std::size_t slot = 0; slot < SLOTS_PER_QUARTER; ++slot) {
        // Position 2 fills bar slots 8 to 11: 2 * 4 + 0 up to 2 * 4 + 3.
        to[position * SLOTS_PER_QUARTER + slot] = from[slot];
    }
}

void PlaceBeat(const QuarterData& beat, std::size_t position, Bar& bar) {
    CopyRow(beat.hihats, bar.hihats, position);
    CopyRow(beat.hihatRests, bar.hihatRests, position);
    CopyRow(beat.snare, bar.snare, position);
    CopyRow(beat.kick, bar.kick, position);
    CopyRow(beat.rest, bar.rest, position);
    for (const Drum drum : ALL_DRUMS) {
        const HitRow& from = beat.Hits(drum);
        BarHitRow& to = bar.hits[DrumIndex(drum)];
        std::copy(from.begin(), from.end(),
                  to.begin() + static_cast<std::ptrdiff_t>(position * SLOTS_PER_QUARTER));
    }
}

} // namespace

std::vector<BarStroke> Bar::Strokes() const {
    std::vector<BarStroke> strokes;
    for (std::size_t slot = 0; slot < SLOTS_PER_BAR; ++slot) {
        for (const Drum drum : ALL_DRUMS) {
            if (const Hit hit = Hits(drum)[slot]; IsHit(hit)) {
                strokes.push_back(BarStroke{slot, drum, hit, SlotBeat(slot), GridAt(slot)});
            }
        }
    }
    return strokes;
}

const std::vector<QuarterData>& BeatsOf(const VariationData& variation, BeatList list) {
    return list == BeatList::even ? variation.evenData : variation.oddData;
}

std::optional<Bar> BuildBar(const VariationData& variation, const PickerSettings& pickers) {
    const std::array<std::int32_t, QUARTERS_PER_BAR> indexes = pickers.QuarterArray();
    Bar bar;
    for (std::size_t position = 0; position < QUARTERS_PER_BAR; ++position) {
        const BeatList list = ListForPosition(position);
        const std::vector<QuarterData>& beats = BeatsOf(variation, list);
        const std::int32_t index = indexes[position];
        if (!IndexInRange(index, beats)) {
            platform::Log::Error(fmt::format(
                "NO BAR FOR PICKERS {}: INDEX {} OF QUARTER {} OUTSIDE {} ({} BEATS) OF "
                "VARIATION: {}",
                pickers.ToString(), index, position + 1, ListName(list), beats.size(),
                variation.SKU));
            return std::nullopt;
        }
        PlaceBeat(beats[static_cast<std::size_t>(index)], position, bar);
        // The list and index are kept beside the copied rows, so the bar still tells which beat
        // each quarter came from.
        bar.positions[position] = BarPosition{list, index};
        bar.grids[position] = beats[static_cast<std::size_t>(index)].grid;
    }
    return bar;
}

} // namespace tamboro
