#include "platform/log.h"
#include "platform/render/painter.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <numbers>
#include <string>
#include <vector>

namespace tamboro::platform {
namespace {

const glm::vec4 kWhite{1, 1, 1, 1};
const glm::vec4 kBlack{0, 0, 0, 1};
const glm::vec4 kRed{1, 0, 0, 1};

// The two triangles share the diagonal from (0, 0) to (1, 1): the first lies where x is greater
// than y, the second where y is greater than x. Several tests choose their pixels by that split.
Mesh2D UnitSquare() {
    return {.vertices = {{0, 0}, {1, 0}, {1, 1}, {0, 1}}, .indices = {0, 1, 2, 0, 2, 3}};
}

// A right triangle with its right angle at the origin, legs along +x and +y.
Mesh2D CornerTriangle() {
    return {.vertices = {{0, 0}, {1, 0}, {0, 1}}, .indices = {0, 1, 2}};
}

class PainterTest : public testing::Test {
protected:
    PainterTest() : image(Image::Create(100, 80).Value()), painter(image) { painter.Clear(kWhite); }

    bool IsRed(int x, int y) const {
        const glm::vec4 p = image.Pixel(x, y);
        return p.r > 0.95f && p.g < 0.05f && p.b < 0.05f;
    }
    bool IsWhite(int x, int y) const {
        const glm::vec4 p = image.Pixel(x, y);
        return p.r > 0.95f && p.g > 0.95f && p.b > 0.95f;
    }
    // Counts within a square of side 2 * radius + 1. Pixels beyond the image read as transparent
    // black, and the alpha test keeps them from counting as dark. The colour limit 1.5 is half the
    // sum of white.
    int DarkPixelsNear(glm::ivec2 centre, int radius) const {
        int dark = 0;
        for (int y = centre.y - radius; y <= centre.y + radius; ++y) {
            for (int x = centre.x - radius; x <= centre.x + radius; ++x) {
                const glm::vec4 p = image.Pixel(x, y);
                dark += (p.a > 0.5f && p.r + p.g + p.b < 1.5f) ? 1 : 0;
            }
        }
        return dark;
    }
    // Columns (x) of the leftmost and rightmost dark pixel in the whole image.
    glm::ivec2 DarkColumns() const {
        // The span starts inverted, so an image without dark pixels returns {width, -1}. A test
        // that wants a narrow span needs a second check that something was drawn.
        glm::ivec2 span(image.Width(), -1);
        for (int y = 0; y < image.Height(); ++y) {
            for (int x = 0; x < image.Width(); ++x) {
                const glm::vec4 p = image.Pixel(x, y);
                if (p.r + p.g + p.b < 1.5f) {
                    span.x = std::min(span.x, x);
                    span.y = std::max(span.y, x);
                }
            }
        }
        return span;
    }

    Image image;
    Painter painter;
};

TEST_F(PainterTest, ClearSetsEveryPixel) {
    painter.Clear({0, 0, 1, 0.5f});
    for (const glm::ivec2 p : {glm::ivec2(0, 0), glm::ivec2(99, 79), glm::ivec2(50, 40)}) {
        // Pixel gives blue back as 1 next to an alpha of 0.5, so the colour it returns is not
        // multiplied by alpha.
        const glm::vec4 colour = image.Pixel(p.x, p.y);
        EXPECT_NEAR(colour.b, 1.0f, 0.01f);
        EXPECT_NEAR(colour.r, 0.0f, 0.01f);
        EXPECT_NEAR(colour.a, 0.5f, 0.01f);
    }
}

TEST_F(PainterTest, FillsAMeshWhereTheTranslationPutsIt) {
    // The square is first scaled to 30 by 20 and then moved, so it covers x 20 to 50 and y 10 to
    // 30. The reverse order would scale the translation as well.
    painter.FillMesh(UnitSquare(), affine::Translation({20, 10}) * affine::Scaling({30, 20}), kRed);
    EXPECT_TRUE(IsRed(21, 11));
    EXPECT_TRUE(IsRed(48, 28));
    EXPECT_TRUE(IsRed(35, 20));
    EXPECT_TRUE(IsWhite(18, 20)); // left of it
    EXPECT_TRUE(IsWhite(52, 20)); // right of it
    EXPECT_TRUE(IsWhite(35, 8));  // above it
    EXPECT_TRUE(IsWhite(35, 32)); // below it
}

TEST_F(PainterTest, SharedEdgesLeaveNoSeam) {
    // If each triangle blended its own half-covered edge, a quarter of the white would remain
    // along the diagonal, since 0.5 * 0.5 = 0.25. The limit of 0.01 rules that out.
    painter.FillMesh(UnitSquare(), affine::Translation({10, 10}) * affine::Scaling({60, 60}),
                     kBlack);
    // The diagonal shared by the two triangles crosses pixel centres: all must be solid.
    for (int i = 12; i < 68; ++i) {
        EXPECT_LT(image.Pixel(i, i).r, 0.01f) << "seam at " << i;
    }
}

TEST_F(PainterTest, EdgesAreAntialiased) {
    // Half-pixel offset: the left edge runs through the middle of column 20.
    painter.FillMesh(UnitSquare(), affine::Translation({20.5f, 10}) * affine::Scaling({30, 30}),
                     kBlack);
    // Half of this pixel is covered by black, so about 0.5 is expected. The wide limits leave room
    // for the way coverage is sampled.
    const float edge = image.Pixel(20, 20).r;
    EXPECT_GT(edge, 0.3f);
    EXPECT_LT(edge, 0.7f);
}

TEST_F(PainterTest, FillsTrianglesOfEitherWinding) {
    Mesh2D mesh = UnitSquare();
    mesh.indices = {0, 1, 2, 0, 3, 2}; // second triangle clockwise
    painter.FillMesh(mesh, affine::Translation({10, 10}) * affine::Scaling({40, 40}), kRed);
    EXPECT_TRUE(IsRed(20, 40)); // in the clockwise triangle
    EXPECT_TRUE(IsRed(40, 20)); // in the other one
}

// The right angle lands at (10, 70), with the legs ending at (60, 70) and (10, 20). Pixel (54, 24)
// is at about (0.88, 0.92) in the mesh, far beyond the slanted side where x + y = 1.
TEST_F(PainterTest, ScaleWithNegativeYFlipsTheMesh) {
    // In pixels the triangle's right angle is top-left; flipped y puts it bottom-left.
    painter.FillMesh(CornerTriangle(), affine::Translation({10, 70}) * affine::Scaling({50, -50}),
                     kRed);
    EXPECT_TRUE(IsRed(14, 66));   // near the right angle, bottom-left
    EXPECT_TRUE(IsWhite(54, 24)); // the opposite corner of the box stays empty
    EXPECT_TRUE(IsRed(14, 26));   // up the vertical leg
}

TEST_F(PainterTest, RotationTurnsXTowardY) {
    // A thin bar along +x, turned a quarter: it must point down the image (+y).
    const glm::mat3 bar = affine::Translation({50, 10}) *
                          affine::Rotation(std::numbers::pi_v<float> / 2) *
                          affine::Scaling({60, 6}) * affine::Translation({0, -0.5f});
    // The last translation centres the bar on its own axis before scaling, so it is 6 wide around
    // x 50 after the turn and runs from y 10 to 70. Pixel (50, 75) is past its end, and (80, 12)
    // would be covered if the bar had not turned.
    painter.FillMesh(UnitSquare(), bar, kRed);
    EXPECT_TRUE(IsRed(50, 40));
    EXPECT_TRUE(IsRed(50, 65));
    EXPECT_TRUE(IsWhite(80, 12));
    EXPECT_TRUE(IsWhite(50, 75));
}

TEST_F(PainterTest, EveryCallTurnsItsLocalXTowardPixelY) {
    // A bar along +x from the origin, turned a quarter: only a turn toward +y puts it down
    // the image, so a transposed matrix (a turn the other way) shows. One case per way the
    // painter takes a transform.
    const glm::mat3 turn = affine::Translation({50, 10}) *
                           affine::Rotation(std::numbers::pi_v<float> / 2) *
                           affine::Scaling({60, 6}) * affine::Translation({0, -0.5f});
    Image red = Image::Create(20, 20).Value();
    Painter(red).Clear(kRed);
    struct Case {
        const char* name;
        std::function<void(Painter&)> draw;
    };
    const std::vector<Case> cases = {
        {"mesh", [&](Painter& p) { p.FillMesh(UnitSquare(), turn, kRed); }},
        {"rect",
         [&](Painter& p) {
             p.FillRect({0, 0, 1, 1}, turn, kRed);
         }},
        {"plate",
         [&](Painter& p) {
             p.FillPlate({0, 0, 1, 1}, {.fill = kRed}, turn);
         }},
        {"image",
         [&](Painter& p) {
             p.DrawImage(red, turn * affine::Scaling({0.05f, 0.05f}));
         }},
        {"clip",
         [&](Painter& p) {
             p.PushClipRect({0, 0, 1, 1}, turn);
             p.Clear(kRed);
             p.PopClip();
         }},
    };
    for (const Case& c : cases) {
        painter.Clear(kWhite);
        c.draw(painter);
        EXPECT_TRUE(IsRed(50, 40)) << c.name;
        EXPECT_TRUE(IsRed(50, 65)) << c.name;
        EXPECT_TRUE(IsWhite(80, 12)) << c.name;
        EXPECT_TRUE(IsWhite(50, 75)) << c.name;
    }
}

TEST_F(PainterTest, TurnedTextStartsAtItsAnchorAndRunsDown) {
    // Left-aligned text turned a quarter toward +y starts at the anchor and runs down the
    // image; turned the other way it would run up and out of it.
    painter.DrawText("Hello", {.sizePx = 16, .colour = kBlack, .align = TextAlign::Left},
                     affine::Translation({50, 8}) *
                         affine::Rotation(std::numbers::pi_v<float> / 2));
    // The window covers rows 17 to 33, below the anchor at y 8. The other covers rows 1 to 5,
    // where text turned the other way would begin.
    EXPECT_GT(DarkPixelsNear({50, 25}, 8), 5);
    EXPECT_EQ(DarkPixelsNear({50, 3}, 2), 0);
}

// For a height of 80 a world y becomes 80 - y, so the square from 0 to 10 fills pixel rows 70 to
// 80.
TEST_F(PainterTest, YUpToPixelsPutsTheWorldOriginBottomLeft) {
    painter.FillMesh(UnitSquare(), affine::YUpToPixels(80) * affine::Scaling({10, 10}), kRed);
    EXPECT_TRUE(IsRed(5, 75));
    EXPECT_TRUE(IsWhite(5, 5));
}

// Black at half opacity over opaque white gives 0.5 * 0 + 0.5 * 1 = 0.5. The alpha stays 1,
// because the background was already opaque.
TEST_F(PainterTest, TransparencyBlends) {
    painter.FillMesh(UnitSquare(), affine::Scaling({100, 80}), {0, 0, 0, 0.5f});
    EXPECT_NEAR(image.Pixel(50, 40).r, 0.5f, 0.02f);
    EXPECT_NEAR(image.Pixel(50, 40).a, 1.0f, 0.01f);
}

// A scale of zero is accepted as a shape without area: nothing is drawn and no error is logged.
// Scaling {0, 1} flattens just one axis and counts as well. Non-finite numbers are treated
// differently, as the next test shows.
TEST_F(PainterTest, SingularTransformDrawsNothing) {
    LogCapture capture;
    painter.FillMesh(UnitSquare(), affine::Scaling({0, 0}), kRed);
    painter.FillPlate({0, 0, 100, 80}, {.fill = kRed}, affine::Scaling({0, 1}));
    painter.DrawText("Hi", {}, affine::Scaling({0, 0}));
    EXPECT_TRUE(IsWhite(0, 0));
    EXPECT_TRUE(IsWhite(50, 40));
    EXPECT_EQ(capture.Count(LogLevel::Error), 0u);
}

// Each call has its bad number in another place: the transform, the rectangle and the text size.
// Each logs its own message, and none of them may leave the painter unable to draw.
TEST_F(PainterTest, NonFiniteInputIsLoggedAndDrawsNothing) {
    LogCapture capture;
    painter.FillMesh(UnitSquare(), affine::Scaling({NAN, 1}), kRed);
    painter.FillPlate({0, 0, INFINITY, 10}, {.fill = kRed}, glm::mat3(1));
    painter.DrawText("Hi", {.sizePx = NAN}, glm::mat3(1));
    EXPECT_TRUE(IsWhite(50, 40));
    EXPECT_TRUE(capture.Contains(LogLevel::Error, "FillMesh: transform is not finite"));
    EXPECT_TRUE(capture.Contains(LogLevel::Error, "FillPlate: rectangle or style is not finite"));
    EXPECT_TRUE(capture.Contains(LogLevel::Error, "DrawText: size [nan] px"));
    // The painter still works afterwards.
    painter.FillRect({0, 0, 10, 10}, glm::mat3(1), kRed);
    EXPECT_TRUE(IsRed(5, 5));
}

TEST_F(PainterTest, BadIndicesAreLoggedAndSkipped) {
    LogCapture capture;
    Mesh2D mesh = UnitSquare();
    // Index 9 is beyond the four vertices, so the second triangle is dropped while the first is
    // still filled. Pixel (30, 10) is in the half where x exceeds y, and (5, 30) in the other.
    mesh.indices = {0, 1, 2, 0, 2, 9};
    painter.FillMesh(mesh, affine::Scaling({40, 40}), kRed);
    EXPECT_TRUE(IsRed(30, 10));  // the good triangle
    EXPECT_TRUE(IsWhite(5, 30)); // where the bad one would be
    EXPECT_TRUE(capture.Contains(LogLevel::Error, "1 triangle(s) name vertices beyond"));
}

// The corner arc has its centre at (25, 25) and a radius of 15. The centre of pixel (11, 11) is
// about 19 away from it and so beyond the outline too. The outline pixels are tested by a low red
// value, which separates black from both the red fill and the white.
TEST_F(PainterTest, PlateHasRoundedCornersAndAnOutline) {
    const PlateStyle style{.fill = kRed, .cornerRadius = 15, .outline = kBlack, .outlineWidth = 4};
    painter.FillPlate({10, 10, 80, 60}, style, glm::mat3(1));
    EXPECT_TRUE(IsRed(50, 40));             // inside
    EXPECT_TRUE(IsWhite(11, 11));           // cut off by the rounded corner
    EXPECT_LT(image.Pixel(50, 10).r, 0.1f); // on the top outline
    EXPECT_LT(image.Pixel(10, 40).r, 0.1f); // on the left outline
    EXPECT_TRUE(IsWhite(50, 5));
}

// Unturned, the plate would cover x 40 to 60 and y 35 to 45. After the quarter turn it covers x 45
// to 55 and y 30 to 50, so the two pixels change roles.
TEST_F(PainterTest, PlateFollowsItsTransform) {
    painter.FillPlate({-10, -5, 20, 10}, {.fill = kRed},
                      affine::Translation({50, 40}) *
                          affine::Rotation(std::numbers::pi_v<float> / 2));
    EXPECT_TRUE(IsRed(50, 48));   // the long side now runs down
    EXPECT_TRUE(IsWhite(58, 40)); // and no longer across
}

TEST_F(PainterTest, TextShowsDarkPixelsAroundItsAnchor) {
    painter.DrawText("Ag", {.sizePx = 30, .colour = kBlack}, affine::Translation({50, 40}));
    // The check asks for more than 20 dark pixels among the 625 around the anchor, so it does not
    // depend on the exact shapes of the glyphs.
    EXPECT_GT(DarkPixelsNear({50, 40}, 12), 20);
    EXPECT_EQ(DarkPixelsNear({10, 10}, 6), 0);
    EXPECT_EQ(DarkPixelsNear({90, 70}, 6), 0);
}

// The limits allow a few pixels between the anchor and the first ink, because glyphs have blank
// space at their sides. For the centred text the middle of the span is compared and not an edge.
// Each drawing needs a cleared image, since DarkColumns scans all of it.
TEST_F(PainterTest, TextAlignmentPlacesTheAnchor) {
    const TextStyle left{.sizePx = 20, .colour = kBlack, .align = TextAlign::Left};
    painter.DrawText("Hello", left, affine::Translation({30, 40}));
    const glm::ivec2 leftSpan = DarkColumns();
    EXPECT_GE(leftSpan.x, 29);
    EXPECT_LE(leftSpan.x, 34);

    painter.Clear(kWhite);
    TextStyle right = left;
    right.align = TextAlign::Right;
    painter.DrawText("Hello", right, affine::Translation({70, 40}));
    const glm::ivec2 rightSpan = DarkColumns();
    EXPECT_LE(rightSpan.y, 70);
    EXPECT_GE(rightSpan.y, 65);

    painter.Clear(kWhite);
    TextStyle centre = left;
    centre.align = TextAlign::Centre;
    painter.DrawText("Hello", centre, affine::Translation({50, 40}));
    const glm::ivec2 centreSpan = DarkColumns();
    EXPECT_NEAR((centreSpan.x + centreSpan.y) / 2.0, 50.0, 2.0);
}

// Compares ratios and not absolute sizes, which depend on the font. Doubling the size has to
// double both measures, and a second line has to double the height.
TEST_F(PainterTest, TextSizeAndMeasureAgree) {
    const TextStyle style{.sizePx = 20, .colour = kBlack};
    const glm::vec2 small = painter.MeasureText("Hello", style);
    const glm::vec2 large = painter.MeasureText("Hello", {.sizePx = 40, .colour = kBlack});
    EXPECT_GT(small.x, 30.0f);
    EXPECT_NEAR(large.x / small.x, 2.0f, 0.1f);
    EXPECT_NEAR(large.y / small.y, 2.0f, 0.1f);
    const glm::vec2 twoLines = painter.MeasureText("Hello\nHello", style);
    EXPECT_NEAR(twoLines.y / small.y, 2.0f, 0.1f);
}

TEST_F(PainterTest, RotatedTextRunsDownTheImage) {
    painter.DrawText("Hello", {.sizePx = 20, .colour = kBlack},
                     affine::Translation({50, 40}) *
                         affine::Rotation(std::numbers::pi_v<float> / 2));
    const glm::ivec2 span = DarkColumns();
    // The same text laid across would be more than 30 wide, as TextSizeAndMeasureAgree requires.
    // An empty image would pass this line with a negative span, so the next one makes sure that
    // there is ink above or below the anchor.
    EXPECT_LT(span.y - span.x, 24); // narrow across: the line runs vertically
    EXPECT_GT(DarkPixelsNear({50, 25}, 6) + DarkPixelsNear({50, 55}, 6), 10);
}

TEST_F(PainterTest, TextSquashedAcrossItsLinesKeepsItsWidth) {
    // A panel turned away from the camera shows its number squashed vertically; the glyphs
    // must keep their advances and not run into each other.
    const TextStyle style{.sizePx = 24, .colour = kBlack, .bold = true};
    painter.DrawText("9191", style, affine::Translation({50, 40}));
    const glm::ivec2 upright = DarkColumns();
    painter.Clear(kWhite);
    painter.DrawText("9191", style, affine::Translation({50, 40}) * affine::Scaling({1.0f, 0.4f}));
    const glm::ivec2 squashed = DarkColumns();
    // Only y is scaled, by 0.4, so the columns must stay the same to within 2 pixels. Spacing
    // taken from the smaller height would make the span clearly narrower.
    EXPECT_NEAR(squashed.y - squashed.x, upright.y - upright.x, 2);
}

TEST_F(PainterTest, InvalidUtf8IsLoggedAndStillDrawn) {
    LogCapture capture;
    // The length 6 is given explicitly because the text contains a NUL, at which a plain C string
    // would end. Counting from 0, the invalid byte 0xff is at 2, right after "ok".
    painter.DrawText(std::string("ok\xff\0ok", 6), {.sizePx = 20, .colour = kBlack},
                     affine::Translation({50, 40}));
    EXPECT_TRUE(capture.Contains(LogLevel::Error, "invalid UTF-8 at byte 2 of [ok]"));
    EXPECT_GT(DarkPixelsNear({50, 40}, 20), 10);
}

// Nested clips intersect: together the two leave x 0 to 50 and y 0 to 40, so both (75, 20) and
// (25, 60) stay white. After one pop the first clip still applies, which lets black reach (25, 60)
// but not (75, 60). After the second the right half can be painted.
TEST_F(PainterTest, ClipRectsNestAndPop) {
    painter.PushClipRect({0, 0, 50, 80});
    painter.PushClipRect({0, 0, 100, 40});
    EXPECT_EQ(painter.ClipDepth(), 2);
    painter.FillRect({0, 0, 100, 80}, glm::mat3(1), kRed);
    EXPECT_TRUE(IsRed(25, 20));
    EXPECT_TRUE(IsWhite(75, 20));
    EXPECT_TRUE(IsWhite(25, 60));
    painter.PopClip();
    painter.FillRect({0, 0, 100, 80}, glm::mat3(1), kBlack);
    EXPECT_LT(image.Pixel(25, 60).r, 0.01f);
    EXPECT_TRUE(IsWhite(75, 60));
    painter.PopClip();
    EXPECT_EQ(painter.ClipDepth(), 0);
    painter.FillRect({50, 0, 50, 80}, glm::mat3(1), kRed);
    EXPECT_TRUE(IsRed(75, 60));
}

// The painter starts without a clip, so this pop has no partner. It is logged, and later fills
// still work.
TEST_F(PainterTest, UnmatchedPopIsLoggedAndIgnored) {
    LogCapture capture;
    painter.PopClip();
    EXPECT_TRUE(capture.Contains(LogLevel::Error, "PopClip: no clip to pop"));
    painter.FillRect({0, 0, 10, 10}, glm::mat3(1), kRed);
    EXPECT_TRUE(IsRed(5, 5));
}

// A clip without area has to hide all drawing. If the painter ignored such a clip as it ignores a
// shape without area, the fill would cover the whole image.
TEST_F(PainterTest, ClipScaledToNothingHidesEverything) {
    painter.PushClipRect({0, 0, 100, 80}, affine::Scaling({0, 0}));
    painter.FillRect({0, 0, 100, 80}, glm::mat3(1), kRed);
    painter.PopClip();
    EXPECT_TRUE(IsWhite(50, 40));
}

TEST_F(PainterTest, DrawsAnotherImageWithTransformAndOpacity) {
    Image tile = Image::Create(10, 10).Value();
    {
        Painter tilePainter(tile);
        tilePainter.Clear(kRed);
    }
    painter.DrawImage(tile, affine::Translation({20, 20}) * affine::Scaling({3, 2}));
    EXPECT_TRUE(IsRed(25, 25));
    EXPECT_TRUE(IsRed(48, 38));
    EXPECT_TRUE(IsWhite(52, 30));
    EXPECT_TRUE(IsWhite(30, 42));
    painter.DrawImage(tile, affine::Translation({70, 50}), 0.5f);
    const glm::vec4 half = image.Pixel(75, 55);
    EXPECT_NEAR(half.g, 0.5f, 0.03f);
    EXPECT_NEAR(half.r, 1.0f, 0.03f);
}

TEST_F(PainterTest, RefusesToDrawTheTargetIntoItself) {
    LogCapture capture;
    painter.DrawImage(image, affine::Translation({5, 5}));
    EXPECT_TRUE(capture.Contains(LogLevel::Error, "cannot be drawn into itself"));
}

TEST_F(PainterTest, FillsTheEighthFlagFromItsPath) {
    const Result<Mesh2D> flag = FillSvgPath("M 0 16 L 0 11 Q 8 8 3 0 C 10 10 1 9 0 16");
    ASSERT_TRUE(flag.HasValue()) << flag.Error();
    painter.FillMesh(flag.Value(), affine::Translation({20, 0}) * affine::Scaling({4, 4}), kBlack);
    EXPECT_LT(image.Pixel(21, 50).r, 0.1f); // the stem side, x = 0.25, y = 12.5
    EXPECT_LT(image.Pixel(40, 28).r, 0.1f); // the flag's body, x = 5.1, y = 7
    EXPECT_TRUE(IsWhite(32, 28));           // inside its curl, x = 3, y = 7
    EXPECT_TRUE(IsWhite(21, 10));           // left of the flag's top (x = 0.25, y = 2.5)
    EXPECT_TRUE(IsWhite(70, 40));
}

// Draws one of everything, as a person would look at it, and keeps it through PNG.
TEST(PainterSheet, SampleSheetSurvivesAPngRoundTrip) {
    Image sheet = Image::Create(540, 360).Value();
    Painter painter(sheet);
    painter.Clear({0.96f, 0.95f, 0.90f, 1});
    painter.FillPlate({20, 20, 240, 320},
                      {.fill = {1, 1, 1, 1},
                       .cornerRadius = 24,
                       .outline = {0.2f, 0.3f, 0.5f, 1},
                       .outlineWidth = 3},
                      glm::mat3(1));
    const Result<Mesh2D> eighth = FillSvgPath("M 0 16 L 0 11 Q 8 8 3 0 C 10 10 1 9 0 16");
    const Result<Mesh2D> sixteenth =
        FillSvgPath("M 0 11 L 0 11 L 0 11 C 0 10 0 9 0 7 C 1 7 7 5 2.75 0 C 8 6 1 6 0 11 "
                    "L 0 11 C 0 11 0 11 0 11");
    ASSERT_TRUE(eighth.HasValue() && sixteenth.HasValue());
    painter.FillRect({60, 60, 4, 160}, glm::mat3(1), kBlack); // stem
    // The flag outlines are drawn y-up: flipped, they hang from the stem's top.
    painter.FillMesh(eighth.Value(),
                     affine::Translation({64, 60 + 16 * 8}) * affine::Scaling({8, -8}), kBlack);
    painter.FillMesh(sixteenth.Value(),
                     affine::Translation({64, 100 + 11 * 8}) * affine::Scaling({8, -8}), kBlack);
    painter.FillMesh(UnitSquare(),
                     affine::Translation({200, 120}) *
                         affine::Rotation(std::numbers::pi_v<float> / 6) *
                         affine::Scaling({50, 50}) * affine::Translation({-0.5f, -0.5f}),
                     {0.8f, 0.1f, 0.1f, 0.8f});
    const TextStyle label{.sizePx = 28, .colour = kBlack};
    painter.DrawText("Left", {.sizePx = 28, .colour = kBlack, .align = TextAlign::Left},
                     affine::Translation({300, 60}));
    painter.DrawText("Centre", label, affine::Translation({400, 120}));
    painter.DrawText("Right", {.sizePx = 28, .colour = kBlack, .align = TextAlign::Right},
                     affine::Translation({520, 180}));
    painter.DrawText("Tilted 30°", {.sizePx = 24, .colour = {0.1f, 0.3f, 0.7f, 1}},
                     affine::Translation({140, 290}) *
                         affine::Rotation(-std::numbers::pi_v<float> / 6));
    painter.FillRect({399, 110, 3, 3}, glm::mat3(1), kRed); // the "Centre" anchor
    painter.PushClipRect({300, 230, 200, 100});
    painter.FillPlate({280, 210, 240, 140}, {.fill = {0.3f, 0.6f, 0.3f, 1}, .cornerRadius = 40},
                      glm::mat3(1));
    painter.DrawText("clipped", {.sizePx = 40, .colour = kWhite}, affine::Translation({400, 330}));
    painter.PopClip();

    const std::string path = testing::TempDir() + "painter_sample_sheet.png";
    ASSERT_TRUE(sheet.WritePng(path).HasValue());
    RecordProperty("sheet", path);
    const Result<Image> read = Image::ReadPng(path);
    ASSERT_TRUE(read.HasValue()) << read.Error();
    EXPECT_TRUE(std::equal(sheet.Data(), sheet.Data() + 540 * 360, read->Data()));
}

} // namespace
} // namespace tamboro::platform
