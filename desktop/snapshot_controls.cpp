// `tamboro snapshot controls`: a sheet of every control of the canvases in each of its
// states (or, with --sheet art, the icons, type scale, palette and bad-input placeholders),
// drawn through the frame renderer into a PNG file on the headless engine. Pressed states
// are real: a finger is held on each of those controls while the frame is drawn.
#include "app/profile/server_controller.h"
#include "app/profile/settings_manager.h"
#include "app/scenes/controls_sheet.h"
#include "app/ui/colour_controller.h"
#include "desktop/command_support.h"
#include "desktop/commands.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/prefs.h"
#include "platform/render/frame_renderer.h"
#include "platform/render/image.h"
#include "platform/ui.h"

#include <cstdio>
#include <memory>
#include <string>

namespace tamboro::desktop {
namespace {

constexpr double kFrameSeconds = 1.0 / 60.0;
// Long enough for every press and fade to settle (switch knobs take 0.1 s).
constexpr int kSettleFrames = 15;

struct ControlsOptions {
    std::string sheet = "controls";
    std::string size = "1080x1920";
    std::string out;
};

int Fail(const std::string& message) {
    std::fprintf(stderr, "tamboro snapshot: %s\n", ShownLine(message).c_str());
    return 1;
}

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

int RunControls(const ControlsOptions& options) {
    const InfoLinesMuted muted;
    platform::ScreenSize screen;
    if (!ParseSize(options.size, screen)) {
        return Fail("--size wants WIDTHxHEIGHT like 405x720, got \"" + options.size + "\"");
    }
    const TamboroColours palette = LoadTamboroColours(ShippedPalettePath());

    platform::Engine engine(StageOptions(screen));
    engine.RegisterScene("Hub", [&palette](platform::Scene& scene) { BuildHub(scene, palette); });
    art::ControlsSheet sheet;
    engine.RegisterScene("Sheet", [&](platform::Scene& scene) {
        sheet = options.sheet == "art" ? art::BuildArtSheet(scene, palette)
                                       : art::BuildControlsSheet(scene, palette);
    });
    {
        const platform::LogCapture quiet; // the hub has no catalogue to look a variation up in
        engine.LoadSceneNow("Hub");
    }
    engine.LoadSceneNow("Sheet");
    if (SettingsManager::Instance() == nullptr || sheet.canvas == nullptr) {
        return Fail("the controls sheet did not start");
    }
    sheet.PutIntoStates();
    engine.Tick(kFrameSeconds);

    const float scale = sheet.canvas->Layout().scaleFactor;
    int finger = 1;
    for (const auto& pressed : sheet.pressed) {
        if (const platform::RectTransform* rect = pressed.Get()) {
            engine.GetInput().QueueTouch(finger++, platform::TouchPhase::Began,
                                         rect->CanvasBounds().Centre() * scale);
        }
    }
    for (int frame = 0; frame < kSettleFrames; ++frame) {
        engine.Tick(kFrameSeconds);
    }

    platform::ImageResult made = platform::Image::Create(screen.width, screen.height);
    if (!made.image) {
        return Fail(made.error);
    }
    platform::FrameRenderer renderer;
    renderer.RenderFrame(engine, *made.image);
    if (const platform::ImageIoStatus written = made.image->WritePng(options.out); !written.Ok()) {
        return Fail(written.error);
    }
    std::fprintf(stderr, "tamboro snapshot: wrote %s (%d x %d)\n", options.out.c_str(),
                 screen.width, screen.height);
    return 0;
}

} // namespace

void AddControlsSnapshot(CLI::App& snapshot, int& exitCode) {
    auto options = std::make_shared<ControlsOptions>();
    CLI::App* command = snapshot.add_subcommand(
        "controls", "A sheet of every control in each of its states (or --sheet art)");
    command->add_option("--sheet", options->sheet, "controls (default) or art")
        ->check(CLI::IsMember({"controls", "art"}));
    command->add_option("--size", options->size, "Screen size WIDTHxHEIGHT (default 1080x1920)");
    command->add_option("--out", options->out, "Output PNG file")->required();
    command->callback([options, &exitCode] { exitCode = RunControls(*options); });
}

} // namespace tamboro::desktop
