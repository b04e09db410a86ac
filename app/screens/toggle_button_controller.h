#pragma once

#include "app/ui/tamboro_colours.h"
#include "platform/component.h"
#include "platform/graphics.h"
#include "platform/tween.h"

#include <functional>
#include <string>

namespace tamboro {

/// One on/off row of the settings panel: a caption and a switch whose state machine shows
/// the "on" look (state 0) or the "off" look (state 1).
/// @code
///   toggle.SetupToggle("Click", settings.IsMetroClickEnabled(), [this] { UpdateMetroClickToggle();
///   }); switchButton.onClick = [&toggle] { toggle.ToggleButtonPressed(); };
/// @endcode
class ToggleButtonController : public platform::Component {
public:
    // Authored.
    platform::Ref<platform::Label> label;
    platform::Ref<platform::StateMachine> stateMachine;
    TamboroColours colours;

    bool isOn = false;
    std::function<void()> completion;

    /// Sets caption, state and handler; notifies nobody.
    void SetupToggle(std::string labelText, bool on, std::function<void()> pressedHandler);
    /// Flips the toggle and notifies the handler.
    void ToggleButtonPressed();

private:
    void UpdateState();
};

} // namespace tamboro
