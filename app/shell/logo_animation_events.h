#pragma once

#include "platform/component.h"

namespace tamboro {

/// Sits on the logo's object and receives the end event of its animation.
class LogoAnimationEvents : public platform::Component {
public:
    /// Starts the navigation routine of the loading window (LoadingMenuActivator::Instance).
    void LogoAnimationOver();
};

} // namespace tamboro
