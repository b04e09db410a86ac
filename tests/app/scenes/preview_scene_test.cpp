/*
 * Drives the preview renderer in a small engine of its own and checks which notes its panels show,
 * when its texture is drawn and what ends up in the pixels. The fixture loads a scene whose
 * builder makes the renderer; a test then asks for a variation, which fills the panels and
 * switches the preview object on, and a frame has to pass before the texture can be read by name.
 * The parameterised test at the end builds a separate engine and checks how the main camera's size
 * follows the screen's shape.
 */
#include "app/model/catalogue_loader.h"
#include "app/notation/note_group.h"
#include "app/notation/note_object.h"
#include "app/notation/preview_renderer_controller.h"
#include "app/notation/spinner_face_spin_it.h"
#include "app/notation/view_controller.h"
#include "app/scenes/notation_palette.h"
#include "app/scenes/notation_snapshot_scene.h"
#include "app/scenes/notation_templates.h"
#include "app/scenes/preview_scene.h"
#include "platform/camera.h"
#include "platform/log.h"
#include "platform/prefs.h"
#include "platform/render/frame_renderer.h"
#include "platform/ui.h"

#include <fmt/format.h>
#include <gtest/gtest.h>
#include <memory>
#include <string>

namespace tamboro {
namespace {

constexpr double kFrame = 1.0 / 60.0;

// Even A: kick on the beat; even B: kick on the "and". Odd C: snare on the beat; odd D:
// snare on the "and". A second variation W plays hi-hats only.
constexpr const char* kCatalogue = R"({"packs": [{"sku": "P", "title": "T", "variations": [
  {"sku": "V", "name": "V", "face": "singleVoice", "bpm": 90, "sticking": true,
   "even": [{"hh": "x---", "sn": "----", "bd": "x---"}, {"hh": "x---", "sn": "----", "bd": "--x-"}],
   "odd":  [{"hh": "x---", "sn": "x---", "bd": "----"}, {"hh": "x---", "sn": "--x-", "bd": "----"}]},
  {"sku": "W", "name": "W", "face": "doubleVoice", "bpm": 90, "sticking": true,
   "even": [{"hh": "xxxx", "sn": "----", "bd": "----"}],
   "odd":  [{"hh": "xxxx", "sn": "----", "bd": "----"}]}]}]})";

// Whether the row draws a note head (a cross for the hi-hat) in `slot`.
bool HeadShown(const platform::Ref<NoteGroup>& row, std::size_t slot) {
    // A missing row, a row too short for the slot and an empty slot all count as no head shown, so
    // callers need no checks of their own. Slots count from 0: the "--x-" pattern puts its note in
    // slot 2.
    if (!row || row->notes.size() <= slot || !row->notes[slot]) {
        return false;
    }
    const NoteObject& note = *row->notes[slot];
    return note.noteHead->ActiveSelf() || note.crossForward->ActiveSelf();
}

// The catalogue is declared before the engine, so it is loaded before the constructor body runs
// and outlives the engine on destruction. The scene builder relies on this, since it reads the
// catalogue's settings.
class PreviewSceneTest : public ::testing::Test {
protected:
    PreviewSceneTest() {
        platform::Engine::Options options;
        options.preferences = std::make_unique<platform::MemoryPreferenceStore>();
        engine = std::make_unique<platform::Engine>(std::move(options));
        RegisterNotationTemplates(*engine);
        // The builder runs on loading, not on registration, and stores the renderer through the
        // captured fixture. Until the scene is loaded, renderer is still null and cannot be used
        // to find object.
        engine->RegisterScene("Stage", [this](platform::Scene& scene) {
            BuildSnapshotHub(scene, *catalogue.settings);
            renderer = &BuildPreviewRenderer(scene.CreateRoot("Popup"));
        });
        engine->LoadSceneNow("Stage");
        object = renderer->objectControllers.front().Get();
    }

    // The sku has to be one of those in kCatalogue, "V" or "W", because the lookup's result is
    // dereferenced straight away.
    const VariationData& Variation(const std::string& sku) const {
        return *catalogue.settings->VariationForSku(sku);
    }
    // Ticks first and draws second, so the picture reflects whatever the tick changed in the
    // scene.
    void Frame() {
        engine->Tick(kFrame);
        frames.RenderFrame(*engine, screen.Value());
    }

    CatalogueLoadResult catalogue = LoadCatalogueText(kCatalogue, "test");
    std::unique_ptr<platform::Engine> engine;
    // Both pointers are borrowed from the loaded scene, which the engine keeps; the fixture never
    // deletes them.
    PreviewRendererController* renderer = nullptr;
    PreviewRenderObjectController* object = nullptr;
    platform::FrameRenderer frames;
    platform::Result<platform::Image> screen = platform::Image::Create(108, 192);
};

TEST_F(PreviewSceneTest, TheCameraIsOffUntilAViewPopupAsks) {
    ASSERT_NE(object, nullptr);
    EXPECT_FALSE(object->Object().ActiveSelf());
    Frame();
    EXPECT_EQ(frames.Texture(std::string(PREVIEW_TEXTURE)), nullptr);
}

// The four panels should read A, C, A, C. Panel 0 has a kick in slot 0 and no snare there, panel 1
// the reverse. B and D have their kick or snare in slot 2, so a head there would mean a later beat
// was taken.
TEST_F(PreviewSceneTest, APreviewShowsTheFirstBeatOfEachListInBarOrderNumberedOne) {
    EXPECT_EQ(renderer->TextureForVariation(Variation("V")), PREVIEW_TEXTURE);
    EXPECT_TRUE(object->Object().ActiveSelf());
    // No frame has passed yet: the panels must be in place as soon as TextureForVariation returns.
    const std::vector<SpinnerFaceSpinIt*> panels = object->Panels();
    ASSERT_EQ(panels.size(), 4u);
    for (std::size_t i = 0; i < panels.size(); ++i) {
        ASSERT_NE(panels[i], nullptr) << i;
        const bool odd = i % 2 == 1;
        EXPECT_EQ(HeadShown(panels[i]->kicks, 0), !odd) << "A on even anchors, panel " << i;
        EXPECT_EQ(HeadShown(panels[i]->snares, 0), odd) << "C on odd anchors, panel " << i;
        EXPECT_FALSE(HeadShown(panels[i]->kicks, 2) || HeadShown(panels[i]->snares, 2))
            << "never B or D, panel " << i;
        EXPECT_EQ(panels[i]->numberText->Text(), "1");
        EXPECT_FALSE(panels[i]->background->Enabled()) << "no backing plate";
    }
}

TEST_F(PreviewSceneTest, ASecondPreviewReplacesThePanelsInTheSameTexture) {
    renderer->SetTextureSize({800, 200});
    const std::string first = renderer->TextureForVariation(Variation("V"));
    Frame();
    const platform::Image* texture = frames.Texture(first);
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->Width(), 800) << "drawn at the size it is shown at";
    EXPECT_EQ(texture->Height(), 200);

    const std::string second = renderer->TextureForVariation(Variation("W"));
    EXPECT_EQ(second, first);
    const std::vector<SpinnerFaceSpinIt*> panels = object->Panels();
    for (SpinnerFaceSpinIt* panel : panels) {
        ASSERT_NE(panel, nullptr);
        EXPECT_FALSE(HeadShown(panel->kicks, 0) || HeadShown(panel->snares, 0));
        // Slot 3 tells the variations apart: W's hi-hats are "xxxx", while V's "x---" would leave
        // it empty.
        EXPECT_TRUE(HeadShown(panel->hihats, 3));
    }
    // The new panels are readable before this frame, but the anchors' children are counted only
    // after it, which gives the replaced panels a tick to go away.
    Frame();
    for (const platform::Ref<platform::SceneObject>& anchor : object->panelHolders) {
        EXPECT_EQ(anchor->Children().size(), 1u) << "the first variation's panels are gone";
    }
    // Compares addresses, so the second preview has to reuse the image object and not merely
    // produce an equal one.
    EXPECT_EQ(frames.Texture(second), texture) << "the same image, drawn anew";
}

TEST_F(PreviewSceneTest, TheTextureIsRedrawnOnlyWhenItsPanelsChange) {
    renderer->TextureForVariation(Variation("V"));
    Frame();
    EXPECT_EQ(frames.LastStats().cameras, 1u) << "the preview camera; there is no other";
    Frame();
    // The statistics cover the latest frame alone, so an unchanged preview brings the count back
    // to 0.
    EXPECT_EQ(frames.LastStats().cameras, 0u);
    renderer->TextureForVariation(Variation("W"));
    Frame();
    EXPECT_EQ(frames.LastStats().cameras, 1u);
}

TEST_F(PreviewSceneTest, ThePictureShowsInkOnThePanelColourAndNothingElse) {
    renderer->SetTextureSize({400, 100});
    renderer->TextureForVariation(Variation("V"));
    Frame();
    const platform::Image& picture = *frames.Texture(std::string(PREVIEW_TEXTURE));
    int ink = 0;
    int paper = 0;
    for (int y = 0; y < picture.Height(); ++y) {
        for (int x = 0; x < picture.Width(); ++x) {
            const glm::vec4 c = picture.Pixel(x, y);
            // Every channel, alpha included, must lie within 0.05 of the wanted colour. Blended
            // pixels along a note's edge can therefore count as neither ink nor paper.
            const auto near = [&](glm::vec4 want) {
                return glm::all(glm::lessThan(glm::abs(c - want), glm::vec4(0.05f)));
            };
            ink += near(art::NOTATION_COLOURS.ink) ? 1 : 0;
            paper += near(art::NOTATION_COLOURS.plateFill) ? 1 : 0;
        }
    }
    // At 400 by 100 there are 40000 pixels, so more than 100 must be ink and more than 20000
    // paper.
    const int pixels = picture.Width() * picture.Height();
    // Panels draw their notes at four fifths of a play-along face: thin ink at this size.
    EXPECT_GT(ink, pixels / 400);
    EXPECT_GT(paper, pixels / 2);
}

// No frame is drawn between the request and the hiding, so a redraw is still due. The count of 0
// thus comes from the object being switched off, not from a picture that was already up to date.
TEST_F(PreviewSceneTest, HideRenderersSwitchesTheCamerasOff) {
    renderer->TextureForVariation(Variation("V"));
    renderer->HideRenderers();
    EXPECT_FALSE(object->Object().ActiveSelf());
    Frame();
    EXPECT_EQ(frames.LastStats().cameras, 0u);
}

TEST_F(PreviewSceneTest, AVariationWithoutItsPanelTemplateIsLoggedAndLeavesTheAnchorsEmpty) {
    // A copy, so changing the template name leaves the catalogue's own V as it was.
    VariationData broken = Variation("V");
    broken.panelTemplate = "panel.none";
    platform::LogCapture log;
    renderer->TextureForVariation(broken);
    EXPECT_TRUE(log.Contains(platform::LogLevel::Error, "[panel.none]"));
    for (SpinnerFaceSpinIt* panel : object->Panels()) {
        EXPECT_EQ(panel, nullptr);
    }
}

struct ScreenCase {
    platform::ScreenSize screen;
    float firstSize; // 6 / width * height / 2
};

class ViewControllerTest : public ::testing::TestWithParam<ScreenCase> {};

TEST_P(ViewControllerTest, TheMainCameraShowsTheSameWidthOnEveryScreenShape) {
    platform::Engine::Options options;
    options.screen = GetParam().screen;
    platform::Engine engine(std::move(options));
    platform::SceneObject& eye = engine.CreateObject("MainCamera");
    auto& camera = eye.AddComponent<platform::Camera>();
    // The view controller is given no reference to this camera; the main flag marks the one it
    // should adjust.
    camera.SetMain(true);
    auto& view = engine.CreateObject("View").AddComponent<ViewController>();
    platform::LogCapture log;
    engine.Tick(kFrame);
    EXPECT_NEAR(camera.OrthographicSize(), GetParam().firstSize, 1e-4f);
    // The expected text is formatted from the camera's actual size, not from firstSize, because
    // the two may differ within the tolerance and would then print differently.
    EXPECT_TRUE(log.Contains(platform::LogLevel::Info, fmt::format("Camera orthagraphic size: {0}",
                                                                   camera.OrthographicSize())));
    // This is the 6 in the firstSize formula. At 1080 by 2160 the size goes from 6 / 1080 * 2160 /
    // 2 = 6 to 3 / 1080 * 2160 / 2 = 3.
    view.cubeSF = 3.0f;
    engine.Tick(kFrame);
    EXPECT_NEAR(camera.OrthographicSize(), GetParam().firstSize / 2.0f, 1e-4f)
        << "each frame follows the authored width";
}

// The two 9:16 screens share one size, which shows that the shape counts and not the resolution.
// The landscape case gives 6 / 1920 * 1080 / 2 = 1.6875.
INSTANTIATE_TEST_SUITE_P(Screens, ViewControllerTest,
                         ::testing::Values(ScreenCase{{1080, 2160}, 6.0f},
                                           ScreenCase{{1080, 1920}, 5.3333333f},
                                           ScreenCase{{405, 720}, 5.3333333f},
                                           ScreenCase{{1920, 1080}, 1.6875f}),
                         [](const ::testing::TestParamInfo<ScreenCase>& param) {
                             // GoogleTest wants unique names made of letters, digits and
                             // underscores, hence an "x" between the numbers.
                             return std::to_string(param.param.screen.width) + "x" +
                                    std::to_string(param.param.screen.height);
                         });

} // namespace
} // namespace tamboro
