#pragma once

#include "platform/component.h"

#include <string>

namespace tamboro {

namespace platform {
class Button;
}

/// Sends the fixed usage event `analyticName`, without parameters, each time the button of
/// its scene object is clicked. Set `analyticName` before the object awakes.
class AnalyticEvent : public platform::Component {
public:
    std::string analyticName; ///< authored

    /// Logs the event named `analyticName` (also when that name is empty).
    void SendEvent() const;

protected:
    void Awake() override;

private:
    platform::Button* button = nullptr;
};

} // namespace tamboro
