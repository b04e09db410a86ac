#pragma once

#include "app/ui/tamboro_colour.h"
#include "platform/button.h"

#include <filesystem>
#include <glm/vec4.hpp>
#include <string>
#include <string_view>
#include <vector>

namespace tamboro {

/// The app's palette: ten named RGBA colours (channels 0..1), authored in
/// assets/palette.json. A colour that was never set is magenta, so it shows.
/// @code
///   const TamboroColours palette = LoadTamboroColours(ShippedPalettePath());
///   label.SetColour(palette.Colour(TamboroColour::Black));
///   button.colours = palette.NormalButtonBlock();
/// @endcode
struct TamboroColours {
    static constexpr glm::vec4 UNSET_COLOUR{1.0f, 0.0f, 1.0f, 1.0f};

    glm::vec4 yellow = UNSET_COLOUR;
    glm::vec4 lightYellow = UNSET_COLOUR;
    glm::vec4 black = UNSET_COLOUR;
    glm::vec4 black80 = UNSET_COLOUR;
    glm::vec4 black50 = UNSET_COLOUR;
    glm::vec4 black25 = UNSET_COLOUR;
    glm::vec4 black10 = UNSET_COLOUR;
    glm::vec4 white = UNSET_COLOUR;
    glm::vec4 white50 = UNSET_COLOUR;
    glm::vec4 yellow60 = UNSET_COLOUR;

    /// The field named by `colour`; transparent black (0, 0, 0, 0) for NotSet and for
    /// any number outside the palette.
    glm::vec4 Colour(TamboroColour colour) const;
    /// The field of that name; the placeholder magenta, with one error line naming the
    /// colour and `where` it was asked for, for a name the palette lacks.
    glm::vec4 ColourNamed(std::string_view name, std::string_view where) const;

    /// The platform button's transitions in the light scheme.
    platform::ColourBlock NormalButtonBlock() const;
    /// The platform button's transitions in the dark scheme.
    platform::ColourBlock TamboroButtonBlock() const;
    /// Normal, highlighted and selected take the given block's pressed colour; pressed
    /// takes its normal colour; the rest is kept.
    static platform::ColourBlock InvertBlock(const platform::ColourBlock& currentBlock);
};

/// assets/palette.json of the shipped assets.
std::filesystem::path ShippedPalettePath();

/// Reads a palette: one JSON object whose members are the ten colour names, each an array
/// of four numbers 0..1 (red, green, blue, alpha). Every fault (an unreadable file, a
/// syntax error, a member that is no colour name, a missing colour, a value that is not
/// four numbers in range) is logged once, naming the file; a colour that could not be read
/// stays magenta and the app goes on.
TamboroColours LoadTamboroColours(const std::filesystem::path& path);
/// As LoadTamboroColours, from text; `source` names it in the log lines.
TamboroColours ReadTamboroColours(std::string_view text, std::string_view source);

} // namespace tamboro
