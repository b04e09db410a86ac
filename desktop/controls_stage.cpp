/*
 * Stages a sheet of controls on an engine of its own and draws it to an image. Create loads the
 * Hub scene before the Sheet scene, so the settings objects are there when the controls are built.
 * It then puts the sheet into its states, holds touches on the controls to be shown pressed, and
 * ticks until they settle. Draw makes no tick itself, so it shows the state Create left.
 */
#include "desktop/controls_stage.h"

#include "app/profile/server_controller.h"
#include "app/profile/settings_manager.h"
#include "app/ui/colour_controller.h"
#include "platform/log.h"
#include "platform/prefs.h"
#include "platform/render/frame_renderer.h"
#include "platform/ui.h"

namespace tamboro::desktop {
namespace {

constexpr double kFrameSeconds = 1.0 / 60.0;
// Long enough for every press and fade to settle (switch knobs take 0.1 s).
constexpr int kSettleFrames = 15;

platform::Engine::Options StageOptions(platform::ScreenSize screen) {
    platform::Engine::Options options;
    options.screen = screen;
    // A private in-memory store: snapshots never touch the user's saved settings.
    options.preferences = std::make_unique<platform::MemoryPreferenceStore>();
    return options;
}

// The settings hub with the palette, as the global-logic window gives it to the controls.
void BuildHub(platform::Scene& scene, const TamboroColours& palette) {
    platform::SceneObject& root = scene.CreateRoot("Hub");
    auto& server = root.AddComponent<ServerController>();
    auto& colours = root.AddComponent<ColourController>();
    colours.tamboroColours = palette;
    auto& hub = root.AddComponent<SettingsManager>();
    hub.serverController = server.SelfRef<ServerController>();
    hub.colourController = colours.SelfRef<ColourController>();
}

} // namespace

std::unique_ptr<ControlsStage> ControlsStage::Create(const std::string& sheetName,
                                                     platform::ScreenSize screen,
                                                     std::string& error) {
    auto stage = std::make_unique<ControlsStage>();
    stage->screen_ = screen;
    stage->palette_ = LoadTamboroColours(ShippedPalettePath());
    stage->engine_ = std::make_unique<platform::Engine>(StageOptions(screen));
    platform::Engine& engine = *stage->engine_;
    // The scene builders keep this reference. It names the heap object, whose address stays the
    // same when the unique_ptr is handed to the caller.
    ControlsStage& self = *stage;
    engine.RegisterScene("Hub",
                         [&self](platform::Scene& scene) { BuildHub(scene, self.palette_); });
    engine.RegisterScene("Sheet", [&self, sheetName](platform::Scene& scene) {
        self.sheet_ = sheetName == "art" ? art::BuildArtSheet(scene, self.palette_)
                                         : art::BuildControlsSheet(scene, self.palette_);
    });
    {
        const platform::LogCapture quiet; // the hub has no catalogue to look a variation up in
        engine.LoadSceneNow("Hub");
    }
    engine.LoadSceneNow("Sheet");
    if (SettingsManager::Instance() == nullptr || self.sheet_.canvas == nullptr) {
        error = "the controls sheet did not start";
        return nullptr;
    }
    self.sheet_.PutIntoStates();
    // One tick with the states applied, before the scale and the bounds are read to aim the
    // touches.
    engine.Tick(kFrameSeconds);

    const float scale = self.sheet_.canvas->Layout().scaleFactor;
    // Each control gets a finger number of its own, so that all are held at once. The touches
    // begin and are not ended here, which keeps the controls pressed for the drawing. Canvas
    // bounds are multiplied by the scale to give screen pixels: at scale 2 a centre of (50, 30) is
    // touched at (100, 60).
    int finger = 1;
    for (const auto& pressed : self.sheet_.pressed) {
        if (const platform::RectTransform* rect = pressed.Get()) {
            engine.GetInput().QueueTouch(finger++, platform::TouchPhase::Began,
                                         rect->CanvasBounds().Centre() * scale);
        }
    }
    // 15 ticks of 1/60 s make 0.25 s, more than twice what a switch knob needs.
    for (int frame = 0; frame < kSettleFrames; ++frame) {
        engine.Tick(kFrameSeconds);
    }
    return stage;
}

platform::Result<platform::Image> ControlsStage::Draw() {
    platform::Result<platform::Image> made = platform::Image::Create(screen_.width, screen_.height);
    if (made.HasValue()) {
        platform::FrameRenderer renderer;
        renderer.RenderFrame(*engine_, made.Value());
    }
    return made;
}

} // namespace tamboro::desktop
