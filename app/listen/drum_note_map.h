#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tamboro {

/// The voice a stroke of drum sequencer key `key` plays, named as the General MIDI map names
/// it: 60 "kick"; 61 and the cross-stick 66 "snare"; 62 to 65 (closed, open, foot) "hihat";
/// 67 and 68 "ride"; 69 "crash"; 72 to 74 "tom"; nullopt for keys that are no drum (clicks).
std::optional<std::string> VoiceOfDrumKey(int key);

/// Which voice each MIDI drum note plays, as the judge hears a kit. Read from a text file
/// of "NOTE VOICE" lines ('#' starts a comment), so a kit that sends other notes can be
/// mapped without a rebuild.
class DrumNoteMap {
public:
    /// The General MIDI drum map (kick 35/36, snare 37/38/40, hi-hat 42/44/46, ride
    /// 51/53/59, crash 49/57, toms 41/43/45/47/48/50).
    static DrumNoteMap GeneralMidi();

    struct ParseResult;
    /// Reads the text of a map file; `name` names it in the faults.
    static ParseResult Parse(std::string_view text, std::string_view name);

    /// The voice of note `note`, or nullopt when the map leaves it out.
    std::optional<std::string> VoiceOf(int note) const;
    /// The note that plays `voice`: the first the file maps to it.
    std::optional<int> NoteOf(std::string_view voice) const;

private:
    std::array<std::string, 128> voices{}; ///< empty: not mapped
    std::vector<int> order;                ///< notes in the file's order
};

struct DrumNoteMap::ParseResult {
    std::optional<DrumNoteMap> map;
    std::vector<std::string> faults; ///< "NAME:LINE: what is wrong"
};

} // namespace tamboro
