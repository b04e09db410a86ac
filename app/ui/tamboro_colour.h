#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace tamboro {

/// A palette colour by name, as authored controls name their colours. The numbers are
/// part of the authored data and never change.
enum class TamboroColour : std::int32_t {
    Yellow = 0,
    LightYellow = 1,
    Black = 2,
    Black80 = 3,
    Black50 = 4,
    Black25 = 5,
    Black10 = 6,
    White = 7,
    White50 = 8,
    Yellow60 = 9,
    NotSet = 10,
};

/// How many named colours the palette holds (NotSet is none of them).
inline constexpr int TAMBORO_COLOUR_COUNT = 10;

/// The palette field of a colour ("yellow", "lightYellow", ...); empty for NotSet and for
/// numbers outside the palette.
std::string_view TamboroColourFieldName(TamboroColour colour);

/// The colour whose palette field is `name`; nothing for a name the palette lacks.
std::optional<TamboroColour> TamboroColourFromFieldName(std::string_view name);

} // namespace tamboro
