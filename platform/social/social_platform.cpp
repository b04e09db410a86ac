/*
 * Runs the client through one initialisation and then reports activations and shown or hidden
 * changes to the log. `Init` keeps the shown callback and starts `CompleteInit`, which settles the
 * state flags a frame later; `ActivateApp` counts only once they say initialised.
 */
#include "platform/social.h"

namespace tamboro::platform {

void SocialPlatform::Init(std::function<void()> onInitComplete,
                          std::function<void(bool isGameShown)> onGameShownChanged) {
    if (initializing_ || initialized_) {
        Log::Warning("[SOCIAL] Init asked for again; ignored (already " +
                     std::string(initialized_ ? "initialised" : "initialising") + ")");
        return;
    }
    Log::Info("[SOCIAL] Init");
    initializing_ = true;
    // Stored before the frame wait, so `SetGameShown` reaches the callback even while
    // initialisation is still running.
    onGameShownChanged_ = std::move(onGameShownChanged);
    StartRoutine(CompleteInit(std::move(onInitComplete)));
}

Routine SocialPlatform::CompleteInit(std::function<void()> onInitComplete) {
    co_await NextFrame{};
    // Both flags settle before the completion runs, so it can read the outcome. After a failure
    // both are false, and `Init` may be called again.
    initializing_ = false;
    initialized_ = !options_.failInitialisation;
    Log::Info(initialized_ ? "[SOCIAL] Initialised" : "[SOCIAL] Initialisation failed");
    if (onInitComplete) {
        onInitComplete();
    }
}

void SocialPlatform::ActivateApp() {
    if (!initialized_) {
        Log::Warning("[SOCIAL] App activation ignored: the client is not initialised");
        return;
    }
    ++activationCount_;
    Log::Info("[SOCIAL] App activation reported");
}

void SocialPlatform::SetGameShown(bool isGameShown) {
    Log::Info(isGameShown ? "[SOCIAL] Game shown" : "[SOCIAL] Game hidden");
    if (onGameShownChanged_) {
        // Copy: the callback may call Init's owner, which may replace it.
        const auto callback = onGameShownChanged_;
        callback(isGameShown);
    }
}

} // namespace tamboro::platform
