/*
 * Presents one tutorial step at a time on a shared hint layer. ShowStep sends the old card away,
 * makes and fills a new one, then lets the step's type choose the card's place, the masks and the
 * attention effect, while a routine reveals the card after a short delay. Awake gathers the masks
 * into one list, so that both a new step and the clean-up can switch all of them off without
 * knowing which were on. FtueCleanUp hides the layer and resets the veil, and the next ShowStep
 * can start from there.
 */
#include "app/tutorial/ftue_controller.h"

#include "app/spinners/spinner_scene_activator.h"
#include "app/tutorial/ftue_hint_controller.h"
#include "app/ui/custom_button.h"
#include "platform/canvas.h"
#include "platform/graphics.h"
#include "platform/log.h"
#include "platform/tween.h"

namespace tamboro {
namespace {

constexpr float POP_SCALE = 1.1f;
constexpr float POP_GROW_SECONDS = 0.2f;
constexpr float POP_SHRINK_SECONDS = 0.5f;
// The shrink starts this long after the grow did.
constexpr float POP_SHRINK_AFTER = 0.25f;

// A reference that yields nothing is passed over silently, so a mask may be left unset.
void SetActive(const platform::Ref<platform::SceneObject>& object, bool active) {
    if (platform::SceneObject* target = object.Get()) {
        target->SetActive(active);
    }
}

void PopButton(const platform::Ref<CustomButton>& button, float delay) {
    if (const CustomButton* target = button.Get()) {
        PopElement(target->Object(), delay);
    }
}

} // namespace

void PopElement(platform::SceneObject& element, float delay) {
    // Both tweens have a delay, so neither replaces the other.
    platform::Tweens::ScaleLocal(element, glm::vec3(POP_SCALE), POP_GROW_SECONDS)
        .Delay(delay)
        .Curve(platform::Ease::Linear)
        .Start();
    // With a delay of 0.5 s the element grows from 0.5 to 0.7 s, stays at 1.1 for 0.05 s, and
    // shrinks from 0.75 to 1.25 s. The end scale is the absolute value 1, not the scale the
    // element had before.
    platform::Tweens::ScaleLocal(element, glm::vec3(1.0f), POP_SHRINK_SECONDS)
        .Delay(delay + POP_SHRINK_AFTER)
        .Curve(platform::Ease::OutQuad)
        .Start();
}

// The list holds copies of the references taken now, so a mask assigned to a field later is not
// switched by ShowMasksFor or FtueCleanUp.
void FTUEController::Awake() {
    allMasks = {spinItMask, hearItMask, tamboroMask};
    allMasks.insert(allMasks.end(), spinnerMasks.begin(), spinnerMasks.end());
    allMasks.insert(allMasks.end(), padlockMasks.begin(), padlockMasks.end());
}

void FTUEController::ShowStep(const FTUEData& data, std::function<void(std::int32_t)> dismissAction,
                              std::function<void()> nextAction) {
    platform::SceneObject* parent = hintParent.Get();
    // Tested before anything changes, so a failed call leaves the previous card and masks as they
    // were.
    if (parent == nullptr || !hintTemplate) {
        platform::Log::Error("FTUEController: no hint layer or card template; step [" +
                             std::to_string(data.currentCount) + "] is not shown");
        return;
    }
    parent->SetActive(true);
    // Must come before the new card is made: it clears every child of the layer and would send the
    // new card away too.
    RemoveOldHint();

    FTUEHintController& hint = GetEngine().Instantiate(hintTemplate, *parent);
    // The card takes the next action before the dismiss action, the reverse of this method's own
    // order.
    hint.UpdateWithFTUEData(data, std::move(nextAction), std::move(dismissAction));
    currentHint = hint.SelfRef<FTUEHintController>();
    // An unknown number such as 9 becomes None here, so the three calls below can rely on a type
    // from 0 to 5.
    const FTUEStepType type = KnownStepType(data.stepType);
    PlaceCard(hint.Object(), type);
    ShowMasksFor(type);
    DrawAttentionTo(type);
    // The routine gets its own copy of the reference, so it stays tied to this card even if a
    // later step replaces currentHint during the delay.
    StartRoutine(Reveal(currentHint));
}

void FTUEController::FtueCleanUp() {
    RemoveOldHint();
    // The cards vanish with the layer at once; their fades finish unseen and destroy them.
    SetActive(hintParent, false);
    for (const platform::Ref<platform::SceneObject>& mask : allMasks) {
        SetActive(mask, false);
    }
    if (platform::OpacityGroup* veil = masksGroup.Get()) {
        // Reveal fades the veil in only while its alpha is below 1, so going back to 0 lets the
        // next tour fade it in again.
        veil->SetAlpha(0.0f);
    }
}

void FTUEController::RemoveOldHint() {
    platform::SceneObject* parent = hintParent.Get();
    if (parent == nullptr) {
        return;
    }
    // Collected first: destroying and fading must not disturb the walk over the children.
    std::vector<platform::Ref<platform::SceneObject>> children;
    for (const auto& child : parent->Children()) {
        // A child already due for destruction is left alone. A card that is still fading out is
        // not yet due, so a quick next step meets it again and restarts its fade.
        if (!child->IsDestroyPending()) {
            children.push_back(child->Self());
        }
    }
    for (const platform::Ref<platform::SceneObject>& ref : children) {
        platform::SceneObject* child = ref.Get();
        if (child == nullptr) {
            continue;
        }
        // A card fades and then destroys itself; any other child is destroyed at once. Nothing
        // that must last may therefore be a direct child of the layer.
        if (FTUEHintController* card = child->GetComponent<FTUEHintController>()) {
            card->AnimateHint(false);
        } else {
            GetEngine().Destroy(*child);
        }
    }
}

void FTUEController::PlaceCard(platform::SceneObject& card, FTUEStepType type) const {
    auto* rect = card.GetComponent<platform::RectTransform>();
    if (rect == nullptr) {
        return;
    }
    // The index stays within the six places because ShowStep passes a type that went through
    // KnownStepType.
    const FtueCardPlace& place = cardPlaces[static_cast<std::size_t>(type)];
    // The size is handed back unchanged, which keeps the height the card was given to fit its
    // text.
    rect->Place(place.anchor, rect->SizeDelta(), place.position, place.pivot);
}

void FTUEController::ShowMasksFor(FTUEStepType type) {
    // Everything goes off first, so no mask of the previous step lingers, and None ends with no
    // mask shown.
    for (const platform::Ref<platform::SceneObject>& mask : allMasks) {
        SetActive(mask, false);
    }
    switch (type) {
    case FTUEStepType::SpinIt:
        SetActive(spinItMask, true);
        break;
    case FTUEStepType::Spinners:
        for (const auto& mask : spinnerMasks) {
            SetActive(mask, true);
        }
        break;
    case FTUEStepType::Locks:
        for (const auto& mask : padlockMasks) {
            SetActive(mask, true);
        }
        break;
    case FTUEStepType::HearIt:
        SetActive(hearItMask, true);
        break;
    case FTUEStepType::Tamboro:
        SetActive(tamboroMask, true);
        break;
    case FTUEStepType::None:
        break;
    }
}

// The effects are timed from the step being shown. The card starts to fade in at 0.2 s and takes
// 0.3 s, so a pop delayed by 0.5 s begins as the card reaches full opacity.
void FTUEController::DrawAttentionTo(FTUEStepType type) {
    switch (type) {
    case FTUEStepType::SpinIt:
        PopButton(spinItButton, animationDelay);
        break;
    case FTUEStepType::Spinners:
        StartRoutine(ResetSpinnersLater());
        break;
    case FTUEStepType::Locks:
        for (const platform::Ref<platform::SceneObject>& icon : padlockIcons) {
            if (platform::SceneObject* object = icon.Get()) {
                PopElement(*object, animationDelay);
            }
        }
        break;
    case FTUEStepType::HearIt:
        PopButton(hearItButton, animationDelay);
        break;
    case FTUEStepType::Tamboro:
        PopButton(tamboroButton, animationDelay);
        break;
    case FTUEStepType::None:
        break;
    }
}

platform::Routine FTUEController::Reveal(platform::Ref<FTUEHintController> hint) {
    co_await platform::WaitSeconds{REVEAL_DELAY};
    // The card may have been destroyed during the wait, so the reference is resolved only now.
    if (FTUEHintController* card = hint.Get()) {
        card->AnimateHint(true);
    }
    // Between steps the veil stays opaque, and this test then spares it a needless fade.
    if (platform::OpacityGroup* veil = masksGroup.Get(); veil != nullptr && veil->Alpha() < 1.0f) {
        platform::Tweens::Opacity(veil->Object(), 1.0f, FTUEHintController::FADE_SECONDS).Start();
    }
}

platform::Routine FTUEController::ResetSpinnersLater() {
    co_await platform::WaitSeconds{SPINNER_RESET_DELAY};
    if (SpinnerSceneActivator* spinners = SpinnerSceneActivator::Instance()) {
        spinners->ResetSpinners();
    } else {
        platform::Log::Error("FTUEController: no spinner window; the spinners are not reset");
    }
}

} // namespace tamboro
