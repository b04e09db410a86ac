#pragma once

#include "platform/animator.h"
#include "platform/component.h"
#include "platform/graphics.h"

#include <string>
#include <string_view>

namespace tamboro {

/// One of the sixteen slot lines of the play-along screen, with its counting label and its
/// sticking label; exactly one of the two labels is shown.
class VerticalBarController : public platform::Component {
public:
    static constexpr std::string_view FLASH_TRIGGER = "Flash";

    // Authored.
    platform::Ref<platform::Label> countlabel;
    platform::Ref<platform::Label> stickinglabel;
    platform::Ref<platform::Animator> animator;

    void UpdateCountLabel(std::string labelText, float fontSize);
    void UpdateStickingLabel(std::string labelText);
    /// Fires the animation trigger "Flash" when the label shown has text; an empty label
    /// does not flash.
    void FlashLabel();
    bool ShowsText() const;
};

} // namespace tamboro
