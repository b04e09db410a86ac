/*
 * Fills one hint card with a step, sizes it to its text, wires its buttons and fades it in or out.
 * The presence of a next action decides the layout: without one, the dismiss button takes over
 * Next's place, look and role. Button presses and the end of a fade come later than the calls that
 * set them up, so their handlers hold references and check them before touching the card.
 * AnimateHint(false) ends the card's life.
 */
#include "app/tutorial/ftue_hint_controller.h"

#include "app/tutorial/ftue_pointer_controller.h"
#include "platform/button.h"
#include "platform/canvas.h"
#include "platform/graphics.h"
#include "platform/tween.h"

#include <fmt/format.h>
#include <string>

namespace tamboro {

void FTUEHintController::UpdateWithFTUEData(const FTUEData& step, std::function<void()> next,
                                            std::function<void(std::int32_t)> dismiss) {
    // The card keeps its own copy, since the dismiss handler reads the step's number at the time
    // of the press, when `step` may be gone.
    data = step;
    if (platform::Label* label = mainLabel.Get()) {
        label->SetText(data.FTUEString);
    }
    // Comes after the text is set, because the height is measured from the label's current text.
    FitCardToText();
    if (platform::Label* label = currentCounterLabel.Get()) {
        label->SetText(fmt::format("{}", data.currentCount));
    }
    if (platform::Label* label = totalCounterLabel.Get()) {
        label->SetText(fmt::format("/{}", data.totalCount));
    }

    // Stored before the buttons are set up: the code below tests the member, as `next` has been
    // moved from.
    nextAction = std::move(next);
    if (platform::Button* button = nextButton.Get()) {
        button->Object().SetActive(static_cast<bool>(nextAction));
        // The handler holds a reference and not `this`, so a press after the card is destroyed
        // finds null and does nothing.
        const platform::Ref<FTUEHintController> self = SelfRef<FTUEHintController>();
        button->onClick = [self] {
            FTUEHintController* card = self.Get();
            if (card != nullptr && card->nextAction) {
                // A copy: the call shows the next card and may set this card's actions.
                const std::function<void()> action = card->nextAction;
                action();
            }
        };
    }

    dismissAction = std::move(dismiss);
    if (platform::Button* button = dismissButton.Get()) {
        button->Object().SetActive(static_cast<bool>(dismissAction));
        const platform::Ref<FTUEHintController> self = SelfRef<FTUEHintController>();
        button->onClick = [self] {
            FTUEHintController* card = self.Get();
            if (card != nullptr && card->dismissAction) {
                const std::function<void(std::int32_t)> action = card->dismissAction;
                // Passes the number shown on the card's counter, not an index into the step list.
                action(card->data.currentCount);
            }
        };
    }
    // Next is inactive by now, but its rectangle and colours can still be read and copied.
    if (!nextAction) {
        TakeNextButtonsPlace();
    }
    if (platform::Label* label = dismissButtonLabel.Get()) {
        label->SetText(std::string(nextAction ? DISMISS_TEXT : FINISH_TEXT));
    }

    if (FTUEPointerController* pointers = pointerController.Get()) {
        pointers->ShowPointersForType(data.stepType);
    }
}

void FTUEHintController::TakeNextButtonsPlace() {
    const platform::Button* next = nextButton.Get();
    const platform::Button* dismiss = dismissButton.Get();
    const auto* from =
        next != nullptr ? next->Object().GetComponent<platform::RectTransform>() : nullptr;
    auto* to =
        dismiss != nullptr ? dismiss->Object().GetComponent<platform::RectTransform>() : nullptr;
    if (from == nullptr || to == nullptr) {
        return;
    }
    // The position is relative to anchors and pivot, so all of them are copied along with the
    // size; the position alone could land elsewhere.
    to->SetAnchors(from->AnchorMin(), from->AnchorMax());
    to->SetPivot(from->Pivot());
    to->SetSizeDelta(from->SizeDelta());
    to->SetAnchoredPosition(from->AnchoredPosition());

    const platform::SceneObject* nextBackground = next->targetGraphic.Get();
    platform::SceneObject* background = dismiss->targetGraphic.Get();
    const auto* nextFill =
        nextBackground != nullptr ? nextBackground->GetComponent<platform::SpriteImage>() : nullptr;
    auto* fill =
        background != nullptr ? background->GetComponent<platform::SpriteImage>() : nullptr;
    // The look is copied apart from the layout: a button without a sprite background still moves,
    // and its label can still take Next's colour.
    if (nextFill != nullptr && fill != nullptr) {
        fill->SetBorderWidth(nextFill->BorderWidth());
        fill->SetColour(nextFill->Colour());
    }
    const platform::Label* nextLabel = nextButtonLabel.Get();
    platform::Label* label = dismissButtonLabel.Get();
    if (nextLabel != nullptr && label != nullptr) {
        label->SetColour(nextLabel->Colour());
    }
}

void FTUEHintController::FitCardToText() {
    const platform::Label* label = mainLabel.Get();
    auto* text =
        label != nullptr ? label->Object().GetComponent<platform::RectTransform>() : nullptr;
    auto* card = Object().GetComponent<platform::RectTransform>();
    // Without a positive heightAroundText the authored sizes stay; the negated test also turns
    // away a NaN.
    if (text == nullptr || card == nullptr || !(heightAroundText > 0.0f)) {
        return;
    }
    const float height = label->WrappedHeight(text->SizeDelta().x);
    text->SetSizeDelta({text->SizeDelta().x, height});
    card->SetSizeDelta({card->SizeDelta().x, heightAroundText + height});
}

void FTUEHintController::AnimateHint(bool shouldShow) {
    platform::OpacityGroup* group = hintGroup.Get();
    // With no opacity group there is nothing to fade: hiding destroys the card at once and showing
    // does nothing.
    if (group == nullptr) {
        if (!shouldShow) {
            GetEngine().Destroy(Object());
        }
        return;
    }
    platform::SceneObject& card = group->Object();
    if (shouldShow) {
        platform::Tweens::Opacity(card, 1.0f, FADE_SECONDS).Start();
        return;
    }
    // Two quick presses must not skip a step: the card that is leaving takes no more.
    group->SetInteractable(false);
    // The card can be destroyed by other means before the fade ends, so the callback resolves a
    // reference instead of keeping a pointer. The engine is captured by reference and has to
    // outlive the tween.
    platform::Tweens::Opacity(card, 0.0f, FADE_SECONDS)
        .OnComplete([&engine = GetEngine(), gone = card.Self()] {
            if (platform::SceneObject* object = gone.Get()) {
                engine.Destroy(*object);
            }
        })
        .Start();
}

} // namespace tamboro
