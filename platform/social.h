#pragma once

// Our own social-platform client. There is no network behind it: it writes what it is
// told to the log and reports itself initialised on the frame after `Init`, so the app's
// start-up runs the same path as against a real service.

#include "platform/engine.h"

#include <functional>

namespace tamboro::platform {

/// The social-platform client, a component of the first scene.
/// @code
///   SocialPlatform& social = registryObject.AddComponent<SocialPlatform>();
///   social.Init([&] { if (social.IsInitialized()) social.ActivateApp(); },
///               [&](bool isGameShown) { engine.SetTimeScale(isGameShown ? 1.0 : 0.0); });
/// @endcode
class SocialPlatform : public Component {
public:
    struct Options {
        /// Makes initialisation fail: the completion still arrives, and IsInitialized()
        /// stays false (for tests of the failure path).
        bool failInitialisation = false;
    };

    SocialPlatform() = default;
    explicit SocialPlatform(Options options) : options_(options) {}

    bool IsInitialized() const { return initialized_; }
    /// Whether an Init has been asked for and has not completed yet.
    bool IsInitializing() const { return initializing_; }

    /// Starts initialisation. On the next frame the client reports itself initialised
    /// (or fails, with the option set) and calls `onInitComplete`. `onGameShownChanged`
    /// is kept and called whenever the platform covers (false) or uncovers (true) the app.
    /// A second Init while one runs or after success is logged and ignored.
    void Init(std::function<void()> onInitComplete,
              std::function<void(bool isGameShown)> onGameShownChanged);

    /// Reports an app activation. Ignored, with a warning, before initialisation.
    void ActivateApp();
    /// Number of activations reported so far.
    int ActivationCount() const { return activationCount_; }

    /// The platform covers or uncovers the app (an overlay of its own): passes
    /// `isGameShown` to the callback handed to Init.
    void SetGameShown(bool isGameShown);

private:
    Routine CompleteInit(std::function<void()> onInitComplete);

    Options options_;
    std::function<void(bool)> onGameShownChanged_;
    bool initialized_ = false;
    bool initializing_ = false;
    int activationCount_ = 0;
};

} // namespace tamboro::platform
