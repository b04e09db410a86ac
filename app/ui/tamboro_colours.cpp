/*
 * Turns palette JSON into a TamboroColours value and answers lookups on it. Loading reads the file
 * and hands its text to ReadTamboroColours, which fills a palette that starts out all magenta, so
 * an entry that is rejected or absent simply keeps the placeholder. Reading and lookup by number
 * both go through FIELDS, a table of member pointers indexed by the colour's number; its order
 * must stay in step with the enum and with the table of field names. The button blocks copy the
 * palette's values at the time of the call.
 */
#include "app/ui/tamboro_colours.h"

#include "platform/files.h"
#include "platform/json_document.h"
#include "platform/log.h"

#include <array>
#include <cmath>
#include <fmt/format.h>
#include <set>

namespace tamboro {
namespace {

// The fields in the order of the colours' numbers.
constexpr std::array<glm::vec4 TamboroColours::*, TAMBORO_COLOUR_COUNT> FIELDS = {
    &TamboroColours::yellow,  &TamboroColours::lightYellow, &TamboroColours::black,
    &TamboroColours::black80, &TamboroColours::black50,     &TamboroColours::black25,
    &TamboroColours::black10, &TamboroColours::white,       &TamboroColours::white50,
    &TamboroColours::yellow60};

constexpr glm::vec4 TRANSPARENT{0.0f, 0.0f, 0.0f, 0.0f};

// Four numbers 0..1, or nothing.
std::optional<glm::vec4> ColourValue(const platform::Json& value) {
    if (!value.is_array() || value.size() != 4) {
        return std::nullopt;
    }
    glm::vec4 colour{0.0f};
    for (int i = 0; i < 4; ++i) {
        const platform::Json& channel = value[static_cast<std::size_t>(i)];
        if (!channel.is_number()) {
            return std::nullopt;
        }
        const double number = channel.get<double>();
        // Written as a negated range test so that NaN, which fails both comparisons, is rejected
        // too; 0 and 1 themselves pass.
        if (!(number >= 0.0 && number <= 1.0)) {
            return std::nullopt;
        }
        colour[i] = static_cast<float>(number);
    }
    return colour;
}

} // namespace

glm::vec4 TamboroColours::Colour(TamboroColour colour) const {
    const auto index = static_cast<std::int32_t>(colour);
    // Yellow60, number 9, is the last index FIELDS can take; a negative number would wrap to a
    // huge index in the cast below.
    if (index < 0 || index >= TAMBORO_COLOUR_COUNT) {
        return TRANSPARENT;
    }
    return this->*FIELDS[static_cast<std::size_t>(index)];
}

glm::vec4 TamboroColours::ColourNamed(std::string_view name, std::string_view where) const {
    // A name that is found has a number from 0 to 9, so this path cannot end in the transparent
    // fallback of Colour.
    if (const std::optional<TamboroColour> colour = TamboroColourFromFieldName(name)) {
        return Colour(*colour);
    }
    platform::Log::Error(
        fmt::format("{}: colour [{}] is not in the palette; shown as magenta", where, name));
    return UNSET_COLOUR;
}

platform::ColourBlock TamboroColours::NormalButtonBlock() const {
    return {.normal = yellow,
            .highlighted = yellow,
            .pressed = black,
            .selected = yellow,
            .disabled = black80,
            .colourMultiplier = 1.0f,
            .fadeDuration = 0.1f};
}

platform::ColourBlock TamboroColours::TamboroButtonBlock() const {
    return {.normal = black,
            .highlighted = black,
            .pressed = yellow,
            .selected = black,
            .disabled = black50,
            .colourMultiplier = 1.0f,
            .fadeDuration = 0.1f};
}

// Applied to NormalButtonBlock, yellow at rest and black when pressed become black at rest and
// yellow when pressed, while disabled stays black80. Inverting twice restores the block only if
// highlighted and selected equalled normal, since their own colours are dropped.
platform::ColourBlock TamboroColours::InvertBlock(const platform::ColourBlock& currentBlock) {
    platform::ColourBlock inverted = currentBlock;
    inverted.normal = currentBlock.pressed;
    inverted.highlighted = currentBlock.pressed;
    inverted.selected = currentBlock.pressed;
    // Taken from the argument, not from the copy, whose normal colour has already been replaced by
    // the pressed one.
    inverted.pressed = currentBlock.normal;
    return inverted;
}

std::filesystem::path ShippedPalettePath() {
    return platform::FindAssetsFolder().File("palette.json");
}

TamboroColours ReadTamboroColours(std::string_view text, std::string_view source) {
    TamboroColours palette;
    const platform::JsonDocument document = platform::ParseJsonDocument(text);
    // Logged ahead of the syntax check, so the parser's problems are reported whether or not the
    // palette can be used.
    for (const platform::JsonProblem& problem : document.problems) {
        platform::Log::Error(fmt::format("{}: {}: {}", source, problem.place, problem.what));
    }
    // Leaving here skips the check for missing colours, so one broken file does not add ten more
    // errors.
    if (document.syntaxError) {
        return palette;
    }
    if (!document.root.is_object()) {
        platform::Log::Error(fmt::format("{}: expected an object of named colours", source));
        return palette;
    }
    std::set<std::string> read;
    for (const auto& [name, value] : document.root.items()) {
        const std::optional<TamboroColour> colour = TamboroColourFromFieldName(name);
        if (!colour) {
            platform::Log::Error(
                fmt::format("{}: [{}] is not a colour of the palette; ignored", source, name));
            continue;
        }
        const std::optional<glm::vec4> rgba = ColourValue(value);
        if (!rgba) {
            platform::Log::Error(fmt::format("{}: {}: expected four numbers 0..1 (red, green, "
                                             "blue, alpha); shown as magenta",
                                             source, name));
            continue;
        }
        // The lookup yields only 0 to 9, which keeps the index inside FIELDS: "black50" gives 4,
        // and entry 4 points to the black50 member.
        palette.*FIELDS[static_cast<std::size_t>(*colour)] = *rgba;
        read.insert(name);
    }
    for (int i = 0; i < TAMBORO_COLOUR_COUNT; ++i) {
        const std::string_view name = TamboroColourFieldName(static_cast<TamboroColour>(i));
        if (!read.contains(std::string(name))) {
            platform::Log::Error(
                fmt::format("{}: colour [{}] is missing; shown as magenta", source, name));
        }
    }
    return palette;
}

TamboroColours LoadTamboroColours(const std::filesystem::path& path) {
    const platform::FileContent content =
        platform::ReadWholeFile(path, platform::MAX_TEXT_FILE_BYTES);
    switch (content.kind) {
    case platform::FileContent::Kind::Read:
        return ReadTamboroColours(content.bytes, path.string());
    case platform::FileContent::Kind::Missing:
        platform::Log::Error(fmt::format(
            "{}: the palette is missing; every colour shows as magenta", path.string()));
        break;
    case platform::FileContent::Kind::Failed:
        platform::Log::Error(
            fmt::format("{}; every colour shows as magenta", content.fault->Describe()));
        break;
    }
    // Both the missing and the failed case arrive here and get a palette with its defaults, all
    // magenta.
    return {};
}

} // namespace tamboro
