/*
 * Builds one scene of sound, settings, service, colour and activation components and wires them to
 * each other. Registration loads the tutorial steps and hands the engine a builder. Each build
 * then creates the sound player with its listener, the settings hub, the services, the colours and
 * the activator, in that order. A link to a component made later is filled in once that component
 * exists, so the player and listener get their settings reference only after the hub is added.
 * With no audio system the build still runs through, leaving the player's sequencers and clock
 * null.
 */
#include "app/scenes/global_logic_scene.h"

#include "app/audio/sound_player.h"
#include "app/listen/play_along_listener.h"
#include "app/profile/server_controller.h"
#include "app/profile/settings_manager.h"
#include "app/services/analytics_controller.h"
#include "app/services/services_init.h"
#include "app/shell/game_window.h"
#include "app/shell/global_logic_activator.h"
#include "app/tutorial/ftue_manager.h"
#include "app/ui/colour_controller.h"
#include "platform/sequencer.h"

#include <vector>

namespace tamboro {
namespace {

// A null audio system and an unknown name end alike: the error is logged and null is returned, so
// the build goes on and users of the pointer must allow for null.
platform::StepSequencer* FindSequencer(platform::AudioSystem* audio, std::string_view name) {
    platform::StepSequencer* sequencer = audio != nullptr ? audio->Sequencer(name) : nullptr;
    if (sequencer == nullptr) {
        platform::Log::Error("The kit map has no sequencer named \"" + std::string(name) + "\"");
    }
    return sequencer;
}

void BuildGlobalLogic(platform::Scene& scene, const AppContext& context,
                      const std::vector<FTUEData>& tutorialSteps) {
    platform::SceneObject& root = scene.CreateRoot("GlobalLogic");

    platform::SceneObject& playerObject = root.CreateChild("SoundPlayer");
    auto& soundPlayer = playerObject.AddComponent<SoundPlayer>();
    soundPlayer.drumSequencer = FindSequencer(context.audio, "drums");
    soundPlayer.quarterSequencer = FindSequencer(context.audio, "quarter");
    soundPlayer.eighthSequencer = FindSequencer(context.audio, "eighth");
    soundPlayer.sixteenthSequencer = FindSequencer(context.audio, "sixteenth");
    // The clock is borrowed from the audio system, which must therefore outlive the player.
    soundPlayer.tempoClock = context.audio != nullptr ? &context.audio->Clock() : nullptr;
    soundPlayer.practiceLog = context.practiceLog;
    // Beside the sound player, after it: each frame judges against the bar it has planned.
    auto& listener = playerObject.AddComponent<PlayAlongListener>();
    listener.soundPlayer = &soundPlayer;
    // Holds the listener by reference, so it must not be called once that component is gone. Only
    // judged bars get a figure: if bar 4 was judged last, bar 4 is answered and bar 5 gets
    // nullopt.
    soundPlayer.barOnTimePercent = [&listener](std::int64_t bar) -> std::optional<double> {
        const StrokeJudge* judge = listener.Judge();
        const std::optional<std::int64_t> last = listener.LastJudgedBar();
        if (judge == nullptr || !listener.Listening() || !last || *last < bar) {
            return std::nullopt;
        }
        return judge->BarSummary(bar).onTimePercent;
    };
    soundPlayer.sessionAccuracy = [&listener]() -> std::optional<SoundPlayer::SessionAccuracy> {
        // Unlike the bar callback, this does not ask whether the listener is listening. No strokes
        // gives nullopt, so an empty session cannot pass for a score of 0 percent.
        const JudgeSummary summary = listener.SessionSummary();
        if (summary.strokes == 0) {
            return std::nullopt;
        }
        return SoundPlayer::SessionAccuracy{summary.onTimePercent,
                                            static_cast<std::int32_t>(summary.strokes)};
    };

    platform::SceneObject& settingsObject = root.CreateChild("SettingsManager");
    auto& server = settingsObject.AddComponent<ServerController>();
    auto& hub = settingsObject.AddComponent<SettingsManager>();
    hub.settings = context.catalogue;
    hub.serverController = server.SelfRef<ServerController>();
    hub.soundPlayer = soundPlayer.SelfRef<SoundPlayer>();
    listener.settings = hub.SelfRef<SettingsManager>();
    soundPlayer.settings = hub.SelfRef<SettingsManager>();
    auto& steps = settingsObject.AddComponent<FTUEManager>();
    steps.ftueSteps = tutorialSteps;
    hub.ftueManager = steps.SelfRef<FTUEManager>();

    // The services start with the app; the usage-event collector lives as long as the run.
    platform::SceneObject& servicesObject = root.CreateChild("Services");
    servicesObject.AddComponent<ServicesInit>();
    servicesObject.AddComponent<AnalyticsController>();

    auto& colours = root.CreateChild("ColourController").AddComponent<ColourController>();
    // Loaded again on each build, unlike the tutorial steps.
    colours.tamboroColours = LoadTamboroColours(ShippedPalettePath());
    hub.colourController = colours.SelfRef<ColourController>();

    auto& activator = root.AddComponent<GlobalLogicActivator>();
    activator.soundPlayer = &soundPlayer;
    activator.listener = &listener;
    hub.globalLogic = activator.SelfRef<GlobalLogicActivator>();
}

} // namespace

void RegisterGlobalLogicScene(platform::Engine& engine, const AppContext& context) {
    // Read once: every build of the window hands out the same authored steps.
    const std::vector<FTUEData> tutorialSteps = LoadFtueSteps(FtueStepsPath());
    // The builder keeps its own copies because it runs after this function's arguments may be
    // gone. The copied context still points to the same audio system.
    engine.RegisterScene(GameWindowNames::Mapping.at(GameWindow::GlobalLogic),
                         [context, tutorialSteps](platform::Scene& scene) {
                             BuildGlobalLogic(scene, context, tutorialSteps);
                         });
}

} // namespace tamboro
