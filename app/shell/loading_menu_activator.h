#pragma once

#include "app/shell/game_window.h"
#include "app/shell/scene_activation_behaviour.h"
#include "app/shell/start_up_calls.h"
#include "platform/component.h"
#include "platform/ui.h"

#include <array>
#include <string_view>

namespace tamboro {

/// The loading window's activator: it shows the logo while the five main windows load,
/// and takes the app to the main screen once the logo animation has ended.
///
/// Start-up, after the registry has loaded this window:
///   1. `Initialize` waits for the end of the frame (so the logo is on screen first), then
///      asks the registry for SCENES_TO_LOAD in one request.
///   2. That request's callback sets "Pulse" on `logoAnimator`; the end of that animation
///      calls `LoadingAnimationComplete` (through LogoAnimationEvents).
///   3. The navigation shows SHOWN_AFTER_LOGO without animation, sets up the spinners,
///      warms up playback, waits TUTORIAL_DELAY seconds and, while the tutorial is not
///      complete, shows its first step and logs the tutorial-begin event.
/// Nothing hides the loading window afterwards.
/// @code
///   auto& loading = root.AddComponent<LoadingMenuActivator>();
///   loading.logoAnimator = logoAnimator.SelfRef<platform::Animator>();
/// @endcode
class LoadingMenuActivator : public SceneActivationBehaviour<LoadingMenuActivator> {
public:
    /// The windows loaded behind the logo, in load order.
    static constexpr std::array<GameWindow, 5> SCENES_TO_LOAD = {
        GameWindow::GlobalLogic, GameWindow::MainScene, GameWindow::SpinnerScene,
        GameWindow::TamboroScene, GameWindow::PopupMenu};
    /// The windows shown once the logo animation has ended, in show order. The play-along
    /// window stays hidden until the player opens it.
    static constexpr std::array<GameWindow, 4> SHOWN_AFTER_LOGO = {
        GameWindow::GlobalLogic, GameWindow::MainScene, GameWindow::SpinnerScene,
        GameWindow::PopupMenu};
    /// Animator trigger set on the logo when the windows have loaded.
    static constexpr std::string_view PULSE_TRIGGER = "Pulse";
    /// Seconds between showing the main windows and the first tutorial step.
    static constexpr double TUTORIAL_DELAY = 0.2;

    /// The logo's animator (authored).
    platform::Ref<platform::Animator> logoAnimator;
    /// Calls into the spinner and main windows (authored).
    StartUpCalls calls;

    /// Starts the load of the five main windows; collects no buttons.
    void Initialize() override;
    /// Starts the navigation to the main screen (the logo animation's end event).
    void LoadingAnimationComplete();

protected:
    /// Switches running in the background off, so the app pauses while it is not in front.
    void Start() override;

private:
    platform::Routine LoadMainWindows();
    void MainWindowsLoaded();
    platform::Routine NavigateToMainScreen();
    void StartTutorialIfNotComplete();
};

} // namespace tamboro
