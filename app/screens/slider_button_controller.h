#pragma once

#include "app/ui/tamboro_colours.h"
#include "platform/component.h"
#include "platform/graphics.h"
#include "platform/tween.h"

#include <functional>
#include <vector>

namespace tamboro {

/// A selector of a few positions (the metronome subdivision): the chosen position's state
/// is current and its label yellow, the others' labels black.
/// @code
///   selector.Setup(settings.GetMetroStyle(), [this](int style) { UpdateMetroStyle(style); });
///   positionButton.onClick = [&selector] { selector.ButtonSelected(2); };
/// @endcode
class SliderButtonController : public platform::Component {
public:
    // Authored.
    platform::Ref<platform::StateMachine> stateMachine; ///< one child state per position
    std::vector<platform::Ref<platform::Label>> labels; ///< one per position
    TamboroColours colours;

    std::function<void(int)> completion;

    /// Selects `index` (notifying the handler kept so far), then keeps `pressedHandler`.
    void Setup(int index, std::function<void(int)> pressedHandler);
    /// Moves the selector to `index` and notifies the handler.
    void ButtonSelected(int index);

private:
    void SetLabelColours(int index);
};

} // namespace tamboro
