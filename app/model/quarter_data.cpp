/*
 * Picks the row of a beat that a voice names and returns it as a view into that beat, not a copy,
 * so the span must not outlive the record.
 */
#include "app/model/quarter_data.h"

namespace tamboro {

std::span<const NoteLength> QuarterData::Row(BeatType voice) const {
    switch (voice) {
    case BeatType::hihat:
        return hihats;
    case BeatType::snare:
        return snare;
    case BeatType::kick:
        return kick;
    case BeatType::rest:
        return rest;
    case BeatType::none:
        break;
    }
    return {};
}

} // namespace tamboro
