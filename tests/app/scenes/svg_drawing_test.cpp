/*
 * Checks that SVG text becomes a drawing with its view box and one filled mesh per path, and that
 * bad input yields one exact error line instead. Most tests pass text held in memory to
 * ReadSvgDrawing; the last two go through LoadSvgDrawing with a path on disk. Both return a result
 * that holds either the drawing or the error, so each test asserts which one it has before reading
 * it.
 */
#include "app/scenes/loading_scene.h"
#include "app/scenes/svg_drawing.h"

#include <gtest/gtest.h>
#include <ostream>
#include <set>
#include <string>

namespace tamboro {
namespace {

// The two paths differ on purpose: double against single quotes, self-closing against a separate
// end tag, with and without an id.
constexpr const char* kSquareAndTriangle = R"(<?xml version="1.0"?>
<svg xmlns="http://www.w3.org/2000/svg" viewBox="-10 0 20 40">
  <!-- a <path> in a comment is not a part -->
  <style>.black{fill:#161616}</style>
  <path id="square" class="black" d="M0 0 L10 0 L10 10 L0 10 Z"/>
  <path class='yellow' d="M0 0 L4 0 L0 3 Z"></path>
</svg>
)";

TEST(SvgDrawingTest, ReadsTheViewBoxAndEveryPathInOrder) {
    const platform::Result<SvgDrawing> result = ReadSvgDrawing(kSquareAndTriangle, "art.svg");
    ASSERT_TRUE(result.HasValue()) << result.Error();
    EXPECT_EQ(result->origin, glm::vec2(-10.0f, 0.0f));
    EXPECT_EQ(result->size, glm::vec2(20.0f, 40.0f));
    ASSERT_EQ(result->parts.size(), 2u);
    EXPECT_EQ(result->parts[0].id, "square");
    EXPECT_EQ(result->parts[0].colour, "black");
    // Lines count from 1 at the XML declaration, so adding a line above the square in the sample
    // changes this number.
    EXPECT_EQ(result->parts[0].line, 5);
    EXPECT_NEAR(result->parts[0].mesh.Area(), 100.0, 1e-6);
    EXPECT_EQ(result->parts[1].id, "");
    EXPECT_EQ(result->parts[1].colour, "yellow");
    // Half of 4 times 3, the triangle's two legs.
    EXPECT_NEAR(result->parts[1].mesh.Area(), 6.0, 1e-6);
}

// Holds bare pointers, which stay valid because every case is built from string literals.
struct BadDrawing {
    const char* name;
    const char* text;
    const char* error; // the whole line
};

// Test names show the case's name, not its bytes.
void PrintTo(const BadDrawing& tested, std::ostream* out) {
    *out << tested.name;
}

class SvgDrawingErrorTest : public ::testing::TestWithParam<BadDrawing> {};

TEST_P(SvgDrawingErrorTest, NamesTheFileTheLineAndWhatWasExpected) {
    const platform::Result<SvgDrawing> result = ReadSvgDrawing(GetParam().text, "art.svg");
    ASSERT_FALSE(result.HasValue());
    EXPECT_EQ(result.Error(), GetParam().error);
}

INSTANTIATE_TEST_SUITE_P(
    Faults, SvgDrawingErrorTest,
    ::testing::Values(
        BadDrawing{"NoSvgElement", "<path class=\"black\" d=\"M0 0 L1 0 L0 1 Z\"/>",
                   "art.svg:1: expected the <svg> element before any <path>"},
        BadDrawing{"Empty", "", "art.svg:1: expected an <svg> element"},
        BadDrawing{"NoViewBox", "<svg>\n</svg>",
                   "art.svg:1: expected a viewBox attribute on the <svg> element"},
        BadDrawing{"FlatViewBox", "<svg viewBox=\"0 0 10 0\">",
                   "art.svg:1: expected viewBox \"0 0 10 0\" to be four numbers: min-x min-y "
                   "width height, with a positive width and height"},
        BadDrawing{"NoColour", "<svg viewBox=\"0 0 1 1\">\n\n<path d=\"M0 0 L1 0 L0 1 Z\"/>",
                   "art.svg:3: expected a class attribute naming the path's palette colour"},
        BadDrawing{"NoData", "<svg viewBox=\"0 0 1 1\">\n<path class=\"black\"/>",
                   "art.svg:2: expected a d attribute with the path data"},
        BadDrawing{"ArcCommand",
                   "<svg viewBox=\"0 0 1 1\">\n<path class=\"black\" d=\"M0 0 A1 1 0 0 1 1 1\"/>",
                   "art.svg:2: expected path data our filler takes: unsupported command 'A' at "
                   "position 5 (supported: M L H V Q C Z)"},
        BadDrawing{"UnquotedValue", "<svg viewBox=\"0 0 1 1\">\n<path class=black d=\"M0 0\"/>",
                   "art.svg:2: expected a quoted value for attribute 'class'"},
        BadDrawing{"UnclosedComment", "<svg viewBox=\"0 0 1 1\">\n<!-- never closed",
                   "art.svg:2: expected '-->' closing the '<!--'"},
        BadDrawing{"UnclosedTag", "<svg viewBox=\"0 0 1 1\">\n<path class=\"black\"",
                   "art.svg:2: expected '>' closing the <path> element"}),
    [](const ::testing::TestParamInfo<BadDrawing>& param) {
        // Doubles as the test's name, so each case needs a distinct one without spaces or
        // punctuation.
        return std::string(param.param.name);
    });

// The message carries no line number, unlike the parse errors, since there is no text to point
// into.
TEST(SvgDrawingTest, AFileThatCannotBeReadIsNamed) {
    const platform::Result<SvgDrawing> result = LoadSvgDrawing("/nonexistent/logo.svg");
    ASSERT_FALSE(result.HasValue());
    EXPECT_EQ(result.Error(), "/nonexistent/logo.svg: cannot be read as an SVG file");
}

TEST(SvgDrawingTest, TheShippedLogoIsYellowAndBlackPathsInTheSquare) {
    const platform::Result<SvgDrawing> result = LoadSvgDrawing(ShippedLogoPath());
    ASSERT_TRUE(result.HasValue()) << result.Error();
    EXPECT_EQ(result->size, glm::vec2(100.0f, 100.0f));
    std::set<std::string> colours;
    for (const SvgDrawingPart& part : result->parts) {
        colours.insert(part.colour);
        EXPECT_FALSE(part.mesh.Empty()) << part.id;
    }
    // The set drops repeats, so this compares the distinct colours exactly: a fourth colour fails
    // the test just as a missing one does.
    EXPECT_EQ(colours, (std::set<std::string>{"black", "lightYellow", "yellow"}));
}

} // namespace
} // namespace tamboro
