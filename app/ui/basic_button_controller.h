#pragma once

#include "app/ui/custom_button.h"
#include "platform/component.h"
#include "platform/graphics.h"

#include <functional>
#include <string>
#include <vector>

namespace tamboro {

/// A CustomButton with a caption and a callback, for buttons made from code. Bind
/// ButtonHandler to the platform button's click.
/// @code
///   controller.AddButtonAction([this] { Close(); });
///   platformButton.onClick = [&controller] { controller.ButtonHandler(); };
/// @endcode
class BasicButtonController : public platform::Component {
public:
    platform::Ref<CustomButton> button;
    platform::Ref<platform::Label> buttonLabel;
    std::function<void()> buttonAction;

    /// Runs buttonAction when one is set.
    void ButtonHandler();
    void AddButtonAction(std::function<void()> action) { buttonAction = std::move(action); }
    void UpdateLabel(std::string labelText);
    void UpdateDragEvents(const std::vector<platform::Ref<platform::SceneObject>>& objects,
                          const std::vector<std::string>& targetTypes);
};

} // namespace tamboro
