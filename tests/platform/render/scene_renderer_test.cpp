/*
 * Renders small scenes into a 100 × 100 image and checks single pixels and the counters of the
 * last render. The fixture holds an engine, a camera, an image and a renderer; a test adds
 * objects, calls Render, then asks Is about pixels inside and outside the expected shapes. A
 * render shows the scene as it stands at that moment, so changes to objects or camera must come
 * before the call. Depth grows along +z, away from the camera, and pixel rows grow downwards while
 * world y grows upwards.
 */
#include "platform/engine.h"
#include "platform/render/scene_renderer.h"
#include "platform/ui.h"

#include <glm/gtc/quaternion.hpp>
#include <gtest/gtest.h>
#include <string>

namespace tamboro::platform {
namespace {

const glm::vec4 kWhite{1, 1, 1, 1};
const glm::vec4 kRed{1, 0, 0, 1};
const glm::vec4 kBlue{0, 0, 1, 1};
const glm::vec4 kGreen{0, 1, 0, 1};

Mesh2D Square(float half) {
    return {.vertices = {{-half, -half}, {half, -half}, {half, half}, {-half, half}},
            .indices = {0, 1, 2, 0, 2, 3}};
}

// A positive angle carries +y towards +z, so the top of a panel leans away from the camera and its
// height shrinks by the cosine of the angle.
glm::quat AboutX(float degrees) {
    return glm::angleAxis(glm::radians(degrees), glm::vec3(1, 0, 0));
}

// A camera 10 units in front of the origin that sees 10 × 10 world units in a 100 × 100
// image: 10 pixels per unit, world (0, 0) at pixel (50, 50), y up on screen.
class SceneRendererTest : public testing::Test {
protected:
    SceneRendererTest() : image(Image::Create(100, 100).Value()) {
        SceneObject& eye = engine.CreateObject("Camera");
        eye.SetLocalPosition({0, 0, -10});
        camera = &eye.AddComponent<Camera>();
        // The size is half the visible height: 100 pixels / (2 × 5 units) gives 10 pixels per
        // unit.
        camera->SetOrthographicSize(5.0f);
        renderer.clearColour = kWhite;
    }

    MeshRenderer& AddSquare(const std::string& name, glm::vec3 position, float half,
                            glm::vec4 colour, SceneObject* parent = nullptr) {
        SceneObject& object = engine.CreateObject(name, parent);
        object.SetLocalPosition(position);
        auto& square = object.AddComponent<MeshRenderer>();
        square.SetMesh(Square(half));
        square.SetColour(colour);
        return square;
    }

    void Render() { renderer.Render(engine, *camera, image); }

    // Compares all four channels, each within 0.05, so small rounding passes but a half-and-half
    // blend of two test colours does not.
    bool Is(int x, int y, glm::vec4 colour) const {
        const glm::vec4 p = image.Pixel(x, y);
        return glm::all(glm::lessThan(glm::abs(p - colour), glm::vec4(0.05f)));
    }

    Engine engine;
    Camera* camera = nullptr;
    Image image;
    SceneRenderer renderer;
};

// A pixel-snapped rectangle keeps a whole number of pixels across its thin side, each one
// fully inked, wherever its edges fall: the thin side of staff lines and of stems alike.
struct SnapCase {
    const char* name;
    glm::vec2 low; // world units; 10 pixels a unit
    glm::vec2 high;
    // Rounded from the thickness, with one pixel as the least: 0.335 units is 3.35 pixels and
    // gives 3, 0.15 units is 1.5 pixels and gives 2, 0.04 units is 0.4 pixels and still gives 1.
    int across; // pixels inked across the thin side
};

std::string SnapCaseName(const testing::TestParamInfo<SnapCase>& param) {
    return param.param.name;
}

class PixelSnapTest : public SceneRendererTest, public testing::WithParamInterface<SnapCase> {};

TEST_P(PixelSnapTest, TheThinSideCoversWholePixelsInFullInk) {
    const SnapCase& c = GetParam();
    SceneObject& object = engine.CreateObject("Line");
    auto& line = object.AddComponent<MeshRenderer>();
    line.SetMesh({.vertices = {c.low, {c.high.x, c.low.y}, c.high, {c.low.x, c.high.y}},
                  .indices = {0, 1, 2, 0, 2, 3}});
    line.SetColour({0, 0, 0, 1});
    line.SetPixelSnap(true);
    Render();
    // The scan runs across the thin side: down column 50 for a wide rectangle, along row 50 for a
    // tall one. Either line crosses the shape, because the long side spans -3 to 3.
    const bool horizontal = c.high.x - c.low.x > c.high.y - c.low.y;
    int inked = 0;
    for (int i = 0; i < 100; ++i) {
        const glm::vec4 p = horizontal ? image.Pixel(50, i) : image.Pixel(i, 50);
        // A pixel darker than the white background counts as inked and must then be fully black.
        // Without the second check, a line smeared over two grey pixels could pass as a two-pixel
        // line.
        if (p.r < 0.99f) {
            EXPECT_LT(p.r, 0.01f) << "a part-covered pixel at " << i;
            ++inked;
        }
    }
    EXPECT_EQ(inked, c.across);
}

INSTANTIATE_TEST_SUITE_P(
    Lines, PixelSnapTest,
    testing::Values(SnapCase{"HairlineOnAPixelEdge", {-3.0f, 0.0f}, {3.0f, 0.126f}, 1},
                    SnapCase{"HairlineAcrossTwoPixels", {-3.0f, 0.04f}, {3.0f, 0.166f}, 1},
                    SnapCase{"ThinnerThanAPixel", {-3.0f, 0.21f}, {3.0f, 0.25f}, 1},
                    SnapCase{"ThreeAndAThirdPixels", {-3.0f, 0.11f}, {3.0f, 0.445f}, 3},
                    SnapCase{"UprightStem", {0.13f, -3.0f}, {0.28f, 3.0f}, 2}),
    SnapCaseName);
TEST_F(SceneRendererTest, ProjectsTheLocalPlaneWithYUpAroundTheCameraAxis) {
    AddSquare("up", {0, 2, 0}, 1.0f, kRed);
    AddSquare("right", {3, 0, 0}, 0.5f, kBlue);
    Render();
    EXPECT_TRUE(Is(50, 30, kRed)) << "y = 2 lies 20 pixels above the centre";
    EXPECT_TRUE(Is(50, 50, kWhite));
    EXPECT_TRUE(Is(50, 70, kWhite)) << "nothing below the centre";
    EXPECT_TRUE(Is(80, 50, kBlue));
    EXPECT_TRUE(Is(74, 50, kWhite)) << "the blue square is one unit wide";
}

TEST_F(SceneRendererTest, TurnsAndTiltsAnUnevenShapeAsItsWorldTransformSays) {
    // A bar from the origin along +x, 3 units long: turned about the camera axis it must
    // point the way the turn says, and under a tilted parent be foreshortened along the
    // parent's y. Squares look the same under a transposed map; this bar does not.
    struct Case {
        const char* name;
        float turnDegrees;  // about z, the camera axis
        float parentTiltX;  // degrees about x
        glm::ivec2 inside;  // pixels the bar covers
        glm::ivec2 outside; // pixels it must not
    };
    // At 10 pixels a unit the bar is 30 pixels long and 6 thick. Turned up it covers rows 20 to
    // 50; tilted by 60 degrees it covers only 30 × 0.5 = 15 rows, 35 to 50, so row 38 is red and
    // row 30, red without the tilt, is white.
    const Case cases[] = {
        {"a quarter turn points it up", 90, 0, {50, 25}, {50, 75}},
        {"a quarter turn back points it down", -90, 0, {50, 75}, {50, 25}},
        {"an eighth turn points it up and right", 45, 0, {64, 36}, {64, 64}},
        {"tilted 60 degrees it reaches half as far up", 90, 60, {50, 38}, {50, 30}},
    };
    for (const Case& c : cases) {
        SceneObject& parent = engine.CreateObject(std::string("Tilt ") + c.name);
        // The tilt sits on the parent, so it acts after the child's turn. In the opposite order
        // the tilt about x would leave the bar along x unchanged, and the turn would then point it
        // up at full length.
        parent.SetLocalRotation(AboutX(c.parentTiltX));
        SceneObject& object = engine.CreateObject(c.name, &parent);
        object.SetLocalRotation(glm::angleAxis(glm::radians(c.turnDegrees), glm::vec3(0, 0, 1)));
        auto& bar = object.AddComponent<MeshRenderer>();
        bar.SetMesh({.vertices = {{0, -0.3f}, {3, -0.3f}, {3, 0.3f}, {0, 0.3f}},
                     .indices = {0, 1, 2, 0, 2, 3}});
        bar.SetColour(kRed);
        Render();
        EXPECT_TRUE(Is(c.inside.x, c.inside.y, kRed)) << c.name;
        EXPECT_TRUE(Is(c.outside.x, c.outside.y, kWhite)) << c.name;
        // The bar must be gone before the next case renders: the first one covers (50, 25), which
        // the second case expects to be white.
        engine.Destroy(parent);
        engine.Tick(1.0 / 60.0);
    }
}

TEST_F(SceneRendererTest, FollowsTheCameraPositionAndSize) {
    AddSquare("square", {0, 0, 0}, 0.5f, kRed);
    camera->Object().SetLocalPosition({2, 1, -10});
    camera->SetOrthographicSize(2.5f); // 20 pixels per unit
    Render();
    EXPECT_TRUE(Is(10, 70, kRed)) << "the origin is 2 units left of and 1 below the axis";
    EXPECT_TRUE(Is(50, 50, kWhite));
}

TEST_F(SceneRendererTest, CullsFlatObjectsWhoseFrontFacesAwayFromTheCamera) {
    struct Case {
        float degreesAboutX;
        bool drawn;
    };
    // The sign of the cosine decides: at -80 degrees a thin strip still shows, 2 × cos 80° ≈ 0.35
    // units either side of the centre, while 95 degrees has passed edge-on. Exactly 90 degrees
    // must count as culled, not as drawn with no area.
    const Case cases[] = {{0, true},    {60, true},    {-80, true}, {95, false},
                          {180, false}, {-120, false}, {90, false}};
    for (const Case& c : cases) {
        Engine fresh;
        SceneObject& eye = fresh.CreateObject("Camera");
        eye.SetLocalPosition({0, 0, -10});
        auto& view = eye.AddComponent<Camera>();
        view.SetOrthographicSize(5.0f);
        SceneObject& panel = fresh.CreateObject("panel");
        panel.SetLocalRotation(AboutX(c.degreesAboutX));
        auto& square = panel.AddComponent<MeshRenderer>();
        square.SetMesh(Square(2.0f));
        square.SetColour(kRed);
        renderer.Render(fresh, view, image);
        EXPECT_EQ(Is(50, 50, kRed), c.drawn) << c.degreesAboutX << " degrees";
        EXPECT_EQ(renderer.LastStats().culled, c.drawn ? 0u : 1u) << c.degreesAboutX;
    }
}

TEST_F(SceneRendererTest, CullingUsesTheWorldRotationOfTheParents) {
    // The back panel of a drum: the drum faces the camera, the panel is turned half round.
    SceneObject& drum = engine.CreateObject("drum");
    drum.SetLocalRotation(AboutX(20));
    MeshRenderer& front = AddSquare("front", {0, 0, -2}, 1.0f, kRed, &drum);
    MeshRenderer& back = AddSquare("back", {0, 0, 2}, 1.0f, kBlue, &drum);
    back.Object().SetLocalRotation(AboutX(180));
    Render();
    EXPECT_TRUE(Is(50, 50, kRed));
    EXPECT_EQ(renderer.LastStats().culled, 1u);

    // The front panel now has a world turn of 200 degrees and the back one 200 + 180 = 380, that
    // is 20. Their local rotations have not changed, so a cull test on those alone would keep the
    // wrong panel.
    drum.SetLocalRotation(AboutX(200)); // now the back panel is in front
    Render();
    EXPECT_TRUE(Is(50, 50, kBlue));
    EXPECT_EQ(renderer.LastStats().culled, 1u);
    (void)front;
}

// Flipping y reverses the winding of the projected triangles without turning the panel. Facing
// must therefore not be read from that winding, or the flag would vanish.
TEST_F(SceneRendererTest, AMirroringScaleDoesNotTurnTheFrontAway) {
    MeshRenderer& flag = AddSquare("flag", {0, 0, 0}, 1.0f, kRed);
    flag.Object().SetLocalScale({1, -1, 1});
    Render();
    EXPECT_TRUE(Is(50, 50, kRed));
}

TEST_F(SceneRendererTest, TiltedPanelsAreForeshortened) {
    MeshRenderer& panel = AddSquare("panel", {0, 0, 0}, 2.0f, kRed);
    panel.Object().SetLocalRotation(AboutX(60)); // cos 60° = 0.5: 40 pixels tall → 20
    Render();
    EXPECT_TRUE(Is(50, 41, kRed));
    EXPECT_TRUE(Is(50, 59, kRed));
    EXPECT_TRUE(Is(50, 37, kWhite));
    EXPECT_TRUE(Is(50, 63, kWhite));
    EXPECT_TRUE(Is(31, 50, kRed)) << "the width is unchanged";
}

TEST_F(SceneRendererTest, DrawsFarToNearWhateverTheCreationOrder) {
    AddSquare("near", {0, 0, 1}, 2.0f, kBlue);
    AddSquare("far", {1, 0, 5}, 2.0f, kRed);
    Render();
    EXPECT_TRUE(Is(50, 50, kBlue)) << "the nearer square covers the farther one";
    EXPECT_TRUE(Is(75, 50, kRed)) << "the far square shows where the near one is not";
}

TEST_F(SceneRendererTest, EqualDepthsDrawInCreationOrder) {
    AddSquare("first", {0, 0, 0}, 2.0f, kRed);
    AddSquare("second", {0, 0, 0}, 1.0f, kBlue);
    // The squares cover columns 30 to 70, 40 to 60 and 50 to 60, so column 55 lies in all three
    // and must show the one created last.
    AddSquare("third", {0.5f, 0, 0}, 0.5f, kGreen);
    Render();
    EXPECT_TRUE(Is(45, 50, kBlue));
    EXPECT_TRUE(Is(55, 50, kGreen));
    EXPECT_TRUE(Is(35, 50, kRed));
}

TEST_F(SceneRendererTest, APlateIsDrawnBeforeThePiecesOnItEvenWhenTilted) {
    // Pieces above the centre of a panel tilted back lie farther than the panel's centre;
    // the plate still goes first because its far edge is farther still.
    SceneObject& panel = engine.CreateObject("panel");
    panel.SetLocalRotation(AboutX(50));
    auto& plate = panel.AddComponent<MeshRenderer>();
    plate.SetPlate({.size = {8, 8}});
    plate.SetColour(kBlue);
    // Local y = 3 lands at a depth of about 3 × sin 50° ≈ 2.3, beyond the panel's centre at 0,
    // while the plate's far edge at y = 4 reaches about 3.1. Sorting by centres would paint the
    // plate over the piece.
    AddSquare("piece", {0, 3, -0.1f}, 0.5f, kRed, &panel);
    Render();
    // 30 × cos 50° ≈ 19.3 is cut to 19, which gives row 31. The piece's small local z offset moves
    // it by less than a pixel and can be left out.
    const int pieceY = 50 - static_cast<int>(30 * std::cos(glm::radians(50.0f)));
    EXPECT_TRUE(Is(50, pieceY, kRed));
    EXPECT_TRUE(Is(50, 50, kBlue));
}

TEST_F(SceneRendererTest, PlatesHaveTheirSizeFillOutlineAndCorners) {
    SceneObject& object = engine.CreateObject("plate");
    auto& plate = object.AddComponent<MeshRenderer>();
    plate.SetPlate({.size = {6, 4}, .cornerRadius = 1.0f, .outline = kRed, .outlineWidth = 0.4f});
    plate.SetColour(kBlue);
    Render();
    EXPECT_TRUE(Is(50, 50, kBlue));
    EXPECT_TRUE(Is(20, 50, kRed)) << "the outline lies on the left edge, 3 units out";
    EXPECT_TRUE(Is(50, 30, kRed)) << "and on the top edge, 2 units up";
    EXPECT_TRUE(Is(19, 29, kWhite)) << "the corner is rounded off";
    EXPECT_TRUE(Is(50, 15, kWhite));
}

TEST_F(SceneRendererTest, SkipsDisabledRenderersInactiveObjectsAndWhatIsBehindTheCamera) {
    MeshRenderer& disabled = AddSquare("disabled", {-3, 0, 0}, 1.0f, kRed);
    disabled.SetEnabled(false);
    MeshRenderer& hidden = AddSquare("hidden", {0, 0, 0}, 1.0f, kRed);
    hidden.Object().SetActive(false);
    AddSquare("behind", {3, 0, -20}, 1.0f, kRed);
    AddSquare("shown", {0, 3, 0}, 1.0f, kBlue);
    Render();
    EXPECT_TRUE(Is(20, 50, kWhite));
    EXPECT_TRUE(Is(50, 50, kWhite));
    EXPECT_TRUE(Is(80, 50, kWhite));
    EXPECT_TRUE(Is(50, 20, kBlue));
    // Disabled and inactive objects appear in neither counter: of the four squares one is drawn,
    // and the one ten units behind the camera counts as outside.
    EXPECT_EQ(renderer.LastStats().drawn, 1u);
    EXPECT_EQ(renderer.LastStats().outside, 1u);
}

TEST_F(SceneRendererTest, SkipsWhatLiesOutsideTheImage) {
    AddSquare("far left", {-20, 0, 0}, 1.0f, kRed);
    Render();
    EXPECT_EQ(renderer.LastStats().drawn, 0u);
    EXPECT_EQ(renderer.LastStats().outside, 1u);
}

TEST_F(SceneRendererTest, ColourAndOpacityAreTheDrawnColour) {
    MeshRenderer& square = AddSquare("square", {0, 0, 0}, 2.0f, kRed);
    // The tween colour replaces red instead of multiplying it, which would give black. Half-opaque
    // blue over white is then 0.5 × (0, 0, 1) + 0.5 × (1, 1, 1) = (0.5, 0.5, 1).
    square.SetTweenColour(kBlue);
    square.SetTweenOpacity(0.5f);
    Render();
    EXPECT_TRUE(Is(50, 50, glm::vec4(0.5f, 0.5f, 1.0f, 1.0f)));
}

TEST_F(SceneRendererTest, SameColouredNeighboursShareOneFillAndOtherColoursKeepTheirOwn) {
    AddSquare("a", {-3, 0, 0}, 0.5f, kRed);
    AddSquare("b", {0, 0, 0}, 0.5f, kRed);
    AddSquare("c", {3, 0, 0}, 0.5f, kBlue);
    Render();
    EXPECT_EQ(renderer.LastStats().drawn, 3u);
    EXPECT_EQ(renderer.LastStats().fills, 2u);
    EXPECT_TRUE(Is(20, 50, kRed));
    EXPECT_TRUE(Is(50, 50, kRed));
    EXPECT_TRUE(Is(80, 50, kBlue));
}

TEST_F(SceneRendererTest, TextMeshesDrawTheirTextAndAreCulledLikeMeshes) {
    SceneObject& label = engine.CreateObject("label");
    auto& text = label.AddComponent<TextMesh>();
    text.SetText("8");
    text.SetFontSize(4.0f);
    text.SetColour({0, 0, 0, 1});
    Render();
    int dark = 0;
    for (int y = 35; y < 65; ++y) {
        for (int x = 35; x < 65; ++x) {
            dark += image.Pixel(x, y).r < 0.5f ? 1 : 0;
        }
    }
    EXPECT_GT(dark, 40) << "the digit is drawn at the origin";
    EXPECT_TRUE(Is(5, 5, kWhite));

    label.SetLocalRotation(AboutX(180));
    Render();
    EXPECT_TRUE(Is(50, 50, kWhite));
    EXPECT_EQ(renderer.LastStats().culled, 1u);
}

TEST_F(SceneRendererTest, AnUnscaledOrEmptyCameraOnlyClears) {
    AddSquare("square", {0, 0, 0}, 2.0f, kRed);
    // A size of zero would make the scale 100 / (2 × 0). The render must still clear the image to
    // white and count nothing as drawn.
    camera->SetOrthographicSize(0.0f);
    Render();
    EXPECT_TRUE(Is(50, 50, kWhite));
    EXPECT_EQ(renderer.LastStats().drawn, 0u);
}

} // namespace
} // namespace tamboro::platform
