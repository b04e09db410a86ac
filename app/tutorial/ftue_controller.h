#pragma once

#include "app/tutorial/ftue_data.h"
#include "platform/engine.h"

#include <array>
#include <cstdint>
#include <functional>
#include <glm/vec2.hpp>
#include <vector>

namespace tamboro::platform {
class OpacityGroup;
} // namespace tamboro::platform

namespace tamboro {

class CustomButton;
class FTUEHintController;

/// Where a hint card stands for one step type: its layout rectangle's anchor, pivot and
/// position, in the layout of the main window's controls (so the card keeps to the element
/// of its step at every screen size).
struct FtueCardPlace {
    glm::vec2 anchor{0.5f, 0.5f};
    glm::vec2 pivot{0.5f, 0.5f};
    glm::vec2 position{0.0f, 0.0f};
};

/// The tutorial's presenter on the main window. Each step it replaces the hint card,
/// places the new one by the step's type, shows the masks of that type, draws attention
/// to the element (a pop of its button, or a reset of the spinners) and fades the card in
/// after REVEAL_DELAY.
///
/// Per step type: masks, attention, pointers
///   SpinIt    spinItMask      pop of spinItButton             bottomLeft
///   Spinners  spinnerMasks    spinners reset after 0.5 s      the four top pointers
///   Locks     padlockMasks    pop of every padlock icon       the four top pointers
///   HearIt    hearItMask      pop of hearItButton             bottomMiddleLeft
///   Tamboro   tamboroMask     pop of tamboroButton            bottomTamboro
///   None      none            none                            none
class FTUEController : public platform::Component {
public:
    /// The delay before a button pops.
    static constexpr float animationDelay = 0.5f;
    /// Seconds from a step being shown to its card fading in.
    static constexpr float REVEAL_DELAY = 0.2f;
    /// Seconds from the spinners step being shown to the spinners' reset.
    static constexpr float SPINNER_RESET_DELAY = 0.5f;

    // Authored references.
    platform::Template<FTUEHintController> hintTemplate;
    platform::Ref<platform::SceneObject> hintParent;
    platform::Ref<platform::SceneObject> spinItMask;
    platform::Ref<CustomButton> spinItButton;
    platform::Ref<platform::SceneObject> hearItMask;
    platform::Ref<CustomButton> hearItButton;
    platform::Ref<platform::SceneObject> tamboroMask;
    platform::Ref<CustomButton> tamboroButton;
    std::vector<platform::Ref<platform::SceneObject>> spinnerMasks;
    std::vector<platform::Ref<platform::SceneObject>> padlockMasks;
    std::vector<platform::Ref<platform::SceneObject>> padlockIcons;
    /// Above every mask: the veil fades in with the first card rather than before it.
    platform::Ref<platform::OpacityGroup> masksGroup;
    /// Where the card stands, by step type (index = the type's number).
    std::array<FtueCardPlace, 6> cardPlaces{};

    /// Every mask, built when the controller is created: spin it, hear it, play along, the
    /// spinners', then the padlocks'.
    std::vector<platform::Ref<platform::SceneObject>> allMasks;

    /// Shows `data` on a new card (see the class comment); `nextAction` is null on the
    /// last step.
    void ShowStep(const FTUEData& data, std::function<void(std::int32_t)> dismissAction,
                  std::function<void()> nextAction);
    /// Ends the tour on screen: the card goes, the layer and every mask are hidden.
    void FtueCleanUp();

    /// The card shown last, while it lives.
    FTUEHintController* CurrentHint() const { return currentHint.Get(); }

protected:
    void Awake() override;

private:
    void RemoveOldHint();
    void PlaceCard(platform::SceneObject& card, FTUEStepType type) const;
    void ShowMasksFor(FTUEStepType type);
    void DrawAttentionTo(FTUEStepType type);
    platform::Routine Reveal(platform::Ref<FTUEHintController> hint);
    platform::Routine ResetSpinnersLater();

    platform::Ref<FTUEHintController> currentHint;
};

/// The pop of a button or icon: it grows to 1.1 from `delay` to `delay` + 0.2 s and shrinks
/// back from `delay` + 0.25 s to `delay` + 0.75 s.
void PopElement(platform::SceneObject& element, float delay);

} // namespace tamboro
