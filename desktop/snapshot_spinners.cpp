// `tamboro snapshot spinners`: the spinner window as the main screen shows it (the four
// pattern spinners, optionally mid-spin, an open range panel or the tempo spinner), drawn
// through the scene renderer into a PNG file on the headless engine.
#include "app/profile/settings_manager.h"
#include "app/scenes/notation_snapshot_scene.h"
#include "app/scenes/notation_templates.h"
#include "app/scenes/spinner_scene.h"
#include "app/shell/game_window.h"
#include "app/spinners/spinner_scene_activator.h"
#include "app/ui/tamboro_colours.h"
#include "desktop/command_support.h"
#include "desktop/commands.h"
#include "platform/engine.h"
#include "platform/prefs.h"
#include "platform/render/image.h"
#include "platform/render/scene_renderer.h"
#include "platform/ui.h"

#include <cmath>
#include <cstdio>
#include <memory>
#include <string>

namespace tamboro::desktop {
namespace {

constexpr double kFrameSeconds = 1.0 / 60.0;

// The values here are what the command uses for options the user leaves out, so they have to agree
// with the defaults named in the help texts below.
struct SpinnersOptions {
    std::string variation = "RFV01";
    std::string pickers = "0,0,0,0";
    std::string size = "1080x1920";
    // Negative stands for no spin at all. Zero is a real request: spin it is pressed and the
    // picture is taken after a single further tick.
    double spinSeconds = -1.0;
    // Zero means no range panel; 1..4 are the user's spinner numbers, not indexes.
    int range = 0;
    bool tempo = false;
    std::string out;
};

// Returns the failing exit code, so a caller can report and leave in one statement.
int Fail(const std::string& message) {
    std::fprintf(stderr, "tamboro snapshot: %s\n", message.c_str());
    return 1;
}

platform::Engine::Options StageOptions(platform::ScreenSize screen) {
    platform::Engine::Options options;
    options.screen = screen;
    // A private in-memory store: snapshots never touch the user's saved settings.
    options.preferences = std::make_unique<platform::MemoryPreferenceStore>();
    return options;
}

// Checks the text options, the catalogue and the variation before it builds an engine, so bad
// input ends with one plain message. After that the order matters: hub scene, chosen variation and
// pickers, spinner scene, panels, spin, then the drawing. The result is the process exit code.
int RunSpinners(const SpinnersOptions& options, const SharedOptions& shared) {
    const InfoLinesMuted muted;
    platform::ScreenSize screen;
    if (!ParseSize(options.size, screen)) {
        return Fail("--size wants WIDTHxHEIGHT like 405x720, got \"" + options.size + "\"");
    }
    const std::optional<PickerSettings> pickers = ParsePickers(options.pickers);
    if (!pickers) {
        return Fail("--pickers wants four integers like 0,1,0,1, got \"" + options.pickers + "\"");
    }
    // Zero has to pass because it is the default for no panel.
    if (options.range < 0 || options.range > 4) {
        return Fail("--range wants a spinner 1..4, got " + std::to_string(options.range));
    }
    const CatalogueLoadResult catalogue = LoadSharedCatalogue(shared);
    if (!catalogue.Ok()) {
        PrintFaults(catalogue);
        return 1;
    }
    // A reference into the catalogue, which the hub's builder and the AppContext below also use.
    // The catalogue is declared before the engine and so is destroyed after it; keep that order.
    const SettingsData& settings = *catalogue.settings;
    {
        const platform::LogCapture quiet; // the lookup's own error line is replaced by ours
        if (settings.VariationForSku(options.variation) == nullptr) {
            return Fail("unknown variation \"" + options.variation + "\"");
        }
    }

    platform::Engine engine(StageOptions(screen));
    RegisterNotationTemplates(engine);
    engine.RegisterScene(
        "SnapshotHub", [&settings](platform::Scene& scene) { BuildSnapshotHub(scene, settings); });
    RegisterSpinnerScene(engine, AppContext{&settings, nullptr});
    {
        const platform::LogCapture quiet; // the default variation may not be in the catalogue
        engine.LoadSceneNow("SnapshotHub");
    }
    // The singleton exists only if loading the hub scene brought it up, so it is tested before the
    // choices are stored in it.
    SettingsManager* hub = SettingsManager::Instance();
    if (hub == nullptr) {
        return Fail("the settings hub did not start");
    }
    // The choices go into the hub before the spinner scene loads and before SetupSpinners, so both
    // run with the requested variation and pickers already in place.
    hub->UpdateCurrentVariation(options.variation);
    hub->UpdateSpinnerIndexes(*pickers);
    engine.LoadSceneNow(GameWindowNames::SceneName(GameWindow::SpinnerScene));
    SpinnerSceneActivator* spinners = SpinnerSceneActivator::Instance();
    // The camera is dereferenced for the drawing at the end, so a window without one is refused
    // here.
    if (spinners == nullptr || spinners->RootCamera() == nullptr) {
        return Fail("the spinner window did not start");
    }
    spinners->Show(false);
    spinners->SetupSpinners();
    engine.Tick(kFrameSeconds);
    if (options.range > 0) {
        // Spinner numbers become zero-based indexes: --range 3 works on index 2 in both calls.
        spinners->ShowIndividualSpinner(options.range - 1, false);
        spinners->ShowSettingsForSpinner(options.range - 1, true);
    }
    if (options.tempo) {
        spinners->ShowBpmSpinner(true);
    }
    if (options.spinSeconds >= 0.0) {
        spinners->SpinIt();
        // Rounding matters because the quotient may land just below a whole number, and a plain
        // cast would then lose a frame. For example, 0.5 s gives 30 ticks, and the 60 s limit of
        // --spin gives 3600.
        const auto frames = static_cast<int>(std::lround(options.spinSeconds / kFrameSeconds));
        for (int frame = 0; frame < frames; ++frame) {
            engine.Tick(kFrameSeconds);
        }
    }
    // Runs in every case, so a panel or tempo spinner opened above gets a frame even when nothing
    // spins.
    engine.Tick(kFrameSeconds);

    platform::ImageResult made = platform::Image::Create(screen.width, screen.height);
    if (!made.image) {
        return Fail(made.error);
    }
    platform::SceneRenderer renderer;
    // The window is drawn over this palette colour, which fills whatever the spinners leave
    // uncovered.
    renderer.clearColour = LoadTamboroColours(ShippedPalettePath()).lightYellow;
    renderer.Render(engine, *spinners->RootCamera(), *made.image);
    if (const platform::ImageIoStatus written = made.image->WritePng(options.out); !written.Ok()) {
        return Fail(written.error);
    }
    std::fprintf(stderr, "tamboro snapshot: wrote %s (%d x %d)\n", options.out.c_str(),
                 screen.width, screen.height);
    return 0;
}

} // namespace

// The callback runs when the command line is parsed, after this function has returned. It
// therefore holds its own shared pointer to the options, while shared and exitCode are captured by
// reference and must outlive the parse.
void AddSpinnersSnapshot(CLI::App& snapshot, const SharedOptions& shared, int& exitCode) {
    auto options = std::make_shared<SpinnersOptions>();
    CLI::App* command = snapshot.add_subcommand(
        "spinners", "The spinner window as the main screen shows it, over the screen colour");
    command->add_option("--variation", options->variation, "Variation SKU (default RFV01)");
    command->add_option("--pickers", options->pickers, "Four picker indexes, e.g. 0,1,0,1");
    command->add_option("--size", options->size, "Screen size WIDTHxHEIGHT (default 1080x1920)");
    // The lower bound of 0 keeps the negative no-spin value out of the user's reach.
    command
        ->add_option("--spin", options->spinSeconds,
                     "Press spin it and draw this many seconds later")
        ->transform(NumberIn(0.0, 60.0));
    // Zero is refused here, so it can only mean that the option was left out.
    command->add_option("--range", options->range, "Open the range panel of spinner 1..4")
        ->transform(IntegerIn(1, 4));
    command->add_flag("--tempo", options->tempo, "Show the tempo spinner");
    command->add_option("--out", options->out, "Output PNG file")->required();
    command->callback([options, &shared, &exitCode] { exitCode = RunSpinners(*options, shared); });
}

} // namespace tamboro::desktop
