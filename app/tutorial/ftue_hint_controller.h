#pragma once

#include "app/tutorial/ftue_data.h"
#include "platform/component.h"

#include <cstdint>
#include <functional>
#include <string_view>

namespace tamboro::platform {
class Button;
class Label;
class OpacityGroup;
} // namespace tamboro::platform

namespace tamboro {

class FTUEPointerController;

/// One hint card: the step's text, its counter ("2" and "/5"), a Next button and a Dismiss
/// (or, on the last step, Finish, in Next's place) button, and the pointers. It fades in and out
/// through its opacity group; once faded out it destroys itself.
class FTUEHintController : public platform::Component {
public:
    static constexpr float FADE_SECONDS = 0.3f;
    static constexpr std::string_view DISMISS_TEXT = "DISMISS";
    static constexpr std::string_view FINISH_TEXT = "FINISH";

    // Authored references.
    platform::Ref<platform::Label> mainLabel;
    platform::Ref<platform::Label> currentCounterLabel;
    platform::Ref<platform::Label> totalCounterLabel;
    platform::Ref<platform::Button> nextButton;
    platform::Ref<platform::Label> nextButtonLabel;
    platform::Ref<platform::Button> dismissButton;
    platform::Ref<platform::Label> dismissButtonLabel;
    /// The card's height less its text's: the card grows with the lines of its text.
    float heightAroundText = 0.0f;
    /// The card's opacity group; its object is the card.
    platform::Ref<platform::OpacityGroup> hintGroup;
    platform::Ref<FTUEPointerController> pointerController;

    /// The step shown.
    FTUEData data;
    /// Null on the last step.
    std::function<void()> nextAction;
    std::function<void(std::int32_t)> dismissAction;

    /// Shows `step`: text and counters, Next while `next` is set, Dismiss (or Finish when
    /// there is no Next) while `dismiss` is set, and the pointers of the step's type.
    void UpdateWithFTUEData(const FTUEData& step, std::function<void()> next,
                            std::function<void(std::int32_t)> dismiss);
    /// Fades the card in, or out and then destroys it. A fade replaces one still running.
    /// A card on its way out no longer takes presses.
    void AnimateHint(bool shouldShow);

private:
    /// On the last step Finish stands where Next would, and looks as Next does, as the
    /// card's one way on.
    void TakeNextButtonsPlace();
    /// The text's box and the card as tall as the text's lines need.
    void FitCardToText();
};

} // namespace tamboro
