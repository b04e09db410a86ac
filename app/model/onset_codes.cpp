/*
 * Turns the strokes of one quarter into note-length and rest codes by table lookup. The strokes of
 * a voice are gathered into a bit mask, the mask picks a ready-made entry for the beat's grid, and
 * the codes of that entry are then dealt out to the rows of the drums that strike. Codes therefore
 * depend on the whole voice, never on one drum alone. The onset strings convert to and from the
 * same slot sets, and nothing here keeps state between calls.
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

// Indexed by the onset set of slots 0..2 as a bit mask.
constexpr std::array<VoiceCodes, 8> TRIPLET_CODES_BY_ONSETS = {{
    /* {}      */ {{zero, zero, zero, zero}, {quarter, zero, zero, zero}},
    /* {0}     */ {{quarter, zero, zero, zero}, {}},
    /* {1}     */ {{zero, quarter, zero, zero}, {eighth, zero, zero, zero}},
    /* {0,1}   */ {{eighthSingle, quarter, zero, zero}, {}},
    /* {2}     */ {{zero, zero, eighthSingle, zero}, {quarter, zero, zero, zero}},
    /* {0,2}   */ {{quarter, zero, eighthSingle, zero}, {}},
    /* {1,2}   */ {{zero, eighthLeading, eighth, zero}, {eighth, zero, zero, zero}},
    /* {0,1,2} */ {{eighthLeading, eighthLeading, eighth, zero}, {}},
}};

// Keeps slots 0 to 2, so the index stays within the eight triplet entries: 0b1001 becomes 0b001.
constexpr unsigned long TRIPLET_MASK = 0b111;

// For sixteenths `mask` must be below 16, since it indexes the table unchecked; four slots cannot
// give more. The reference points into a constant table, so callers may hold on to it.
const VoiceCodes& CodesOfMask(unsigned long mask, BeatGrid grid) {
    return grid == BeatGrid::triplets ? TRIPLET_CODES_BY_ONSETS[mask & TRIPLET_MASK]
                                      : CODES_BY_ONSETS[mask];
}

// A voice's code for each slot, kept only where `strokes` strike.
QuarterRow StrokesOf(const QuarterRow& voiceCodes, OnsetSet strokes) {
    QuarterRow row{};
    for (std::size_t slot = 0; slot < SLOTS_PER_QUARTER; ++slot) {
        // A slot struck only by another drum of the voice becomes `zero` here, though it has
        // already shaped the codes around it.
        row[slot] = strokes.test(slot) ? voiceCodes[slot] : zero;
    }
    return row;
}

} // namespace

VoiceCodes CodesForOnsets(OnsetSet onsets) {
    return CODES_BY_ONSETS[onsets.to_ulong()];
}

VoiceCodes TripletCodesForOnsets(OnsetSet onsets) {
    return CodesOfMask(onsets.to_ulong(), BeatGrid::triplets);
}

VoiceCodes CodesForOnsets(OnsetSet onsets, BeatGrid grid) {
    return CodesOfMask(onsets.to_ulong(), grid);
}

// Accents and ghost notes count like plain strokes, since articulation has no part in note
// lengths.
OnsetSet OnsetsOf(const HitRow& row) {
    OnsetSet onsets;
    for (std::size_t slot = 0; slot < SLOTS_PER_QUARTER; ++slot) {
        onsets.set(slot, IsHit(row[slot]));
    }
    return onsets;
}

OnsetSet VoiceOnsets(const QuarterHits& hits, NotatedVoice voice) {
    OnsetSet onsets;
    for (const Drum drum : ALL_DRUMS) {
        if (VoiceOf(drum) == voice) {
            onsets |= OnsetsOf(hits[DrumIndex(drum)]);
        }
    }
    return onsets;
}

// Codes are looked up per voice before they are split by drum. With the kick in slot 0 and the
// snare in slot 2, the lower mask is 0b0101, so the kick gets `eighthLeading` and the snare
// `eighth`. Looked up alone, they would get `quarter` and `eighthSingle`, the latter with an
// eighth rest before it.
QuarterData QuarterFromHits(const QuarterHits& hits, BeatGrid grid) {
    // One pass over the rows: each drum's onsets as a bit mask, bit s for slot s.
    std::array<unsigned long, DRUM_COUNT> masks{};
    unsigned long upperMask = 0;
    unsigned long lowerMask = 0;
    // One index serves both `hits` and ALL_DRUMS, which works because ALL_DRUMS lists the drums in
    // declaration order.
    for (std::size_t drum = 0; drum < DRUM_COUNT; ++drum) {
        unsigned long mask = 0;
        for (std::size_t slot = 0; slot < SLOTS_PER_QUARTER; ++slot) {
            mask |= hits[drum][slot] != Hit::none ? 1UL << slot : 0UL;
        }
        masks[drum] = mask;
        (VoiceOf(ALL_DRUMS[drum]) == NotatedVoice::upper ? upperMask : lowerMask) |= mask;
    }
    const auto onsets = [&masks](Drum drum) { return OnsetSet(masks[DrumIndex(drum)]); };
    const VoiceCodes& upper = CodesOfMask(upperMask, grid);
    const VoiceCodes& lower = CodesOfMask(lowerMask, grid);
    QuarterData beat;
    // Ride and crash strokes have no code row of their own. They still count in `upperMask`, so
    // they can shorten a hi-hat note or remove a rest.
    beat.hihats = StrokesOf(upper.slots, onsets(Drum::hihat) | onsets(Drum::hihatOpen));
    beat.hihatRests = upper.rests;
    // Toms and the hi-hat foot act on the lower voice in the same way: a foot stroke in slot 2
    // turns a lone kick in slot 0 from `quarter` into `eighthLeading`.
    beat.snare = StrokesOf(lower.slots, onsets(Drum::snare) | onsets(Drum::crossStick));
    beat.kick = StrokesOf(lower.slots, onsets(Drum::kick));
    beat.rest = lower.rests;
    beat.hits = hits;
    beat.grid = grid;
    // The triplet codes already leave slot 3 at `zero`, so clearing the copied strokes keeps
    // `hits` in agreement with the code rows.
    if (grid == BeatGrid::triplets) {
        for (HitRow& row : beat.hits) {
            row[TRIPLET_SLOTS] = Hit::none; // a triplet beat has no fourth slot
        }
    }
    return beat;
}

// Drums other than these three keep the empty rows that `hits` starts with.
QuarterData QuarterFromOnsets(OnsetSet hihat, OnsetSet snare, OnsetSet kick, BeatGrid grid) {
    QuarterHits hits{};
    const auto place = [&hits](Drum drum, OnsetSet onsets) {
        for (std::size_t slot = 0; slot < SLOTS_PER_QUARTER; ++slot) {
            hits[DrumIndex(drum)][slot] = onsets.test(slot) ? Hit::normal : Hit::none;
        }
    };
    place(Drum::hihat, hihat);
    place(Drum::snare, snare);
    place(Drum::kick, kick);
    return QuarterFromHits(hits, grid);
}

std::optional<OnsetSet> ParseOnsets(std::string_view text) {
    // The length check comes first so that the loop can index `text` freely; it also turns away
    // three-letter triplet rows.
    if (text.size() != SLOTS_PER_QUARTER) {
        return std::nullopt;
    }
    OnsetSet onsets;
    for (std::size_t slot = 0; slot < SLOTS_PER_QUARTER; ++slot) {
        if (text[slot] == 'x') {
            onsets.set(slot);
        } else if (text[slot] != '-') {
            // One bad character rejects the whole string, including the accent and ghost letters
            // of the catalogue.
            return std::nullopt;
        }
    }
    return onsets;
}

// Slot 0 is the leftmost character, the reverse of the bitset's own text form: the set {0} gives
// "x---", where to_string would give "0001". ParseOnsets reads the result back to the same set.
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
