#pragma once

#include "app/model/quarter_data.h"
#include "app/model/variation_data.h"

#include <cstddef>
#include <string>

namespace tamboro {

/// How a groove shares its strokes between the hands.
enum class HandStyle {
    /// Hand to hand: the lead hand on the beat and the "and", the other hand on the "e" and
    /// the "a", whatever each strikes; a hand leaves the hi-hat for the snare. A triplet
    /// beat's three notes go lead, other, lead ("R L R"): the lead hand on every beat.
    handToHand,
    /// Hands apart: the lead hand keeps time on the cymbals, the other plays the drums; a
    /// beat with no cymbal and no two hands together (a fill) goes hand to hand.
    handsApart,
};

/// The strokes each hand plays in one sixteenth slot; the lead hand is the right hand of a
/// right-handed player.
struct SlotHands {
    int lead = 0;
    int other = 0;

    bool operator==(const SlotHands&) const = default;
};

/// True for the drums the lead hand keeps time on when the hands play apart: the hi-hat by
/// stick, the ride and the crash.
bool IsCymbalDrum(Drum drum);

/// A variation that strikes two hand drums at once anywhere is played hands apart
/// throughout; any other is played hand to hand.
HandStyle HandStyleOf(const VariationData& variation);

/// Which hand plays each stroke of `beat` in `slot` when the groove is played in `style`.
SlotHands HandsAt(const QuarterData& beat, std::size_t slot, HandStyle style);

/// The sticking label of a slot: "" when no hand strikes, "R" or "L" for one hand, and both
/// letters, lead first, when both hands strike together.
std::string StickingLabel(SlotHands hands, bool leftHanded);

} // namespace tamboro
