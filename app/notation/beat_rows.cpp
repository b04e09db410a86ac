#include "app/notation/beat_rows.h"

#include "app/notation/note_group.h"
#include "app/notation/rest_group.h"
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

} // namespace

bool SnaresExtendedFor(SpinnerType /*type*/, const QuarterData& data) {
    // Snare and kick of one quarter share beams on the kick's beam line; without a kick the
    // snare keeps stems of normal length, and its singles keep their flags.
    return std::any_of(data.kick.begin(), data.kick.end(), IsStroke);
}

void DrawBeat(const BeatRows& rows, const QuarterData& data, bool snaresExtended,
              std::string_view face) {
    if (NoteGroup* hihats = RowOrLog(rows.hihats, "hi-hat", face)) {
        hihats->UpdateNotes(data.hihats, /*extended=*/false, /*isHihat=*/true);
    }
    if (NoteGroup* snares = RowOrLog(rows.snares, "snare", face)) {
        snares->UpdateNotes(data.snare, snaresExtended, /*isHihat=*/false);
    }
    if (NoteGroup* kicks = RowOrLog(rows.kicks, "kick", face)) {
        kicks->UpdateNotes(data.kick, /*extended=*/false, /*isHihat=*/false);
    }
    if (RestGroup* rests = RowOrLog(rows.rests, "rest", face)) {
        rests->UpdateNotes(data.rest);
    }
    if (RestGroup* hihatRests = RowOrLog(rows.hihatRests, "hi-hat rest", face)) {
        hihatRests->UpdateNotes(data.hihatRests);
    }
}

} // namespace tamboro
