/*
 * Converts between onset strings, onset sets and the note-length codes of a quarter. ParseOnsets
 * turns text into a set, and a fixed table gives the codes for each of the 16 possible sets.
 * QuarterFromOnsets looks up the hi-hat alone and snare and kick together, then splits the joint
 * codes back into their two rows.
 */
#include "app/model/onset_codes.h"

#include <array>

namespace tamboro {
namespace {

using enum NoteLength;

// Indexed by the onset set as a bit mask, bit s = slot s.
constexpr std::array<VoiceCodes, 16> CODES_BY_ONSETS = {{
    /* {}        */ {{zero, zero, zero, zero}, {quarter, zero, zero, zero}},
    /* {0}       */ {{quarter, zero, zero, zero}, {}},
    /* {1}       */ {{zero, threeSixteenthSingle, zero, zero}, {sixteenth, zero, zero, zero}},
    /* {0,1}     */ {{sixteenthHalfLeading, threeSixteenth, zero, zero}, {}},
    /* {2}       */ {{zero, zero, eighthSingle, zero}, {eighth, zero, zero, zero}},
    /* {0,2}     */ {{eighthLeading, zero, eighth, zero}, {}},
    /* {1,2}     */ {{zero, sixteenthHalfLeading, eighth, zero}, {sixteenth, zero, zero, zero}},
    /* {0,1,2}   */ {{sixteenthLeading, eighthHalfTrailing, eighth, zero}, {}},
    /* {3}       */ {{zero, zero, zero, sixteenthSingle}, {threeQuarter, zero, zero, zero}},
    /* {0,3}     */ {{threeSixteenthLeading, zero, zero, sixteenthHalfTrailing}, {}},
    /* {1,3}     */
    {{zero, eighthLeading, zero, sixteenthHalfTrailing}, {sixteenth, zero, zero, zero}},
    /* {0,1,3}   */ {{sixteenthHalfLeading, eighthLeading, zero, sixteenthHalfTrailing}, {}},
    /* {2,3}     */ {{zero, zero, sixteenthLeading, sixteenth}, {eighth, zero, zero, zero}},
    /* {0,2,3}   */ {{eighthLeading, zero, sixteenthLeading, sixteenth}, {}},
    /* {1,2,3}   */
    {{zero, sixteenthLeading, sixteenthLeading, sixteenth}, {sixteenth, zero, zero, zero}},
    /* {0,1,2,3} */ {{sixteenthLeading, sixteenthLeading, sixteenthLeading, sixteenth}, {}},
}};

// The lower voice's code for each slot, kept only where `voice` strikes.
QuarterRow StrokesOf(const QuarterRow& voiceCodes, OnsetSet voice) {
    // The codes come from the union of both voices, so a slot struck only by the other voice has
    // to be zeroed here.
    QuarterRow row{};
    for (std::size_t slot = 0; slot < SLOTS_PER_QUARTER; ++slot) {
        row[slot] = voice.test(slot) ? voiceCodes[slot] : zero;
    }
    return row;
}

} // namespace

VoiceCodes CodesForOnsets(OnsetSet onsets) {
    // Four bits give 0 to 15, so the index always fits the table. For example, "x-x-" sets bits 0
    // and 2, which is entry 5, {0,2}.
    return CODES_BY_ONSETS[onsets.to_ulong()];
}

QuarterData QuarterFromOnsets(OnsetSet hihat, OnsetSet snare, OnsetSet kick) {
    const VoiceCodes upper = CodesForOnsets(hihat);
    // Snare on slot 0 and kick on slot 2 look up {0,2}: the snare row gets eighthLeading at slot 0
    // and the kick row eighth at slot 2. When both strike the same slot, both rows carry the same
    // code.
    const VoiceCodes lower = CodesForOnsets(snare | kick);
    QuarterData beat;
    beat.hihats = upper.slots;
    beat.hihatRests = upper.rests;
    beat.snare = StrokesOf(lower.slots, snare);
    beat.kick = StrokesOf(lower.slots, kick);
    beat.rest = lower.rests;
    return beat;
}

std::optional<OnsetSet> ParseOnsets(std::string_view text) {
    // With the length settled first, the loop below can index every slot without going past the
    // text.
    if (text.size() != SLOTS_PER_QUARTER) {
        return std::nullopt;
    }
    OnsetSet onsets;
    for (std::size_t slot = 0; slot < SLOTS_PER_QUARTER; ++slot) {
        if (text[slot] == 'x') {
            onsets.set(slot);
        } else if (text[slot] != '-') {
            return std::nullopt;
        }
    }
    return onsets;
}

std::string OnsetText(OnsetSet onsets) {
    std::string text(SLOTS_PER_QUARTER, '-');
    for (std::size_t slot = 0; slot < SLOTS_PER_QUARTER; ++slot) {
        if (onsets.test(slot)) {
            text[slot] = 'x';
        }
    }
    return text;
}

} // namespace tamboro
