#include "app/notation/beat_rows.h"

#include "app/model/onset_codes.h"
#include "app/notation/note_group.h"
#include "app/notation/rest_group.h"
#include "platform/engine.h"
#include "platform/log.h"

#include <algorithm>
#include <fmt/format.h>

namespace tamboro {
namespace {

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

bool IsCrossHead(Drum drum) {
    return drum != Drum::highTom && drum != Drum::midTom && drum != Drum::floorTom;
}

void DrawAddedRows(const BeatRows& rows, const QuarterData& data, bool snaresExtended) {
    for (std::size_t i = 0; i < ADDED_ROW_DRUMS.size(); ++i) {
        NoteGroup* group = rows.drumRows[i].Get();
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
    QuarterRow row = data.snare;
    for (std::size_t slot = 0; slot < SLOTS_PER_QUARTER; ++slot) {
        if (IsHit(data.Hits(Drum::crossStick)[slot]) && !IsHit(data.Hits(Drum::snare)[slot])) {
            row[slot] = NoteLength::zero;
        }
    }
    return row;
}

} // namespace

QuarterRow DrumRowCodes(const QuarterData& data, Drum drum) {
    const VoiceCodes codes = CodesForOnsets(VoiceOnsets(data.hits, VoiceOf(drum)));
    const HitRow& hits = data.Hits(drum);
    QuarterRow row{};
    for (std::size_t slot = 0; slot < SLOTS_PER_QUARTER; ++slot) {
        row[slot] = IsHit(hits[slot]) ? codes.slots[slot] : NoteLength::zero;
    }
    return row;
}

std::array<NoteMarks, SLOTS_PER_QUARTER> DrumRowMarks(const QuarterData& data, Drum drum) {
    std::array<NoteMarks, SLOTS_PER_QUARTER> marks{};
    const bool hihat = drum == Drum::hihat || drum == Drum::hihatOpen;
    const HitRow& closed = data.Hits(hihat ? Drum::hihat : drum);
    const HitRow& open = data.Hits(Drum::hihatOpen);
    bool afterOpen = false;
    for (std::size_t slot = 0; slot < SLOTS_PER_QUARTER; ++slot) {
        const Hit hit = hihat && IsHit(open[slot]) ? open[slot] : closed[slot];
        marks[slot].accent = hit == Hit::accent;
        marks[slot].ghost = hit == Hit::ghost;
        if (hihat) {
            marks[slot].open = IsHit(open[slot]);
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
    return std::any_of(data.hits.begin(), data.hits.end(),
                       [slot](const HitRow& row) { return slot < row.size() && IsHit(row[slot]); });
}

bool SnaresExtendedFor(SpinnerType /*type*/, const QuarterData& data) {
    // The lower voice's hands share beams with the feet on the kick's beam line; without a
    // foot they keep stems of normal length, and their singles keep their flags.
    return std::any_of(data.kick.begin(), data.kick.end(), IsStroke) ||
           StrikesAnywhere(data, Drum::hihatFoot);
}

void DrawBeat(const BeatRows& rows, const QuarterData& data, bool snaresExtended,
              std::string_view face) {
    if (NoteGroup* hihats = RowOrLog(rows.hihats, "hi-hat", face)) {
        hihats->UpdateNotes(data.hihats, /*extended=*/false, /*isHihat=*/true,
                            DrumRowMarks(data, Drum::hihat));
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
}

} // namespace tamboro
