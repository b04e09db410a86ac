/*
 * Works out from a beat's strokes which hand plays each slot, and turns that into a label. The
 * style depends on the whole variation, while the split looks at one beat and slot, and its two
 * counts are what the label reads. Foot drums are left out of both counts.
 */
#include "app/model/sticking.h"

#include <algorithm>

namespace tamboro {
namespace {

int HandStrokesAt(const QuarterData& beat, std::size_t slot) {
    int strokes = 0;
    for (const Drum drum : ALL_DRUMS) {
        strokes += !IsFootDrum(drum) && IsHit(beat.Hits(drum)[slot]) ? 1 : 0;
    }
    return strokes;
}

bool StacksHandStrokes(const QuarterData& beat) {
    for (std::size_t slot = 0; slot < SLOTS_PER_QUARTER; ++slot) {
        if (HandStrokesAt(beat, slot) > 1) {
            return true;
        }
    }
    return false;
}

} // namespace

bool IsCymbalDrum(Drum drum) {
    return drum == Drum::hihat || drum == Drum::hihatOpen || drum == Drum::ride ||
           drum == Drum::rideBell || drum == Drum::crash;
}

HandStyle HandStyleOf(const VariationData& variation) {
    // One doubled slot in either list settles the style for the whole variation: a hi-hat and a
    // snare together in a single beat give handsApart.
    const bool stacks =
        std::any_of(variation.evenData.begin(), variation.evenData.end(), StacksHandStrokes) ||
        std::any_of(variation.oddData.begin(), variation.oddData.end(), StacksHandStrokes);
    return stacks ? HandStyle::handsApart : HandStyle::handToHand;
}

// True when a hand strikes a cymbal anywhere in the beat.
bool StrikesACymbal(const QuarterData& beat) {
    // The hi-hat foot is not among the cymbals, so a beat with only that keeps alternating hands.
    for (const Drum drum : ALL_DRUMS) {
        if (IsCymbalDrum(drum) && std::ranges::any_of(beat.Hits(drum), IsHit)) {
            return true;
        }
    }
    return false;
}

SlotHands HandsAt(const QuarterData& beat, std::size_t slot, HandStyle style) {
    SlotHands hands;
    // A beat without a cymbal (a fill) leaves the lead hand free: the hands alternate.
    if (style == HandStyle::handToHand || !StrikesACymbal(beat)) {
        (slot % 2 == 0 ? hands.lead : hands.other) = HandStrokesAt(beat, slot);
        return hands;
    }
    // Two cymbals in one slot both go to the lead hand, giving lead 2 and other 0.
    for (const Drum drum : ALL_DRUMS) {
        if (!IsFootDrum(drum) && IsHit(beat.Hits(drum)[slot])) {
            ++(IsCymbalDrum(drum) ? hands.lead : hands.other);
        }
    }
    return hands;
}

std::string StickingLabel(SlotHands hands, bool leftHanded) {
    std::string label;
    if (hands.lead > 0) {
        label += leftHanded ? 'L' : 'R';
    }
    if (hands.other > 0) {
        label += leftHanded ? 'R' : 'L';
    }
    return label;
}

} // namespace tamboro
