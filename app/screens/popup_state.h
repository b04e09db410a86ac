#pragma once

#include "platform/component.h"
#include "platform/graphics.h"
#include "platform/tween.h"

#include <cstdint>
#include <functional>
#include <glm/vec3.hpp>

namespace tamboro {

class CustomButton;

/// How a popup enters and leaves the screen.
enum class PopupAnimationType : std::int32_t {
    Bottom = 0, ///< from one panel height below its resting place
    Right = 1,  ///< from one panel width to the right
    Left = 2,   ///< from one panel width to the left
    Top = 3,    ///< from one panel height above
    None = 4,   ///< from the origin
    Fade = 5,   ///< in place, its opacity group fading in and out
};

/// One popup of the popup menu: a state of the menu's state machine, so at most one popup
/// is open at a time. Opening a popup while another one is open first plays the other's
/// whole closing animation. The panel slides in from `endPosition` (or fades in) each time
/// the machine makes this popup current, and slides back out (or fades out) when dismissed.
/// @code
///   settingsState.ShowPopup(&settingsButton); // help, if open, closes first
///   settingsState.DismissPopup();             // the close control
/// @endcode
class PopupState : public platform::State {
public:
    static constexpr float SLIDE_SECONDS = 0.3f;
    static constexpr float FADE_SECONDS = 0.15f;

    // Authored.
    platform::Ref<platform::SceneObject> popup;        ///< the panel that moves
    platform::Ref<platform::OpacityGroup> canvasGroup; ///< fades for Fade
    bool isDoubleClickDismissable = false;
    PopupAnimationType animationType = PopupAnimationType::Bottom;

    // Taken when the popup object is created.
    glm::vec3 startPosition{0.0f};
    glm::vec3 endPosition{0.0f};

    /// Runs once after the current closing animation has ended.
    std::function<void()> completionHandler;
    /// The button that opened the popup; reset when the popup starts closing.
    platform::Ref<CustomButton> customButton;

    /// Opens this popup from `button` (may be null), after the open one has closed.
    void ShowPopup(CustomButton* button);
    /// Closes this popup; `completion` runs once it has closed.
    void DismissPopup(std::function<void()> completion);
    void DismissPopup() { DismissPopup({}); }

    /// The off-screen place the panel enters from and leaves to.
    glm::vec3 EndPosition() const;
    /// True while the closing tween runs.
    bool IsClosing() const { return closing.IsRunning(); }

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void ClosingEnded();
    void ResetOpener();

    platform::TweenHandle closing;
};

} // namespace tamboro
