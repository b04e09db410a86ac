/*
 * Draws small scenes with a headless engine and checks the pixels of the image that comes out. The
 * fixture holds a temporary asset folder, an engine with one canvas, a renderer and a target
 * image; tests place boxes in layout units, call Render, and look up colours at layout points
 * through At. Later tests cover cameras that draw into named textures, and RenderFrameIfChanged,
 * which compares a frame with the last one and skips the drawing when nothing differs. There the
 * engine ticks before the comparison, and a fresh renderer supplies the expected pixels.
 */
#include "platform/log.h"
#include "platform/prefs.h"
#include "platform/render/frame_renderer.h"
#include "platform/ui.h"
#include "tests/support/printers.h"
#include "tests/support/temporary_folder.h"

#include <algorithm>
#include <filesystem>
#include <functional>
#include <glm/gtc/quaternion.hpp>
#include <gtest/gtest.h>
#include <optional>
#include <ostream>
#include <string>

namespace tamboro::platform {
namespace {

using test_support::TemporaryFolder;
using test_support::WriteFile;

// The cream is the clear colour in the fixture, so finding it means nothing was drawn at that
// point. The others differ from it and from one another by far more than the tolerance of Near.
const glm::vec4 kCream{1, 0.95f, 0.8f, 1};
const glm::vec4 kRed{1, 0, 0, 1};
const glm::vec4 kBlue{0, 0, 1, 1};
const glm::vec4 kGreen{0, 1, 0, 1};
const glm::vec4 kMagenta{1, 0, 1, 1};

Engine::Options Screen(ScreenSize size) {
    Engine::Options options;
    options.screen = size;
    return options;
}

// A headless engine with one canvas, drawn by a renderer whose assets are in a temporary
// folder, into an image of the screen's size.
class FrameRendererTest : public ::testing::Test {
protected:
    explicit FrameRendererTest(ScreenSize size = {1080, 1920})
        : engine(Screen(size)), canvas(engine.CreateObject("Canvas").AddComponent<Canvas>()),
          renderer(assets.Path()), frame(Image::Create(size.width, size.height).Value()) {
        renderer.clearColour = kCream;
        std::filesystem::create_directories(assets.Path() / "icons");
        // The square fills 4 to 20 of a 24-unit view box, which leaves a margin of a sixth on
        // every side.
        WriteFile(assets.Path() / "icons/square.svg",
                  R"(<svg viewBox="0 0 24 24"><path d="M4 4 H20 V20 H4 Z"/></svg>)");
        // Both outlines run the same way round, so the hole from 8 to 16 is open because of the
        // even-odd rule; the nonzero rule would fill it.
        WriteFile(assets.Path() / "icons/ring.svg",
                  R"(<svg viewBox="0 0 24 24"><path fill-rule="evenodd"
                     d="M2 2 H22 V22 H2 Z M8 8 H16 V16 H8 Z"/></svg>)");
    }

    // A box of `size` layout units whose top-left corner is `corner` from the canvas's.
    SpriteImage& Box(SceneObject& parent, glm::vec2 corner, glm::vec2 size, glm::vec4 colour) {
        SceneObject& object = parent.CreateChild("box");
        // Anchor {0, 1} is the parent's top-left corner and layout y grows upwards, so a corner
        // 480 units down is placed at -480.
        object.AddComponent<RectTransform>().Place({0, 1}, size, {corner.x, -corner.y});
        SpriteImage& image = object.AddComponent<SpriteImage>();
        image.SetColour(colour);
        return image;
    }
    SpriteImage& Box(glm::vec2 corner, glm::vec2 size, glm::vec4 colour) {
        return Box(canvas.Object(), corner, size, colour);
    }

    // Ticks the engine once and then draws unconditionally, so changes made since the last call
    // are in the image.
    void Render() {
        engine.Tick(1.0 / 60.0);
        renderer.RenderFrame(engine, frame);
    }

    // The colour at a layout point (y down from the top, as `corner` above).
    glm::vec4 At(glm::vec2 layoutPoint) const {
        // One scale serves both axes because both tested sizes are 9:16. At a width of 405 it is
        // 0.375, so layout x 60 becomes 22.5 and is read from pixel 22.
        const float scale = static_cast<float>(frame.Width()) / 1080.0f;
        return frame.Pixel(static_cast<int>(layoutPoint.x * scale),
                           static_cast<int>(layoutPoint.y * scale));
    }
    static bool Near(glm::vec4 a, glm::vec4 b, float tolerance = 0.03f) {
        // All four channels, alpha included, must be within the tolerance; 0.03 is under 8 steps
        // of 255, room for rounding but not for a different colour.
        return glm::all(glm::lessThan(glm::abs(a - b), glm::vec4(tolerance)));
    }

    // Members are built in this order whatever the initialiser list says. The canvas is a
    // reference into the engine and the renderer takes the path of the assets, so both must stay
    // below what they use.
    TemporaryFolder assets;
    Engine engine;
    Canvas& canvas;
    FrameRenderer renderer;
    Image frame;
};

class FrameRendererAtSize : public FrameRendererTest,
                            public ::testing::WithParamInterface<ScreenSize> {
protected:
    FrameRendererAtSize() : FrameRendererTest(GetParam()) {}
};

TEST_P(FrameRendererAtSize, BoxesCoverTheirLayoutRectangleAndRoundTheirCorners) {
    Box({48, 48}, {240, 144}, kRed);
    // The pill spans x 48 to 528 and y 480 to 624, which gives a radius of 72 around (120, 552) at
    // its top left. The point (52, 484) checked below is about 96 away from there, so it lies
    // outside the rounding.
    Box({48, 480}, {480, 144}, kBlue).SetCornerRadius(SpriteImage::kPill);
    SpriteImage& ring = Box({48, 800}, {240, 240}, kGreen);
    // The border takes 24 units inwards from x 48, so the point at x 60 is in the middle of it and
    // the centre at x 168 is empty.
    ring.SetBorderWidth(24);
    Render();
    EXPECT_TRUE(Near(At({60, 60}), kRed));
    EXPECT_TRUE(Near(At({280, 180}), kRed));
    EXPECT_TRUE(Near(At({300, 100}), kCream)) << "right of the box";
    EXPECT_TRUE(Near(At({150, 200}), kCream)) << "below the box";
    EXPECT_TRUE(Near(At({288, 552}), kBlue)) << "middle of the pill";
    EXPECT_TRUE(Near(At({52, 484}), kCream)) << "the pill's corner is cut";
    EXPECT_TRUE(Near(At({60, 920}), kGreen)) << "on the ring";
    EXPECT_TRUE(Near(At({168, 920}), kCream)) << "inside the ring";
}

// A box with cut-outs is one fill with holes of the cut-outs' shapes: a pill's rounded
// ends stay filled at its bounding box's corners, a square hole is open to its corners.
TEST_P(FrameRendererAtSize, CutoutsLeaveHolesOfTheirShapeInABox) {
    SpriteImage& veil = Box({48, 1100}, {480, 480}, kRed);
    // Cut-out offsets count upwards from the box's bottom-left corner, while At counts down from
    // the top. The box ends at y 1580, so the pill's 96 to 240 is y 1340 to 1484 and the square's
    // 288 to 432 is y 1148 to 1292. The corner points checked lie 6 units inside each hole's
    // bounds.
    veil.SetCutouts({{.anchor = {0, 0},
                      .offsetMin = {96, 96},
                      .offsetMax = {384, 240},
                      .cornerRadius = SpriteImage::kPill},
                     {.anchor = {0, 0}, .offsetMin = {96, 288}, .offsetMax = {384, 432}}});
    Render();
    EXPECT_TRUE(Near(At({60, 1120}), kRed)) << "outside the holes";
    EXPECT_TRUE(Near(At({288, 1412}), kCream)) << "in the pill";
    EXPECT_TRUE(Near(At({150, 1346}), kRed)) << "beyond the pill's rounded end";
    EXPECT_TRUE(Near(At({288, 1220}), kCream)) << "in the square";
    EXPECT_TRUE(Near(At({150, 1154}), kCream)) << "the square's corner";
}

// The smaller screen runs the same layout at 0.375 of the size, so a length taken as pixels
// instead of layout units would miss its points.
INSTANTIATE_TEST_SUITE_P(TwoSizes, FrameRendererAtSize,
                         ::testing::Values(ScreenSize{1080, 1920}, ScreenSize{405, 720}),
                         [](const ::testing::TestParamInfo<ScreenSize>& param) {
                             return std::to_string(param.param.width) + "x" +
                                    std::to_string(param.param.height);
                         });

// A frame drawn into a new image that took a freed image's place (same object, same size,
// new pixels) lands in the new pixels.
TEST_F(FrameRendererTest, ANewImageInAFreedImagesPlaceIsDrawnInto) {
    Box({0, 0}, {540, 540}, kRed);
    // The optional keeps its image in one fixed place, so the replacement below has the same
    // address as the image it replaces.
    std::optional<Image> target(std::in_place, Image::Create(108, 192).Value());
    engine.Tick(1.0 / 60.0);
    renderer.RenderFrame(engine, *target);
    Image next = Image::Create(108, 192).Value(); // made while the first lives: other pixels
    target.emplace(std::move(next));              // frees the first, then takes its place
    // No tick comes between the two draws, so the target's pixels are all that differ. A renderer
    // that knew its target by address and size alone would take this for the old image.
    renderer.RenderFrame(engine, *target);
    // The box covers half the layout's width, 54 of the 108 pixels, so (10, 10) is inside it and
    // (100, 180) is not.
    EXPECT_TRUE(Near(target->Pixel(10, 10), kRed));
    EXPECT_TRUE(Near(target->Pixel(100, 180), kCream));
}

TEST_F(FrameRendererTest, CanvasesDrawOverTheCamerasInSortingOrder) {
    SceneObject& eye = engine.CreateObject("Camera");
    eye.AddComponent<Camera>().SetBackground(kBlue);
    Box({0, 0}, {540, 540}, kRed);
    Canvas& top = engine.CreateObject("Top").AddComponent<Canvas>();
    top.SetSortingOrder(1);
    // The green box overlaps the red one from x 270 to 540, so the point at x 400 shows which
    // canvas was drawn last.
    Box(top.Object(), {270, 0}, {540, 540}, kGreen);
    Render();
    EXPECT_TRUE(Near(At({800, 800}), kBlue)) << "the camera's background";
    EXPECT_TRUE(Near(At({100, 100}), kRed));
    EXPECT_TRUE(Near(At({400, 100}), kGreen)) << "the higher order on top";
    // Puts this canvas below the fixture's, whose order was left at its default, and the overlap
    // must turn red.
    top.SetSortingOrder(-1);
    Render();
    EXPECT_TRUE(Near(At({400, 100}), kRed));
}

TEST_F(FrameRendererTest, OpacityGroupsFadeAndMasksClipTheirChildren) {
    SpriteImage& faded = Box({0, 0}, {300, 300}, kRed);
    faded.Object().AddComponent<OpacityGroup>().SetAlpha(0.5f);
    // The viewport is fully transparent yet must still clip: its mask goes by the rectangle from y
    // 600 to 900. The child spans 750 to 1050, so y 850 shows and y 1000 does not.
    SpriteImage& viewport = Box({0, 600}, {300, 300}, glm::vec4(0.0f));
    viewport.Object().AddComponent<Mask>();
    Box(viewport.Object(), {0, 150}, {300, 300}, kBlue); // the lower half spills out
    Render();
    // Halfway between cream and red is about (1, 0.475, 0.4).
    EXPECT_TRUE(Near(At({150, 150}), glm::mix(kCream, kRed, 0.5f)));
    EXPECT_TRUE(Near(At({150, 850}), kBlue));
    EXPECT_TRUE(Near(At({150, 1000}), kCream)) << "clipped by the mask";
}

TEST_F(FrameRendererTest, SvgIconsFillTheirOutlinesInTheirTint) {
    // In a box of 240 one view-box unit is 10 layout units, so the square fills 40 to 200 and the
    // point (20, 20) is in its margin.
    SpriteImage& square = Box({0, 0}, {240, 240}, kGreen);
    square.SetSprite({"icons/square.svg"});
    // The ring's band runs from 20 to 80 across and its hole from 80 to 160, so x 30 is on the
    // band and x 120 is in the hole.
    SpriteImage& ring = Box({0, 480}, {240, 240}, kBlue);
    ring.SetSprite({"icons/ring.svg"});
    // The icon stays 240 wide in a box of 480, centred from x 600 to 840, so x 560 falls beside
    // it.
    SpriteImage& wide = Box({480, 0}, {480, 240}, kRed);
    wide.SetSprite({"icons/square.svg"});
    Render();
    EXPECT_TRUE(Near(At({120, 120}), kGreen));
    EXPECT_TRUE(Near(At({20, 20}), kCream)) << "the view box's margin";
    EXPECT_TRUE(Near(At({30, 600}), kBlue));
    EXPECT_TRUE(Near(At({120, 600}), kCream)) << "the even-odd hole";
    EXPECT_TRUE(Near(At({720, 120}), kRed));
    EXPECT_TRUE(Near(At({560, 120}), kCream)) << "kept square, centred";
}

TEST_F(FrameRendererTest, PngSpritesKeepTheirProportionsAndTakeTheTint) {
    // A white picture, so that multiplying by the tint gives the tint itself.
    Image strip = Image::Create(2, 1).Value();
    {
        Painter painter(strip);
        painter.Clear({1, 1, 1, 1});
    }
    ASSERT_TRUE(strip.WritePng((assets.Path() / "strip.png").string()).HasValue());
    // Two pixels by one fit the 400-unit square as 400 by 200, centred from y 100 to 300; the
    // point at y 50 is above the picture.
    SpriteImage& image = Box({0, 0}, {400, 400}, kGreen);
    image.SetSprite({"strip.png"});
    Render();
    EXPECT_TRUE(Near(At({200, 200}), kGreen));
    EXPECT_TRUE(Near(At({200, 50}), kCream)) << "a 2:1 picture leaves the top free";
}

// A sprite that cannot be drawn: name is both the path asked for and the tag expected in brackets
// in the log, and logged is a part of the reason given.
struct BadAsset {
    const char* name;
    const char* content; // null: no file
    const char* logged;
};

// Test names show the case's name, not its bytes.
void PrintTo(const BadAsset& tested, std::ostream* out) {
    *out << tested.name;
}

class BadAssetTest : public FrameRendererTest, public ::testing::WithParamInterface<BadAsset> {};

TEST_P(BadAssetTest, DrawsAMagentaPlaceholderAndLogsOnce) {
    const BadAsset& bad = GetParam();
    if (bad.content != nullptr) {
        WriteFile(assets.Path() / bad.name, bad.content);
    }
    SpriteImage& image = Box({0, 0}, {200, 200}, kBlue);
    image.SetSprite({bad.name});
    const LogCapture log;
    // Two frames are drawn so that the single error counted below shows the failure is not logged
    // again each frame.
    Render();
    Render();
    EXPECT_TRUE(Near(At({100, 100}), kMagenta));
    ASSERT_EQ(log.Count(LogLevel::Error), 1u);
    EXPECT_TRUE(log.Contains(LogLevel::Error, std::string("[") + bad.name + "]"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, bad.logged)) << log.Messages().front();
}

INSTANTIATE_TEST_SUITE_P(
    Assets, BadAssetTest,
    ::testing::Values(BadAsset{"missing.png", nullptr, "is missing"},
                      BadAsset{"garbage.png", "not a picture", "is not a readable PNG"},
                      BadAsset{"notes.txt", "hello", "neither a PNG nor an SVG icon"},
                      BadAsset{"broken.svg", "<svg><path d=\"M 0 0 L 5\"/></svg>",
                               "is not an SVG icon"},
                      BadAsset{"../outside.png", nullptr, "not a name inside the assets"}),
    [](const ::testing::TestParamInfo<BadAsset>& param) {
        // GoogleTest accepts letters, digits and underscores in these names, so "../outside.png"
        // becomes "___outside_png". The cast is needed because std::isalnum is undefined for a
        // negative char.
        std::string name;
        for (const char c : std::string(param.param.name)) {
            name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
        }
        return name;
    });

TEST_F(FrameRendererTest, LabelsSetTheirTextInsideTheirRectangle) {
    // Makes a black label 600 by 300 units at the given corner and returns it, so that a caller
    // can change it further, as the third one does with its family.
    auto label = [&](glm::vec2 corner, VerticalAlignment vertical) -> Label& {
        SceneObject& object = canvas.Object().CreateChild("label");
        object.AddComponent<RectTransform>().Place({0, 1}, {600, 300}, {corner.x, -corner.y});
        Label& text = object.AddComponent<Label>();
        text.SetText("HEAR IT");
        text.SetFontSize(80.0f);
        text.SetColour({0, 0, 0, 1});
        text.SetAlignment(HorizontalAlignment::Left, vertical);
        return text;
    };
    label({0, 0}, VerticalAlignment::Top);
    label({0, 400}, VerticalAlignment::Bottom);
    const LogCapture log;
    label({0, 800}, VerticalAlignment::Middle).SetFontFamily("No Such Family");
    Render();
    Render();
    // Looks for dark pixels at every second layout unit over the labels' width. Cream has a red
    // channel of 1 and the text 0, so a value under 0.5 means ink.
    const auto inkInRows = [&](float top, float bottom) {
        for (float y = top; y < bottom; y += 2.0f) {
            for (float x = 0; x < 600; x += 2.0f) {
                if (At({x, y}).r < 0.5f) {
                    return true;
                }
            }
        }
        return false;
    };
    EXPECT_TRUE(inkInRows(0, 100));
    EXPECT_FALSE(inkInRows(120, 300)) << "top-aligned text stays at the top";
    EXPECT_FALSE(inkInRows(400, 580));
    EXPECT_TRUE(inkInRows(600, 700)) << "bottom-aligned";
    // The third label spans y 800 to 1100, so its text is centred on 950. The ink also shows that
    // an unknown family still draws text.
    EXPECT_TRUE(inkInRows(920, 980)) << "the middle, in the fallback family";
    EXPECT_FALSE(inkInRows(800, 900));
    EXPECT_EQ(log.Count(LogLevel::Error), 1u);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "[No Such Family]"));
}

TEST_F(FrameRendererTest, ACanvasOnACameraTextureShowsInARawImage) {
    SceneObject& eye = engine.CreateObject("Preview");
    eye.SetLocalPosition({1000, 0, 0}); // sees nothing of the scene
    Camera& camera = eye.AddComponent<Camera>();
    // The name is the link between the two sides: the camera draws into the texture "preview" and
    // the raw image below shows the texture of that name.
    camera.SetTargetTexture("preview");
    camera.SetTargetTextureSize({64, 32});
    camera.SetBackground(kBlue);
    Canvas& offscreen = engine.CreateObject("Offscreen").AddComponent<Canvas>();
    offscreen.SetTargetCamera(&camera);
    // The same numbers as the texture's size, so one layout unit of this canvas is one pixel of
    // the texture.
    offscreen.SetReferenceResolution({64, 32});
    SceneObject& half = offscreen.Object().CreateChild("left half");
    // Covers the left 32 of the 64 pixels; the right half keeps the camera's blue background.
    half.AddComponent<RectTransform>().Place({0, 0}, {32, 32}, {0, 0});
    half.AddComponent<SpriteImage>().SetColour(kRed);

    SceneObject& shown = canvas.Object().CreateChild("shown");
    // Shows the texture at ten times its size, so red runs to x 320 and blue from there to 640.
    shown.AddComponent<RectTransform>().Place({0, 1}, {640, 320}, {0, 0});
    shown.AddComponent<RawImage>().SetTexture("preview");
    Render();
    ASSERT_NE(renderer.Texture("preview"), nullptr);
    EXPECT_EQ(renderer.Texture("preview")->Width(), 64);
    EXPECT_TRUE(Near(At({100, 160}), kRed));
    EXPECT_TRUE(Near(At({500, 160}), kBlue));
    EXPECT_TRUE(Near(At({100, 500}), kCream)) << "the screen under the raw image";
}

TEST_F(FrameRendererTest, ACameraThatRedrawsOnRequestKeepsItsImageUntilAsked) {
    SceneObject& eye = engine.CreateObject("Preview");
    eye.SetLocalPosition({1000, 0, 0});
    Camera& camera = eye.AddComponent<Camera>();
    camera.SetTargetTexture("preview");
    camera.SetTargetTextureSize({16, 16});
    camera.SetBackground(kBlue);
    // From here the camera is drawn for its first frame, on RequestRedraw and when its texture
    // changes size; the steps below take these one at a time.
    camera.SetRedrawsOnRequest(true);
    Render();
    EXPECT_EQ(renderer.LastStats().cameras, 1u) << "the first frame draws it";
    EXPECT_TRUE(Near(renderer.Texture("preview")->Pixel(8, 8), kBlue));

    // Changing what the camera would draw is not a request, so the count of cameras drawn must be
    // 0 and the texture must stay blue.
    camera.SetBackground(kRed);
    Render();
    EXPECT_EQ(renderer.LastStats().cameras, 0u);
    EXPECT_TRUE(Near(renderer.Texture("preview")->Pixel(8, 8), kBlue)) << "the old image stays";

    camera.RequestRedraw();
    Render();
    EXPECT_EQ(renderer.LastStats().cameras, 1u);
    EXPECT_TRUE(Near(renderer.Texture("preview")->Pixel(8, 8), kRed));

    camera.SetTargetTextureSize({32, 16});
    Render();
    EXPECT_EQ(renderer.Texture("preview")->Width(), 32) << "a new size is drawn unasked";
}

// A frame of every kind of part: a camera's scene, canvas boxes and a label, and a camera
// texture shown in a raw image. RenderFrameIfChanged draws it only when one of the parts
// changed, and what it draws is what RenderFrame draws.
class FrameRendererChangeTest : public FrameRendererTest {
protected:
    FrameRendererChangeTest() {
        SceneObject& eye = engine.CreateObject("Camera");
        eye.SetLocalPosition({0, 0, -10});
        Camera& main = eye.AddComponent<Camera>();
        main.SetOrthographicSize(5.0f);
        main.SetBackground(kBlue);
        SceneObject& panel = engine.CreateObject("Panel");
        // The parts that the changes below act on are kept in members, so that a case can reach
        // them after the first frame.
        plate = &panel.AddComponent<MeshRenderer>();
        plate->SetPlate({.size = {4.0f, 2.0f}, .cornerRadius = 0.5f});
        plate->SetColour(kGreen);

        SceneObject& preview = engine.CreateObject("Preview");
        preview.SetLocalPosition({1000, 0, 0}); // sees nothing of the scene
        previewCamera = &preview.AddComponent<Camera>();
        previewCamera->SetTargetTexture("preview");
        previewCamera->SetTargetTextureSize({64, 32});
        previewCamera->SetBackground(kBlue);
        Canvas& offscreen = engine.CreateObject("Offscreen").AddComponent<Canvas>();
        offscreen.SetTargetCamera(previewCamera);
        offscreen.SetReferenceResolution({64, 32});
        SceneObject& half = offscreen.Object().CreateChild("left half");
        half.AddComponent<RectTransform>().Place({0, 0}, {32, 32}, {0, 0});
        previewBox = &half.AddComponent<SpriteImage>();
        previewBox->SetColour(kRed);
        SceneObject& shown = canvas.Object().CreateChild("shown");
        // The parts on the main canvas are kept apart down the screen: the box ends at y 192, the
        // label takes 300 to 500 and the raw image 1500 to 1820. None hides a change in another.
        shown.AddComponent<RectTransform>().Place({0, 1}, {640, 320}, {0, -1500});
        shown.AddComponent<RawImage>().SetTexture("preview");

        box = &Box({48, 48}, {240, 144}, kRed);
        SceneObject& text = canvas.Object().CreateChild("label");
        text.AddComponent<RectTransform>().Place({0, 1}, {600, 200}, {0, -300});
        label = &text.AddComponent<Label>();
        label->SetText("HEAR IT");
        label->SetFontSize(80.0f);
        label->SetColour({0, 0, 0, 1});
    }

    // Ticks before comparing, so time passing in the engine must not count as a change by itself.
    // Returns whether the frame was drawn.
    bool Changed() {
        engine.Tick(1.0 / 60.0);
        return renderer.RenderFrameIfChanged(engine, frame);
    }
    // The frame drawn afresh by another renderer.
    Image Fresh() {
        // A new renderer has no earlier frame to reuse, so a part left stale by the tested
        // renderer shows up as a difference. The engine is not ticked here, which keeps the scene
        // as it was when the frame was drawn.
        FrameRenderer fresh(assets.Path());
        fresh.clearColour = kCream;
        Image image = Image::Create(frame.Width(), frame.Height()).Value();
        fresh.RenderFrame(engine, image);
        return image;
    }
    static bool Same(const Image& a, const Image& b) {
        // The sizes are compared first, which keeps std::equal from reading past the end of b. The
        // pixels must then match exactly, without the tolerance of Near.
        return a.Width() == b.Width() && a.Height() == b.Height() &&
               std::equal(a.Data(), a.Data() + static_cast<std::size_t>(a.Width()) * a.Height(),
                          b.Data());
    }

public: // what the table of changes below reaches
    using FrameRendererTest::engine;
    using FrameRendererTest::renderer;
    // Pointers into the engine's scene, set by the constructor and not owned here. They are public
    // because the cases are lambdas outside the class.
    MeshRenderer* plate = nullptr;
    Camera* previewCamera = nullptr;
    SpriteImage* previewBox = nullptr;
    SpriteImage* box = nullptr;
    Label* label = nullptr;
};

// One change to the scene or the renderer, made between two frames; a case that altered nothing
// visible to the comparison would fail its test.
struct FrameChange {
    std::string name;
    std::function<void(FrameRendererChangeTest&)> apply;
};

class FrameRendererChanges : public FrameRendererChangeTest,
                             public ::testing::WithParamInterface<FrameChange> {};

TEST_P(FrameRendererChanges, AChangeIsDrawnAndAnUnchangedFrameIsNot) {
    ASSERT_TRUE(Changed()) << "the first frame is drawn";
    // Checked twice, so that skipping a frame is shown to leave the comparison intact for the next
    // one.
    EXPECT_FALSE(Changed());
    EXPECT_FALSE(Changed());
    GetParam().apply(*this);
    EXPECT_TRUE(Changed());
    // Being drawn is not enough: the result must equal a full drawing, or part of the old frame
    // was kept.
    EXPECT_TRUE(Same(frame, Fresh()));
    EXPECT_FALSE(Changed()) << "and drawn once";
}

// A new property that affects drawing belongs here, since one the comparison misses would leave
// the old frame on screen. TextureContent is the indirect case: the box is on the offscreen
// canvas, so its change reaches the screen through the camera's texture. Faded and
// CameraBackground add a component or an object instead of changing one that was there.
INSTANTIATE_TEST_SUITE_P(
    EveryPart, FrameRendererChanges,
    ::testing::Values(
        FrameChange{"LabelText", [](FrameRendererChangeTest& f) { f.label->SetText("STOP"); }},
        FrameChange{"LabelSize", [](FrameRendererChangeTest& f) { f.label->SetFontSize(60.0f); }},
        FrameChange{"BoxColour", [](FrameRendererChangeTest& f) { f.box->SetColour(kMagenta); }},
        FrameChange{"BoxTint",
                    [](FrameRendererChangeTest& f) {
                        f.box->SetTransitionTint({0.5f, 0.5f, 0.5f, 1});
                    }},
        FrameChange{"BoxCorner",
                    [](FrameRendererChangeTest& f) { f.box->SetCornerRadius(SpriteImage::kPill); }},
        FrameChange{"BoxMoved",
                    [](FrameRendererChangeTest& f) {
                        f.box->Object().SetLocalPosition({10, 0, 0});
                    }},
        FrameChange{"BoxHidden",
                    [](FrameRendererChangeTest& f) { f.box->Object().SetActive(false); }},
        FrameChange{"BoxDisabled", [](FrameRendererChangeTest& f) { f.box->SetEnabled(false); }},
        FrameChange{"Faded",
                    [](FrameRendererChangeTest& f) {
                        f.box->Object().AddComponent<OpacityGroup>().SetAlpha(0.5f);
                    }},
        FrameChange{"PlateColour",
                    [](FrameRendererChangeTest& f) { f.plate->SetColour(kMagenta); }},
        FrameChange{"PlateTurned",
                    [](FrameRendererChangeTest& f) {
                        // A plain turn of 30 degrees about z; position, size and colour stay the
                        // same, so the rotation has to be part of what is compared.
                        f.plate->Object().SetLocalRotation(
                            glm::angleAxis(glm::radians(30.0f), glm::vec3(0, 0, 1)));
                    }},
        FrameChange{"CameraBackground",
                    [](FrameRendererChangeTest& f) {
                        f.engine.CreateObject("Second").AddComponent<Camera>().SetBackground(kRed);
                    }},
        FrameChange{"TextureContent",
                    [](FrameRendererChangeTest& f) { f.previewBox->SetColour(kGreen); }},
        FrameChange{"ClearColour",
                    [](FrameRendererChangeTest& f) { f.renderer.clearColour = kGreen; }}),
    [](const ::testing::TestParamInfo<FrameChange>& param) { return param.param.name; });

TEST_F(FrameRendererChangeTest, ANewTargetOrAFullRenderIsDrawnAgain) {
    ASSERT_TRUE(Changed());
    Image other = Image::Create(frame.Width(), frame.Height()).Value();
    // The scene has not changed and no tick has passed, so it is the new target that forces the
    // drawing. An image of the same size still has none of the frame in it.
    EXPECT_TRUE(renderer.RenderFrameIfChanged(engine, other)) << "another image";
    EXPECT_TRUE(Same(other, frame));
    // The second image has now become the one compared with, so an unchanged frame is skipped for
    // it too.
    EXPECT_FALSE(renderer.RenderFrameIfChanged(engine, other));
    renderer.RenderFrame(engine, other);
    EXPECT_TRUE(renderer.RenderFrameIfChanged(engine, other))
        << "a frame drawn unconditionally leaves no signature to compare with";
}

} // namespace
} // namespace tamboro::platform
