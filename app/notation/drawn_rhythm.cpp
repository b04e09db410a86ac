#include "app/notation/drawn_rhythm.h"

#include "app/model/onset_codes.h"
#include "app/notation/beat_rows.h"
#include "app/notation/note_pieces.h"

#include <algorithm>
#include <fmt/format.h>
#include <string>
#include <utility>
#include <vector>

namespace tamboro {
namespace {

// The line a stem ends on and its beams lie on. An extended snare shares the kick's.
enum class BeamLine { hihat, snare, lower };

// One stroke as drawn: its slot in the quarter, the pieces its glyph shows and the line on which
// it can share beams.
struct DrawnNote {
    int slot;
    NotePieces pieces;
    BeamLine line;
};

void AddRow(std::vector<DrawnNote>& voice, const QuarterRow& row, bool isExtended, bool isHihat,
            BeamLine normalLine, BeamLine extendedLine) {
    for (std::size_t slot = 0; slot < row.size(); ++slot) {
        if (!IsStroke(row[slot])) {
            continue;
        }
        const NotePieces pieces = NotePiecesFor(row[slot], isExtended, isHihat);
        // The line follows the pieces' own stemExtended, not the isExtended request, so the two
        // may differ.
        voice.push_back(
            {static_cast<int>(slot), pieces, pieces.stemExtended ? extendedLine : normalLine});
    }
}

// 0 for a quarter, 1 for an eighth, 2 for a sixteenth: the most beams or flags on its stem.
int BeamLevel(const DrawnNote& note, const std::vector<DrawnNote>& voice) {
    // The note's own flags give the starting level; beams can only raise it.
    int level = note.pieces.sixteenthTail ? 2 : (note.pieces.eighthTail ? 1 : 0);
    for (const DrawnNote& other : voice) {
        if (other.line != note.line) {
            continue;
        }
        // A beam's span is counted in slots from the note that carries it, so the distance is
        // taken from that note. With a span of 0 to 2 on slot 0, a note in slot 2 is reached and
        // one in slot 3 is not. The note itself is in the loop too, at distance 0, so its own
        // beams count.
        const auto offset = static_cast<float>(note.slot - other.slot);
        for (std::size_t piece = 0; piece < BEAM_PIECE_COUNT; ++piece) {
            const BeamSpan span = SpanOf(static_cast<BeamPiece>(piece));
            if (other.pieces.beams[piece] && span.from <= offset && offset <= span.to) {
                level = std::max(level, span.level);
            }
        }
    }
    return level;
}

double NotesLength(const std::vector<DrawnNote>& voice) {
    double total = 0.0;
    for (int slot = 0; slot < static_cast<int>(SLOTS_PER_QUARTER); ++slot) {
        // Stays at -1 when no note starts in the slot, which then adds nothing.
        int level = -1;
        bool dotted = false;
        for (const DrawnNote& note : voice) {
            if (note.slot == slot) {
                level = std::max(level, BeamLevel(note, voice));
                // A dot on any note of the chord lengthens the whole chord, even if another note
                // set the level.
                dotted = dotted || note.pieces.dot;
            }
        }
        if (level >= 0) {
            // Levels 0, 1 and 2 give 4, 2 and 1 sixteenths. A dotted eighth in slot 0 and a
            // sixteenth in slot 3 make 3 + 1 = 4.
            total += (4.0 / (1 << level)) * (dotted ? 1.5 : 1.0);
        }
    }
    return total;
}

double RestsLength(const QuarterRow& rests) {
    double total = 0.0;
    for (const NoteLength code : rests) {
        const RestPieces pieces = RestPiecesFor(code);
        double value = 0.0;
        // The order decides when several symbols are set: the quarter rest wins, then the
        // sixteenth, then the eighth. A dot without a rest symbol adds nothing.
        if (pieces.quarterRest) {
            value = 4.0;
        } else if (pieces.sixteenthRest) {
            value = 1.0;
        } else if (pieces.eighthRest) {
            value = 2.0;
        }
        total += value * (pieces.dot ? 1.5 : 1.0);
    }
    return total;
}

constexpr double QUARTER = 4.0;

// A triplet beat's voice, read from its codes: a `quarter` code is two triplet eighths, any
// other one triplet eighth, and the notes and rests of a voice that strikes past the beat
// stand under a "3" (three eighths in the time of two). Its glyphs are not read yet: the
// faces draw a triplet beat's codes with the straight beat's pieces.
double TripletVoiceLength(const QuarterData& beat, NotatedVoice voice, const QuarterRow& rests) {
    const OnsetSet onsets = VoiceOnsets(beat.hits, voice);
    const QuarterRow codes = TripletCodesForOnsets(onsets).slots;
    double length = RestsLength(rests);
    for (std::size_t slot = 0; slot < TRIPLET_SLOTS; ++slot) {
        if (onsets.test(slot)) {
            length += codes[slot] == NoteLength::quarter ? QUARTER : QUARTER / 2.0;
        }
    }
    const bool underThree = (onsets.to_ulong() & ~1UL) != 0;
    return underThree ? length * 2.0 / 3.0 : length;
}

void CheckBeats(const std::vector<QuarterData>& beats, SpinnerType kind, const std::string& place,
                std::string_view name, std::vector<std::string>& faults) {
    for (std::size_t i = 0; i < beats.size(); ++i) {
        const DrawnLengths drawn = DrawnLengthsOf(beats[i], kind);
        for (const auto& [voice, length] :
             {std::pair{"upper", drawn.upper}, std::pair{"lower", drawn.lower}}) {
            // Exact comparison works because every term is a multiple of one half, which a double
            // holds without rounding.
            if (length != QUARTER) {
                faults.push_back(fmt::format("{}: {}[{}]: expected the {} voice to add up to "
                                             "one quarter (4 sixteenths) as drawn, got {}",
                                             name, place, i, voice, length));
            }
        }
    }
}

} // namespace

DrawnLengths DrawnLengthsOf(const QuarterData& beat, SpinnerType kind) {
    // Every row a face draws: the cymbals share the hi-hat's beam line, the lower voice's
    // hands the snare's (or the feet's when extended), the feet their own.
    const bool extended = SnaresExtendedFor(kind, beat);
    std::vector<DrawnNote> upper;
    AddRow(upper, beat.hihats, /*isExtended=*/false, /*isHihat=*/true, BeamLine::hihat,
           BeamLine::hihat);
    std::vector<DrawnNote> lower;
    AddRow(lower, beat.snare, extended, /*isHihat=*/false, BeamLine::snare, BeamLine::lower);
    AddRow(lower, beat.kick, /*isExtended=*/false, /*isHihat=*/false, BeamLine::lower,
           BeamLine::lower);
    for (const Drum drum : ADDED_ROW_DRUMS) {
        const QuarterRow codes = DrumRowCodes(beat, drum);
        if (VoiceOf(drum) == NotatedVoice::upper) {
            AddRow(upper, codes, false, true, BeamLine::hihat, BeamLine::hihat);
        } else if (IsFootDrum(drum)) {
            AddRow(lower, codes, false, true, BeamLine::lower, BeamLine::lower);
        } else {
            AddRow(lower, codes, extended, false, BeamLine::snare, BeamLine::lower);
        }
    }
    if (beat.grid == BeatGrid::triplets) {
        return {TripletVoiceLength(beat, NotatedVoice::upper, beat.hihatRests),
                TripletVoiceLength(beat, NotatedVoice::lower, beat.rest)};
    }
    return {NotesLength(upper) + RestsLength(beat.hihatRests),
            NotesLength(lower) + RestsLength(beat.rest)};
}

// Faults come in catalogue order, even beats before odd and the upper voice before the lower. An
// empty result means every voice adds up.
std::vector<std::string> DrawnRhythmFaults(const SettingsData& settings, std::string_view name) {
    std::vector<std::string> faults;
    const std::vector<PackData>& packs = settings.catalogue.availablePacks;
    for (std::size_t p = 0; p < packs.size(); ++p) {
        for (std::size_t v = 0; v < packs[p].variations.size(); ++v) {
            const VariationData& variation = packs[p].variations[v];
            const std::string place = fmt::format("packs[{}].variations[{}]", p, v);
            CheckBeats(variation.evenData, variation.spinnerType, place + ".even", name, faults);
            CheckBeats(variation.oddData, variation.spinnerType, place + ".odd", name, faults);
        }
    }
    return faults;
}

} // namespace tamboro
