/*
 * Takes the app from the loading window to its main windows in steps that each start the next: a
 * frame's wait, one load request, the logo animation, then the navigation. The registry and the
 * other windows are looked up when a step needs them, and a missing one is logged. Without a
 * registry at the load step the sequence stops; later gaps skip only their own part.
 */
#include "app/shell/loading_menu_activator.h"

#include "app/profile/settings_manager.h"
#include "app/shell/global_logic_activator.h"
#include "app/shell/interface_controller.h"
#include "platform/analytics.h"
#include "platform/log.h"

namespace tamboro {

void LoadingMenuActivator::Start() {
    GetEngine().SetRunInBackground(false);
}

void LoadingMenuActivator::Initialize() {
    StartRoutine(LoadMainWindows());
}

platform::Routine LoadingMenuActivator::LoadMainWindows() {
    // Let the registry finish its pass over this window (hide, then show it) first, so the
    // logo is on screen before anything else loads.
    co_await platform::WaitEndOfFrame{};
    InterfaceController* registry = InterfaceController::Instance();
    if (registry == nullptr) {
        platform::Log::Error("The loading window found no window registry; the main windows "
                             "are not loaded");
        co_return;
    }
    // The load spans many frames, so the callback checks that this window still exists before
    // using it.
    const platform::Ref<LoadingMenuActivator> self = SelfRef<LoadingMenuActivator>();
    registry->Load({SCENES_TO_LOAD.begin(), SCENES_TO_LOAD.end()}, [self] {
        if (LoadingMenuActivator* loading = self.Get()) {
            loading->MainWindowsLoaded();
        }
    });
}

void LoadingMenuActivator::MainWindowsLoaded() {
    platform::Animator* logo = logoAnimator.Get();
    if (logo == nullptr) {
        platform::Log::Error("The loading window has no logo animator; going to the main "
                             "screen without the logo animation");
        // With no animator there is no animation end to trigger the navigation, so it is started
        // directly.
        LoadingAnimationComplete();
        return;
    }
    logo->SetTrigger(PULSE_TRIGGER);
}

void LoadingMenuActivator::LoadingAnimationComplete() {
    StartRoutine(NavigateToMainScreen());
}

platform::Routine LoadingMenuActivator::NavigateToMainScreen() {
    if (InterfaceController* registry = InterfaceController::Instance()) {
        for (const GameWindow window : SHOWN_AFTER_LOGO) {
            registry->Show(window, false);
        }
    } else {
        // Navigation carries on after this error: spinner set-up, audio and the tutorial check do
        // not depend on the registry here.
        platform::Log::Error("The loading window found no window registry; the main windows "
                             "are not shown");
    }
    if (calls.setupSpinners) {
        calls.setupSpinners();
    }
    if (GlobalLogicActivator* globalLogic = GlobalLogicActivator::Instance()) {
        globalLogic->PreloadAudio();
    } else {
        platform::Log::Error("No global-logic window: playback is not warmed up");
    }
    // The delay counts from the end of the set-up above, and the tutorial state is read only after
    // it.
    co_await platform::WaitSeconds{TUTORIAL_DELAY};
    StartTutorialIfNotComplete();
}

void LoadingMenuActivator::StartTutorialIfNotComplete() {
    const SettingsManager* hub = SettingsManager::Instance();
    if (hub == nullptr) {
        platform::Log::Error("No settings hub: the tutorial is not started");
        return;
    }
    // A completed tutorial skips both the first step and the begin event.
    if (hub->IsFtueComplete()) {
        return;
    }
    if (calls.startFtueSequence) {
        calls.startFtueSequence();
    }
    // Logged even when no start call is set, as the event depends only on the tutorial being
    // incomplete.
    platform::analytics::LogEvent(platform::analytics::kEventTutorialBegin);
}

} // namespace tamboro
