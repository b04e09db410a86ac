/*
 * Translates between a colour's number and its palette field name, both directions sharing one
 * table indexed by that number.
 */
#include "app/ui/tamboro_colour.h"

#include <array>

namespace tamboro {
namespace {

// Order matters: Black80 is 3, so "black80" must sit at index 3.
constexpr std::array<std::string_view, TAMBORO_COLOUR_COUNT> FIELD_NAMES = {
    "yellow",  "lightYellow", "black", "black80", "black50",
    "black25", "black10",     "white", "white50", "yellow60"};

} // namespace

std::string_view TamboroColourFieldName(TamboroColour colour) {
    const auto index = static_cast<std::int32_t>(colour);
    // NotSet is 10, the count itself, so it fails here.
    if (index < 0 || index >= TAMBORO_COLOUR_COUNT) {
        return {};
    }
    return FIELD_NAMES[static_cast<std::size_t>(index)];
}

std::optional<TamboroColour> TamboroColourFromFieldName(std::string_view name) {
    for (std::size_t i = 0; i < FIELD_NAMES.size(); ++i) {
        if (FIELD_NAMES[i] == name) {
            return static_cast<TamboroColour>(i);
        }
    }
    return std::nullopt;
}

} // namespace tamboro
