#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tamboro {

/// One note-on of a Standard MIDI File, placed in time by the file's own tempo map.
struct MidiTakeNote {
    double seconds = 0.0; ///< from the file's tick 0
    int note = 0;         ///< 0..127
    int velocity = 0;     ///< 1..127 (a note-on of velocity 0 is a note-off and left out)
    int channel = 0;      ///< 0..15
};

/// The notes of a recorded MIDI take, in time order, and where the file ends.
struct MidiTake {
    std::vector<MidiTakeNote> notes;
    double endSeconds = 0.0; ///< the last event of any track
};

struct MidiTakeResult {
    std::optional<MidiTake> take;
    std::string fault; ///< "byte N: what is wrong" when take is empty
};

/// Reads a Standard MIDI File (format 0, 1 or 2; ticks per quarter or SMPTE frames). Tempo
/// changes of every track form one tempo map (120 beats per minute until the first).
MidiTakeResult ReadMidiTake(std::string_view bytes);

} // namespace tamboro
