/*
 * Draws one beat into the glyph rows of a face and works out what they show: note codes, accents,
 * ghost notes, hi-hat marks and triplet marks. DrawBeat sets the rows to the beat's grid, fills
 * the main rows, then the added drums and last the triplet marks. Codes are worked out from all
 * strokes of a voice together, so drums that share a voice agree on note lengths. Whether the
 * hi-hat is open carries over from one quarter to the next: HihatsIntoQuarters finds it for a
 * whole bar, and its value for a quarter is what DrawBeat takes as `before`.
 */
#include "app/notation/beat_rows.h"

#include "app/model/onset_codes.h"
#include "app/notation/note_group.h"
#include "app/notation/piece_visibility.h"
#include "app/notation/rest_group.h"
#include "platform/engine.h"
#include "platform/log.h"

#include <algorithm>
#include <fmt/format.h>

namespace tamboro {
namespace {

// A missing row yields null after the log line, so the caller skips that row and still draws the
// others.
template <typename Group>
Group* RowOrLog(const platform::Ref<Group>& row, std::string_view name, std::string_view face) {
    Group* group = row.Get();
    if (group == nullptr) {
        platform::Log::Error(
            fmt::format("Beat face '{}' has no {} row; it is not drawn", face, name));
    }
    return group;
}

bool StrikesAnywhere(const QuarterData& data, Drum drum) {
    const HitRow& row = data.Hits(drum);
    return std::any_of(row.begin(), row.end(), IsHit);
}

// The lower voice's hands share the feet's beam line when extended.
bool ExtendsWithSnare(Drum drum) {
    return drum == Drum::crossStick || drum == Drum::highTom || drum == Drum::midTom ||
           drum == Drum::floorTom;
}

// Meant for the added drums only: the snare and the kick would come out true here, but DrawBeat
// passes false for them itself.
bool IsCrossHead(Drum drum) {
    return drum != Drum::highTom && drum != Drum::midTom && drum != Drum::floorTom;
}

void DrawAddedRows(const BeatRows& rows, const QuarterData& data, bool snaresExtended) {
    for (std::size_t i = 0; i < ADDED_ROW_DRUMS.size(); ++i) {
        NoteGroup* group = rows.drumRows[i].Get();
        // A face may do without any of these rows, so a missing one is passed over with no log
        // line, unlike the main rows.
        if (group == nullptr) {
            continue;
        }
        const Drum drum = ADDED_ROW_DRUMS[i];
        const QuarterRow codes = DrumRowCodes(data, drum);
        // A row the beat does not strike is switched off whole, so a frame skips its glyphs.
        const bool used = std::any_of(codes.begin(), codes.end(), IsStroke);
        if (group->Object().ActiveSelf() != used) {
            group->Object().SetActive(used);
        }
        if (!used) {
            continue;
        }
        const std::array<NoteMarks, SLOTS_PER_QUARTER> marks = DrumRowMarks(data, drum);
        group->UpdateNotes(codes, snaresExtended && ExtendsWithSnare(drum), IsCrossHead(drum),
                           marks);
    }
}

// The snare row's codes without the slots only the cross-stick strikes.
QuarterRow SnareHeadCodes(const QuarterData& data) {
    // A slot that both the snare and the cross-stick strike keeps its snare head; only one with
    // the cross-stick and no snare is cleared.
    QuarterRow row = data.snare;
    for (std::size_t slot = 0; slot < SLOTS_PER_QUARTER; ++slot) {
        if (IsHit(data.Hits(Drum::crossStick)[slot]) && !IsHit(data.Hits(Drum::snare)[slot])) {
            row[slot] = NoteLength::zero;
        }
    }
    return row;
}

// The slots a tuplet mark stands over: a "3" alone stands over the middle note only, a
// bracket over the whole beat.
constexpr unsigned MIDDLE_NOTE = 0b0010;
constexpr unsigned EVERY_NOTE = 0b1111;

// For `none` the answer has no visible effect, since ShowTuplet then asks for no piece to be
// shown.
unsigned SlotsUnder(TupletLook look) {
    return look == TupletLook::number ? MIDDLE_NOTE : EVERY_NOTE;
}

// Whether a voice's stems carry marks beyond their ends in `slots` (a bit per slot): accents,
// and the hi-hat's "o" and "+".
bool VoiceHasMarks(const QuarterData& data, NotatedVoice voice, HihatBefore before,
                   unsigned slots) {
    // Bit n stands for slot n, so 0b0010 lets through slot 1 alone: an accent on the first note
    // does not move a "3" that stands over the middle one.
    const auto inSlots = [slots](std::size_t slot) { return ((slots >> slot) & 1U) != 0; };
    for (const Drum drum : ALL_DRUMS) {
        if (VoiceOf(drum) != voice) {
            continue;
        }
        const HitRow& row = data.Hits(drum);
        for (std::size_t slot = 0; slot < row.size(); ++slot) {
            if (inSlots(slot) && row[slot] == Hit::accent) {
                return true;
            }
        }
    }
    if (voice != NotatedVoice::upper) {
        return false;
    }
    // Asking for the closed hi-hat covers the open strokes too, as DrumRowMarks merges both drums.
    // `before` matters here because a "+" on the first stroke may come from the quarter before.
    const auto marks = DrumRowMarks(data, Drum::hihat, before);
    for (std::size_t slot = 0; slot < marks.size(); ++slot) {
        if (inSlots(slot) && (marks[slot].open || marks[slot].closed)) {
            return true;
        }
    }
    return false;
}

void ShowTuplet(const TupletMark& mark, TupletLook look, bool pastMarks) {
    ShowPiece(mark.bracket, look == TupletLook::bracket);
    ShowPiece(mark.shortBracket, look == TupletLook::shortBracket);
    ShowPiece(mark.number, look == TupletLook::number);
    // The height is set on each draw, not only when marks are present, so a mark moved out for an
    // accented beat comes back to 0 for a plain one.
    if (platform::SceneObject* object = mark.mark.Get(); object != nullptr) {
        glm::vec3 position = object->LocalPosition();
        position.y = pastMarks ? mark.shiftForMarks : 0.0f;
        object->SetLocalPosition(position);
    }
}

void DrawTuplets(const TupletMarks& marks, const QuarterData& data, bool snaresExtended,
                 HihatBefore before) {
    const TupletLook upper = TupletLookOf(data, NotatedVoice::upper);
    ShowTuplet(marks.upper, upper,
               VoiceHasMarks(data, NotatedVoice::upper, before, SlotsUnder(upper)));
    const TupletLook lower = TupletLookOf(data, NotatedVoice::lower);
    const bool lowerMarks = VoiceHasMarks(data, NotatedVoice::lower, before, SlotsUnder(lower));
    // The two lower marks are alternatives. One always receives `none`, so when a face is redrawn
    // with the other stem length the mark at the old beam line goes away.
    ShowTuplet(marks.lower, snaresExtended ? TupletLook::none : lower, lowerMarks);
    ShowTuplet(marks.lowerExtended, snaresExtended ? lower : TupletLook::none, lowerMarks);
}

void LayOutRows(const BeatRows& rows, BeatGrid grid) {
    for (const platform::Ref<NoteGroup>* row : {&rows.hihats, &rows.snares, &rows.kicks}) {
        if (NoteGroup* group = row->Get()) {
            group->LayOutFor(grid);
        }
    }
    for (const platform::Ref<NoteGroup>& row : rows.drumRows) {
        if (NoteGroup* group = row.Get()) {
            group->LayOutFor(grid);
        }
    }
}

} // namespace

TupletLook TupletLookOf(const QuarterData& data, NotatedVoice voice) {
    if (data.grid != BeatGrid::triplets) {
        return TupletLook::none;
    }
    const unsigned long onsets = VoiceOnsets(data.hits, voice).to_ulong();
    constexpr unsigned long ON_THE_BEAT = 0b001;
    constexpr unsigned long ALL_THREE = 0b111;
    constexpr unsigned long ON_THE_THIRD_THIRD = 0b100;
    // Bit n is the stroke on slot n. Clearing the first bit leaves zero for both 0b000 and 0b001,
    // a silent voice and a lone note on the beat.
    if ((onsets & ~ON_THE_BEAT) == 0) {
        return TupletLook::none;
    }
    if (onsets == ALL_THREE) {
        return TupletLook::number;
    }
    // 0b101 and 0b110 reach the third third and take the long bracket; 0b010 and 0b011 end on the
    // second and take the short one.
    return (onsets & ON_THE_THIRD_THIRD) != 0 ? TupletLook::bracket : TupletLook::shortBracket;
}

QuarterRow DrumRowCodes(const QuarterData& data, Drum drum) {
    // If two drums of one voice strike slots 0 and 2 in turn, each head gets the code for a voice
    // with both strokes, not that of a lone stroke.
    const VoiceCodes codes = CodesForOnsets(VoiceOnsets(data.hits, VoiceOf(drum)), data.grid);
    const HitRow& hits = data.Hits(drum);
    QuarterRow row{};
    for (std::size_t slot = 0; slot < SLOTS_PER_QUARTER; ++slot) {
        row[slot] = IsHit(hits[slot]) ? codes.slots[slot] : NoteLength::zero;
    }
    return row;
}

HihatBefore HihatAfter(const QuarterData& data, HihatBefore before) {
    HihatBefore state = before;
    for (std::size_t slot = 0; slot < SLOTS_PER_QUARTER; ++slot) {
        // An open stroke wins over a closed or foot stroke in the same slot. DrumRowMarks follows
        // the same order, and the two must agree or a "+" would come out differently across a
        // quarter's edge.
        if (IsHit(data.Hits(Drum::hihatOpen)[slot])) {
            state = HihatBefore::open;
        } else if (IsHit(data.Hits(Drum::hihat)[slot]) || IsHit(data.Hits(Drum::hihatFoot)[slot])) {
            state = HihatBefore::closed;
        }
    }
    return state;
}

std::array<HihatBefore, QUARTERS_PER_BAR>
HihatsIntoQuarters(const std::array<const QuarterData*, QUARTERS_PER_BAR>& beats) {
    const auto after = [](const QuarterData* beat, HihatBefore before) {
        return beat != nullptr ? HihatAfter(*beat, before) : before;
    };
    // The bar repeats: the hi-hat comes into the first quarter as it leaves the last. One
    // pass from closed finds that, since any stroke decides the state after it.
    HihatBefore state = HihatBefore::closed;
    for (const QuarterData* beat : beats) {
        state = after(beat, state);
    }
    std::array<HihatBefore, QUARTERS_PER_BAR> into{};
    // Each state is stored before the beat's own strokes are applied. If quarter 2 ends open,
    // quarter 4 ends closed and the others have no hi-hat, the result is closed, closed, open,
    // open.
    for (std::size_t quarter = 0; quarter < beats.size(); ++quarter) {
        into[quarter] = state;
        state = after(beats[quarter], state);
    }
    return into;
}

std::array<NoteMarks, SLOTS_PER_QUARTER> DrumRowMarks(const QuarterData& data, Drum drum,
                                                      HihatBefore before) {
    std::array<NoteMarks, SLOTS_PER_QUARTER> marks{};
    const bool hihat = drum == Drum::hihat || drum == Drum::hihatOpen;
    // Either hi-hat drum gives the same marks, since both read the closed row here and the open
    // row below; any other drum reads its own row alone.
    const HitRow& closed = data.Hits(hihat ? Drum::hihat : drum);
    const HitRow& open = data.Hits(Drum::hihatOpen);
    bool afterOpen = before == HihatBefore::open;
    for (std::size_t slot = 0; slot < SLOTS_PER_QUARTER; ++slot) {
        const Hit hit = hihat && IsHit(open[slot]) ? open[slot] : closed[slot];
        marks[slot].accent = hit == Hit::accent;
        marks[slot].ghost = hit == Hit::ghost;
        if (hihat) {
            marks[slot].open = IsHit(open[slot]);
            // Tested before `afterOpen` is updated for this slot: open, closed, closed gives "o",
            // "+" and no mark. A foot stroke in between closes the hi-hat, so the next closed
            // stroke gets no "+".
            marks[slot].closed = afterOpen && IsHit(closed[slot]);
            if (IsHit(open[slot])) {
                afterOpen = true;
            } else if (IsHit(closed[slot]) || IsHit(data.Hits(Drum::hihatFoot)[slot])) {
                afterOpen = false;
            }
        }
    }
    return marks;
}

bool AnyStrokeAt(const QuarterData& data, std::size_t slot) {
    // The size test makes a slot beyond the row count as not struck instead of reading past its
    // end.
    return std::any_of(data.hits.begin(), data.hits.end(),
                       [slot](const HitRow& row) { return slot < row.size() && IsHit(row[slot]); });
}

// The face kind has no bearing on the result. The kick is read from its note codes and the hi-hat
// foot from its strokes, hence two different tests.
bool SnaresExtendedFor(SpinnerType /*type*/, const QuarterData& data) {
    // The lower voice's hands share beams with the feet on the kick's beam line; without a
    // foot they keep stems of normal length, and their singles keep their flags.
    return std::any_of(data.kick.begin(), data.kick.end(), IsStroke) ||
           StrikesAnywhere(data, Drum::hihatFoot);
}

// `snaresExtended` is taken as given, not worked out here; SnaresExtendedFor supplies the rule.
// The one value goes to the snare, the added rows and the triplet marks, which keeps the lower
// voice's stems and its "3" at the same beam line.
void DrawBeat(const BeatRows& rows, const QuarterData& data, bool snaresExtended,
              std::string_view face, HihatBefore before) {
    LayOutRows(rows, data.grid);
    if (NoteGroup* hihats = RowOrLog(rows.hihats, "hi-hat", face)) {
        // Of the main rows only this one needs `before`; the snare and the kick have no open or
        // closed marks and leave it at its default.
        hihats->UpdateNotes(data.hihats, /*extended=*/false, /*isHihat=*/true,
                            DrumRowMarks(data, Drum::hihat, before));
    }
    if (NoteGroup* snares = RowOrLog(rows.snares, "snare", face)) {
        // The cross-stick's strokes have a row of their own on the snare's space.
        snares->UpdateNotes(SnareHeadCodes(data), snaresExtended, /*isHihat=*/false,
                            DrumRowMarks(data, Drum::snare));
    }
    if (NoteGroup* kicks = RowOrLog(rows.kicks, "kick", face)) {
        kicks->UpdateNotes(data.kick, /*extended=*/false, /*isHihat=*/false,
                           DrumRowMarks(data, Drum::kick));
    }
    if (RestGroup* rests = RowOrLog(rows.rests, "rest", face)) {
        rests->UpdateNotes(data.rest);
    }
    if (RestGroup* hihatRests = RowOrLog(rows.hihatRests, "hi-hat rest", face)) {
        hihatRests->UpdateNotes(data.hihatRests);
    }
    DrawAddedRows(rows, data, snaresExtended);
    DrawTuplets(rows.tuplets, data, snaresExtended, before);
}

} // namespace tamboro
