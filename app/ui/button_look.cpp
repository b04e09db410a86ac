/*
 * Spreads a grouped look over the sixteen separate colour fields of a button, four elements in
 * each of four states, without repainting it.
 */
#include "app/ui/button_look.h"

#include "app/ui/custom_button.h"

namespace tamboro {

// Only the fields change here: the new colours appear when the button next paints itself, for
// example on a press or a SetButtonHighlighted call. Fields are copied by name, so the order of
// members in ButtonColours does not matter.
void ApplyLook(CustomButton& button, const ButtonLook& look) {
    button.primaryBorderColour = look.primary.border;
    button.primaryBackgroundColour = look.primary.background;
    button.primaryLabelColour = look.primary.label;
    button.primaryIconColour = look.primary.icon;
    button.secondaryBorderColour = look.secondary.border;
    button.secondaryBackgroundColour = look.secondary.background;
    button.secondaryLabelColour = look.secondary.label;
    button.secondaryIconColour = look.secondary.icon;
    button.primaryHighlightedBorderColour = look.primaryHighlighted.border;
    button.primaryHighlightedBackgroundColour = look.primaryHighlighted.background;
    button.primaryHighlightedLabelColour = look.primaryHighlighted.label;
    button.primaryHighlightedIconColour = look.primaryHighlighted.icon;
    button.secondaryHighlightedBorderColour = look.secondaryHighlighted.border;
    button.secondaryHighlightedBackgroundColour = look.secondaryHighlighted.background;
    button.secondaryHighlightedLabelColour = look.secondaryHighlighted.label;
    button.secondaryHighlightedIconColour = look.secondaryHighlighted.icon;
}

} // namespace tamboro
