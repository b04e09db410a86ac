#pragma once

// The push button of the canvases, with its colour transitions.

#include "platform/engine.h"
#include "platform/pointer.h"

#include <functional>
#include <glm/vec4.hpp>
#include <vector>

namespace tamboro::platform {

/// Tints of a button's graphic per state, a multiplier applied to all of them and the
/// time a change of state takes to fade in.
struct ColourBlock {
    glm::vec4 normal{1.0f, 1.0f, 1.0f, 1.0f};
    glm::vec4 highlighted{0.96f, 0.96f, 0.96f, 1.0f};
    glm::vec4 pressed{0.78f, 0.78f, 0.78f, 1.0f};
    glm::vec4 selected{0.96f, 0.96f, 0.96f, 1.0f};
    glm::vec4 disabled{0.78f, 0.78f, 0.78f, 0.5f};
    float colourMultiplier = 1.0f;
    /// Seconds of real time; 0 changes at once.
    float fadeDuration = 0.1f;

    bool operator==(const ColourBlock&) const = default;
};

/// The states a button shows, in the order they win: disabled over pressed over
/// highlighted over selected over normal.
enum class ButtonState { Normal, Highlighted, Pressed, Selected, Disabled };

/// A push button. A release over the button that took the press clicks it; the click
/// reaches `onClick` only while the button is interactable (its own flag and the opacity
/// groups above) and active. When `targetGraphic` is set, the first Graphic on it shows
/// the colour of the button's state as its transition tint: disabled when not
/// interactable, pressed while a finger that pressed it is over it, highlighted while a
/// finger is over it, selected while it took the last press, else normal.
/// @code
///   button.onClick = [this] { SettingsPressed(); };
///   button.targetGraphic = background.Self();
///   button.SetInteractable(false); // Click() now does nothing; the graphic greys out
/// @endcode
class Button : public Component, public PointerHandler {
public:
    std::function<void()> onClick;
    ColourBlock colours;
    Ref<SceneObject> targetGraphic;

    /// The button's own flag.
    bool Interactable() const { return interactable_; }
    void SetInteractable(bool interactable);
    /// Its own flag and every opacity group above allow interaction.
    bool IsInteractable() const;

    /// Adds a listener that every click runs after `onClick`, in the order added: for
    /// components beside the button that must not take `onClick` over.
    void AddClickListener(std::function<void()> listener);

    /// Delivers a click (from pointer input or a test). Returns whether a handler ran.
    bool Click();

    ButtonState State() const;
    /// The colour of the current state, multiplied by the block's multiplier.
    glm::vec4 CurrentColour() const;
    /// Shows the current state's colour at once, without a fade.
    void SnapColour();

    PointerEventSet HandledPointerEvents() const override { return PointerEventSet::Press(); }
    bool AcceptsPointer() const override { return IsInteractable(); }
    void OnPointerDown(const PointerEventData& data) override;
    void OnPointerUp(const PointerEventData& data) override;
    void OnPointerClick(const PointerEventData& data) override;
    void OnPointerEnter(const PointerEventData& data) override;
    void OnPointerExit(const PointerEventData& data) override;

protected:
    void OnEnable() override;
    void Update() override;

private:
    // Starts the fade to the current state's colour when the state changed.
    void FollowState(bool instant);
    void ApplyTint(const glm::vec4& tint) const;

    bool interactable_ = true;
    std::vector<std::function<void()>> clickListeners_;
    ButtonState shown_ = ButtonState::Normal;
    glm::vec4 shownColour_{1.0f};
    // The running fade of the transition tint, in real seconds.
    glm::vec4 fadeFrom_{1.0f};
    float fadeElapsed_ = 0.0f;
    bool fading_ = false;
};

} // namespace tamboro::platform
