#pragma once

#include "platform/component.h"

#include <string>

namespace tamboro::platform {
class Camera;
} // namespace tamboro::platform

namespace tamboro {

/// The contract through which the window registry initialises, shows and hides a window.
/// Activators are components on the top-level objects of a window's scene; the registry
/// takes the first one of each top-level object.
class ISceneActivationBehaviour : public platform::Component {
public:
    /// The activator's scene-object name (the registry writes it into its log lines).
    virtual const std::string& name() const = 0;
    /// The window's camera, or nothing.
    virtual platform::Camera* RootCamera() const = 0;
    /// One-time set-up after a load request has registered its windows.
    virtual void Initialize() = 0;
    virtual void Show(bool animated) = 0;
    virtual void Hide() = 0;
    virtual void SetButtonsEnabled(bool isEnabled) = 0;
};

} // namespace tamboro
