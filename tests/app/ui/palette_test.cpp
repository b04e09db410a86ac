/*
 * Checks how palettes are read from JSON, looked up by enum value or name, and turned into button
 * colour blocks. Some tests use a generated palette with predictable values, others the shipped
 * file, and others short faulty texts. Faults are expected to be logged and to leave the colours
 * that were not read at the magenta `UNSET_COLOUR`, so the tests look at both the captured log and
 * the resulting palette. The shipped colours are also measured for text contrast.
 */
#include "app/ui/colour_controller.h"
#include "app/ui/tamboro_colours.h"
#include "platform/log.h"

#include <cmath>
#include <gtest/gtest.h>
#include <ostream>

namespace tamboro {
namespace {

using platform::LogCapture;
using platform::LogLevel;

// A palette whose colours are told apart by their red channel: colour n has red n / 10.
TamboroColours Numbered() {
    // Builds the JSON with the reader's own field names in enum order, so a lookup that maps a
    // value to the wrong field returns the wrong red. Colour 3, for example, gets red 0.3.
    std::string text = "{";
    for (int n = 0; n < TAMBORO_COLOUR_COUNT; ++n) {
        // The comma goes before each entry except the first, because JSON allows none after the
        // last.
        text += (n > 0 ? ", \"" : "\"") +
                std::string(TamboroColourFieldName(static_cast<TamboroColour>(n))) + "\": [" +
                std::to_string(n / 10.0) + ", 0, 0, 1]";
    }
    return ReadTamboroColours(text + "}", "numbered");
}

TEST(PaletteTest, ColourForEnumReadsTheNamedFieldAndNothingOutsideThePalette) {
    ColourController controller;
    controller.tamboroColours = Numbered();
    for (int n = 0; n < TAMBORO_COLOUR_COUNT; ++n) {
        EXPECT_FLOAT_EQ(controller.ColourForEnum(n).r, static_cast<float>(n) / 10.0f) << n;
    }
    EXPECT_FLOAT_EQ(controller.ColourForEnum(TamboroColour::Black80).r, 0.3f) << "the fourth";
    // The palette ends at 9, so 10 is the first value past it. These values and NotSet give
    // transparent black, not the magenta used for unread colours.
    for (const int outside : {10, 11, -1, 1000}) {
        EXPECT_EQ(controller.ColourForEnum(outside), glm::vec4(0.0f)) << outside;
    }
    EXPECT_EQ(controller.ColourForEnum(TamboroColour::NotSet), glm::vec4(0.0f));
}

TEST(PaletteTest, ButtonBlocksAndTheirInversion) {
    const TamboroColours palette = LoadTamboroColours(ShippedPalettePath());
    const platform::ColourBlock normal = palette.NormalButtonBlock();
    EXPECT_EQ(normal.normal, palette.yellow);
    EXPECT_EQ(normal.pressed, palette.black);
    EXPECT_EQ(normal.disabled, palette.black80);
    EXPECT_FLOAT_EQ(normal.fadeDuration, 0.1f);
    // Close to the inverted normal block, but with its own disabled colour: black50 here, black80
    // there.
    const platform::ColourBlock dark = palette.TamboroButtonBlock();
    EXPECT_EQ(dark.normal, palette.black);
    EXPECT_EQ(dark.highlighted, palette.black);
    EXPECT_EQ(dark.pressed, palette.yellow);
    EXPECT_EQ(dark.disabled, palette.black50);

    // Inversion puts the pressed colour into normal, highlighted and selected, and the old normal
    // colour into pressed. Disabled, fade and multiplier are not part of the swap that is checked
    // here.
    const platform::ColourBlock inverted = TamboroColours::InvertBlock(normal);
    EXPECT_EQ(inverted.normal, palette.black);
    EXPECT_EQ(inverted.highlighted, palette.black);
    EXPECT_EQ(inverted.selected, palette.black);
    EXPECT_EQ(inverted.pressed, palette.yellow);
    EXPECT_EQ(inverted.disabled, palette.black80);
    EXPECT_FLOAT_EQ(inverted.colourMultiplier, normal.colourMultiplier);

    // Inversion loses a separate highlight. White is overwritten with black in the first pass and
    // becomes yellow, the original normal colour, in the second.
    platform::ColourBlock mixed = normal;
    mixed.highlighted = palette.white;
    const platform::ColourBlock twice =
        TamboroColours::InvertBlock(TamboroColours::InvertBlock(mixed));
    EXPECT_EQ(twice.highlighted, mixed.normal) << "inverting twice gives normal everywhere";
    EXPECT_EQ(twice.pressed, mixed.pressed);
}

// Relative luminance as WCAG defines it: each channel is made linear, then weighted. The weights
// add up to 1, so black gives 0 and white 1. Alpha is ignored, which makes the result meaningful
// for opaque colours only.
double Luminance(glm::vec4 c) {
    const auto linear = [](double v) {
        return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(c.r) + 0.7152 * linear(c.g) + 0.0722 * linear(c.b);
}

// Gives 1 for equal colours and (1 + 0.05) / (0 + 0.05) = 21 for black and white. The lighter
// colour goes on top, so the order of the arguments does not matter.
double Contrast(glm::vec4 text, glm::vec4 background) {
    const double a = Luminance(text);
    const double b = Luminance(background);
    return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

TEST(PaletteTest, TheShippedPaletteLoadsCleanlyAndItsTextPairsAreLegible) {
    const LogCapture log;
    const TamboroColours palette = LoadTamboroColours(ShippedPalettePath());
    // GoogleTest evaluates the streamed message only on failure, so `front()` is not called on an
    // empty list.
    EXPECT_TRUE(log.Lines().empty()) << log.Messages().front();
    EXPECT_FLOAT_EQ(palette.black50.a, 0.5f);
    EXPECT_EQ(glm::vec3(palette.black50), glm::vec3(palette.black));
    EXPECT_FLOAT_EQ(palette.yellow60.a, 0.6f);
    const std::pair<glm::vec4, glm::vec4> pairs[] = {{palette.black, palette.yellow},
                                                     {palette.black, palette.white},
                                                     {palette.black, palette.lightYellow},
                                                     {palette.yellow, palette.black},
                                                     {palette.white, palette.black}};
    for (const auto& [text, background] : pairs) {
        // 4.5 is the WCAG AA minimum for text of normal size.
        EXPECT_GE(Contrast(text, background), 4.5);
    }
}

// `name` becomes part of the test's name, so it may hold only letters, digits and underscores.
// `logged` is the text expected in an error.
struct BadPalette {
    const char* name;
    const char* text;
    const char* logged;
};

// Test names show the case's name, not its bytes.
void PrintTo(const BadPalette& tested, std::ostream* out) {
    *out << tested.name;
}

class BadPaletteTest : public ::testing::TestWithParam<BadPalette> {};

TEST_P(BadPaletteTest, IsLoggedAndTheUnreadColoursShowMagenta) {
    const LogCapture log;
    // The second argument names the source, and an error must mention it as well as the fault.
    const TamboroColours palette = ReadTamboroColours(GetParam().text, "palette.json");
    EXPECT_TRUE(log.Contains(LogLevel::Error, GetParam().logged))
        << ::testing::PrintToString(log.Messages());
    EXPECT_TRUE(log.Contains(LogLevel::Error, "palette.json"));
    // This holds for each case, so a new one must also leave black missing or unreadable.
    EXPECT_EQ(palette.black, TamboroColours::UNSET_COLOUR);
}

// The lambda ends each test's name with the case's name, as in
// Faults/BadPaletteTest.IsLoggedAndTheUnreadColoursShowMagenta/SyntaxError.
INSTANTIATE_TEST_SUITE_P(
    Faults, BadPaletteTest,
    ::testing::Values(
        BadPalette{"SyntaxError", "{\"black\": [0, 0, 0, 1]", "line 1"},
        BadPalette{"NotAnObject", "[1, 2]", "expected an object"},
        BadPalette{"UnknownName", "{\"blak\": [0, 0, 0, 1]}", "[blak] is not a colour"},
        BadPalette{"MissingColour", "{\"yellow\": [1, 1, 0, 1]}", "colour [black] is missing"},
        BadPalette{"OutOfRange", "{\"black\": [0, 0, 2, 1]}", "black: expected four numbers"},
        BadPalette{"ThreeNumbers", "{\"black\": [0, 0, 0]}", "black: expected four numbers"}),
    [](const ::testing::TestParamInfo<BadPalette>& param) { return param.param.name; });

TEST(PaletteTest, AColourAskedForByAnUnknownNameIsMagentaAndLogged) {
    const TamboroColours palette = LoadTamboroColours(ShippedPalettePath());
    // Capturing starts after the load, so the log holds only what `ColourNamed` reports. Its
    // second argument says who asked and opens the message.
    const LogCapture log;
    EXPECT_EQ(palette.ColourNamed("white50", "row"), palette.white50);
    EXPECT_TRUE(log.Lines().empty());
    EXPECT_EQ(palette.ColourNamed("purple", "pack row"), TamboroColours::UNSET_COLOUR);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "pack row: colour [purple] is not in the palette"));
}

TEST(PaletteTest, AMissingPaletteFileLeavesEveryColourMagenta) {
    const LogCapture log;
    const TamboroColours palette = LoadTamboroColours("/nonexistent/palette.json");
    // One error for the file, not one more for each colour left unset.
    EXPECT_EQ(log.Count(LogLevel::Error), 1u);
    EXPECT_EQ(palette.yellow, TamboroColours::UNSET_COLOUR);
}

} // namespace
} // namespace tamboro
