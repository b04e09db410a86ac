/*
 * Turns MIDI drum notes into voice names and back, from text lines that pair a note with a voice.
 * Parse fills an array indexed by note and, beside it, a list of the notes in the order read.
 * VoiceOf reads the array, while NoteOf walks the list, so line order decides which of several
 * notes stands for a voice. The built-in map goes through the same Parse, and VoiceOfDrumKey gives
 * the same names for sequencer keys without a map.
 */
#include "app/listen/drum_note_map.h"

#include "app/model/kit_keys.h"

#include <charconv>
#include <fmt/format.h>

namespace tamboro {
namespace {

// The first note of each voice is the one that plays it.
constexpr std::string_view GENERAL_MIDI_TEXT = R"(36 kick
35 kick
38 snare
37 snare
40 snare
42 hihat
44 hihat
46 hihat
51 ride
53 ride
59 ride
49 crash
57 crash
45 tom
41 tom
43 tom
47 tom
48 tom
50 tom
)";

bool IsVoiceName(std::string_view name) {
    if (name.empty()) {
        return false;
    }
    for (const char c : name) {
        if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-')) {
            return false;
        }
    }
    return true;
}

std::vector<std::string_view> Words(std::string_view line) {
    std::vector<std::string_view> words;
    std::size_t at = 0;
    while (at < line.size()) {
        at = line.find_first_not_of(" \t\r", at);
        if (at == std::string_view::npos) {
            break;
        }
        const std::size_t end = std::min(line.find_first_of(" \t\r", at), line.size());
        words.push_back(line.substr(at, end - at));
        at = end;
    }
    return words;
}

} // namespace

// Keep these names spelled as in GENERAL_MIDI_TEXT: NoteOf compares plain strings, so a different
// spelling finds no note in the built-in map.
std::optional<std::string> VoiceOfDrumKey(int key) {
    switch (key) {
    case KICK_KEY:
        return "kick";
    case SNARE_KEY:
    case CROSS_STICK_KEY:
        return "snare";
    case EVEN_HIHAT_KEY:
    case ODD_HIHAT_KEY:
    case OPEN_HIHAT_KEY:
    case HIHAT_FOOT_KEY:
        return "hihat";
    case RIDE_KEY:
    case RIDE_BELL_KEY:
        return "ride";
    case CRASH_KEY:
        return "crash";
    case HIGH_TOM_KEY:
    case MID_TOM_KEY:
    case FLOOR_TOM_KEY:
        return "tom";
    default:
        return std::nullopt;
    }
}

DrumNoteMap DrumNoteMap::GeneralMidi() {
    // The dereference relies on GENERAL_MIDI_TEXT parsing without a single fault, since Parse sets
    // no map otherwise; keep that true when editing the table.
    return *Parse(GENERAL_MIDI_TEXT, "general MIDI").map;
}

DrumNoteMap::ParseResult DrumNoteMap::Parse(std::string_view text, std::string_view name) {
    ParseResult result;
    DrumNoteMap map;
    int lineNumber = 0;
    std::size_t at = 0;
    while (at <= text.size()) {
        const std::size_t end = std::min(text.find('\n', at), text.size());
        std::string_view line = text.substr(at, end - at);
        // After the last line this is size + 1, which ends the loop; a text ending in a newline
        // gives one more, empty line first.
        at = end + 1;
        ++lineNumber;
        line = line.substr(0, std::min(line.find('#'), line.size()));
        const std::vector<std::string_view> words = Words(line);
        if (words.empty()) {
            continue;
        }
        const auto fault = [&](const std::string& what) {
            result.faults.push_back(fmt::format("{}:{}: {}", name, lineNumber, what));
        };
        if (words.size() != 2) {
            fault(fmt::format("expected \"NOTE VOICE\", got {} words", words.size()));
            continue;
        }
        int note = -1;
        const auto [last, error] =
            std::from_chars(words[0].data(), words[0].data() + words[0].size(), note);
        // from_chars stops at the first character it cannot use, so "36x" leaves `last` short of
        // the word's end, while "-1" parses and is caught by the range check.
        if (error != std::errc() || last != words[0].data() + words[0].size() || note < 0 ||
            note > 127) {
            fault(fmt::format("the note \"{}\" is not a MIDI note 0..127", words[0]));
            continue;
        }
        if (!IsVoiceName(words[1])) {
            fault(fmt::format("the voice \"{}\" is not a name of a-z, 0-9 and -", words[1]));
            continue;
        }
        std::string& voice = map.voices[static_cast<std::size_t>(note)];
        if (!voice.empty()) {
            fault(fmt::format("note {} is mapped twice (\"{}\" before)", note, voice));
            continue;
        }
        voice = std::string(words[1]);
        map.order.push_back(note);
    }
    // One fault withholds the whole map, yet the loop runs on so that one read reports the faults
    // of all lines. A text without entries gives a map without notes.
    if (result.faults.empty()) {
        result.map = std::move(map);
    }
    return result;
}

std::optional<int> DrumNoteMap::NoteOf(std::string_view voice) const {
    for (const int note : order) {
        if (voices[static_cast<std::size_t>(note)] == voice) {
            return note;
        }
    }
    return std::nullopt;
}

std::optional<std::string> DrumNoteMap::VoiceOf(int note) const {
    if (note < 0 || note > 127 || voices[static_cast<std::size_t>(note)].empty()) {
        return std::nullopt;
    }
    return voices[static_cast<std::size_t>(note)];
}

} // namespace tamboro
