#pragma once
// The named looks of the app's buttons, one per role; the builders pick one by name.

#include "app/ui/button_look.h"

namespace tamboro::art::looks {

using C = TamboroColour;

/// The main action: yellow with black ink, black with yellow ink while pressed; a
/// highlight rings it in the ink.
inline constexpr ButtonLook YELLOW_CONTROL{
    .primary = {.background = C::Yellow, .label = C::Black, .icon = C::Black},
    .secondary = {.background = C::Black, .label = C::Yellow, .icon = C::Yellow},
    .primaryHighlighted = {.background = C::Yellow,
                           .border = C::Black,
                           .label = C::Black,
                           .icon = C::Black},
    .secondaryHighlighted = {
        .background = C::Black, .border = C::Yellow, .label = C::Yellow, .icon = C::Yellow}};

/// The secondary controls of the controls sheet: YELLOW_CONTROL the other way round.
inline constexpr ButtonLook BLACK_CONTROL{
    .primary = {.background = C::Black, .label = C::Yellow, .icon = C::Yellow},
    .secondary = {.background = C::Yellow, .label = C::Black, .icon = C::Black},
    .primaryHighlighted = {.background = C::Black,
                           .border = C::Yellow,
                           .label = C::Yellow,
                           .icon = C::Yellow},
    .secondaryHighlighted = {
        .background = C::Yellow, .border = C::Black, .label = C::Black, .icon = C::Black}};

/// SPIN IT: yellow with a black caption, the other way round while pressed.
inline constexpr ButtonLook SPIN_IT = ButtonLook::Steady(
    {.background = C::Yellow, .label = C::Black}, {.background = C::Black, .label = C::Yellow});

/// The secondary pills: black with a white caption and a yellow icon, yellow with black ink
/// while pressed. Filled pills need no hairline; a ring would not fade with a disabled fill.
inline constexpr ButtonLook BLACK_PILL =
    ButtonLook::Steady({.background = C::Black, .label = C::White, .icon = C::Yellow},
                       {.background = C::Yellow, .label = C::Black, .icon = C::Black});

/// A BLACK_PILL that stays yellow, ringed, while what it opened is up.
inline constexpr ButtonLook BLACK_PILL_HELD = ButtonLook::Steady(
    BLACK_PILL.primary,
    {.background = C::Yellow, .border = C::Yellow, .label = C::Black, .icon = C::Black});

/// A round icon button with a resting disc (NotSet: none, else ringed by a hairline); a
/// black disc with a yellow icon while pressed or selected.
constexpr ButtonLook RoundIcon(C restingDisc) {
    return ButtonLook::Steady({.background = restingDisc,
                               .border = restingDisc == C::NotSet ? C::NotSet : C::Black10,
                               .icon = C::Black},
                              {.background = C::Black, .border = C::Black, .icon = C::Yellow});
}

/// The top bar's round buttons: a bare icon.
inline constexpr ButtonLook ROUND_BARE = RoundIcon(C::NotSet);
/// The locks and range buttons over the white plates.
inline constexpr ButtonLook ROUND_WHITE = RoundIcon(C::White);
/// The confirm tick of a range panel: a yellow disc on the black mask.
inline constexpr ButtonLook ROUND_CONFIRM = ButtonLook::Steady(
    {.background = C::Yellow, .border = C::Yellow, .icon = C::Black}, ROUND_WHITE.secondary);

/// A bare icon, `rest` at rest and `pressed` while pressed or selected.
constexpr ButtonLook BareIcon(C rest, C pressed) {
    return ButtonLook::Steady({.icon = rest}, {.icon = pressed});
}

/// A button on a black panel at rest: a black fill ringed in white50 so its edge shows,
/// white ink (18:1 on the fill).
inline constexpr ButtonColours ON_BLACK_PANEL{
    .background = C::Black80, .border = C::White50, .label = C::White, .icon = C::White};
/// The ring of a button on a black panel, in reference pixels.
inline constexpr float ON_BLACK_PANEL_RING = 4.0f;

/// A disc of a chooser row on the black panel: ringed so its edge shows, full yellow once
/// chosen or highlighted (a paler disc would read as disabled).
inline constexpr ButtonLook CHOOSER_DISC{
    .primary = {.background = ON_BLACK_PANEL.background,
                .border = ON_BLACK_PANEL.border,
                .icon = ON_BLACK_PANEL.icon},
    .secondary = {.background = C::Yellow, .border = C::Yellow, .icon = C::Black},
    .primaryHighlighted = {.background = C::Yellow, .border = C::Yellow, .icon = C::Black},
    .secondaryHighlighted = {.background = C::Yellow, .border = C::Yellow, .icon = C::Black}};

/// The hear disc on the white view card: black with a white icon, yellow while it plays.
inline constexpr ButtonLook CARD_DISC{
    .primary = {.background = C::Black, .border = C::Black, .icon = C::White},
    .secondary = CHOOSER_DISC.secondary,
    .primaryHighlighted = {.background = C::Black, .border = C::Black, .icon = C::White},
    .secondaryHighlighted = CHOOSER_DISC.secondaryHighlighted};

/// A chooser row, which is its own select button: black in every state.
inline constexpr ButtonLook CHOOSER_ROW =
    ButtonLook::Steady({.background = C::Black}, {.background = C::Black});

/// The play-along's play disc: yellow with a black icon, black with a yellow one while it
/// plays.
inline constexpr ButtonLook PLAY_DISC = ButtonLook::Steady(
    {.background = C::Yellow, .icon = C::Black}, {.background = C::Black, .icon = C::Yellow});

} // namespace tamboro::art::looks
