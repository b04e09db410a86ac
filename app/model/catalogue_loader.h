#pragma once

#include "app/model/settings_data.h"

#include <cstddef>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace tamboro {

// The catalogue file (assets/catalogue.json) is JSON in UTF-8. Every member shown is
// required unless marked optional, no other member is allowed, and each appears once:
//
//   {"packs": [                          at least one pack, in display order
//     {"sku": "RFP01",                   unique among the packs
//      "title": "Rock Foundations",      the pack's display title
//      "description": "First grooves",   optional: what the pack teaches, one line
//      "variations": [                   at least one, in display order
//        {"sku": "RFV01",                unique among all variations of all packs
//         "name": "Eighth-Note Rock",    the variation's display name
//         "face": "singleVoice",         face kind: singleVoice, doubleVoice, latin or jazz
//         "bpm": 92,                     hear-it tempo, 20 to 400 beats per minute
//         "sticking": true,              whether play-along may show sticking labels
//         "swing": 66,                   optional: eighths swung, 50 (straight) to 75 percent
//         "even": [BEAT, ...],           beats for quarters 1 and 3, at least one
//         "odd": [BEAT, ...]}]}]}        beats for quarters 2 and 4, as many as "even"
//
// BEAT is one quarter note written as one stroke string per voice over its four sixteenth
// slots, '-' for no stroke: {"hh": "x-x-", "sn": "----", "bd": "x---"} (hi-hat, snare, bass
// drum). 'x' is a plain stroke; the other letters, and the voices beyond the three, are
// optional, so a beat of plain strokes reads as it always has:
//
//   "hh"  hi-hat by stick   x closed, X closed accent, g closed ghost, o open, O open accent
//   "sn"  snare             x, X accent, g ghost, c cross-stick
//   "bd"  bass drum         x, X accent
//   "hf"  hi-hat foot       x            (optional member)
//   "rd"  ride              x bow, X bow accent, b bell, B bell accent   (optional)
//   "cr"  crash             x, X accent  (optional)
//   "t1" "t2" "t3"          high, mid and floor tom: x, X accent, g ghost (optional)
//
// A beat on the triplet grid (three equal notes to the quarter, at 0, 1/3 and 2/3 of it) writes
// every row in three letters: {"hh": "xxx", "sn": "---", "bd": "x--"}. It may say so with the
// optional member "grid": "triplet" ("sixteenth", the default, for four-letter rows); without
// it, a three-letter "hh" row makes the beat a triplet beat. Straight and triplet beats may
// stand in one list, and so sit side by side in one bar.
//
// A slot holds at most two hand strokes (everything but "bd" and "hf"), and never the open
// hi-hat with the foot that closes it. The note-length codes are derived from the strokes
// (onset_codes.h), and the face templates are named after the face kind (variation_data.h).

/// Faults listed one by one; any further ones are only counted.
inline constexpr std::size_t MAX_LISTED_FAULTS = 50;

/// The outcome of reading a catalogue: the records, or the faults found.
struct CatalogueLoadResult {
    /// The catalogue; null when the document has any fault. Records never move once loaded.
    std::unique_ptr<SettingsData> settings;
    /// One line per fault: "<file>: <place>: <what was expected>", the place being a path
    /// like packs[1].variations[0].even[3].hh ("document" for the whole), or for invalid
    /// JSON "line L, column C". The app shows the same lines when it refuses a catalogue.
    /// At most MAX_LISTED_FAULTS of them, in the order found.
    std::vector<std::string> faults;
    /// Faults found beyond those listed.
    std::size_t unlistedFaults = 0;

    bool Ok() const { return settings != nullptr; }
};

/// Reads a catalogue document; `nameForMessages` starts every fault line.
CatalogueLoadResult LoadCatalogueText(std::string_view text, std::string_view nameForMessages);

/// Reads the catalogue file at `path`; an unreadable file is one fault.
CatalogueLoadResult LoadCatalogueFile(const std::filesystem::path& path);

/// The lines that report `result`'s faults: the listed ones, then "... and N more faults"
/// when some were only counted.
std::vector<std::string> FaultReport(const CatalogueLoadResult& result);

/// Logs each line of FaultReport as an error line.
void LogCatalogueFaults(const CatalogueLoadResult& result);

/// The catalogue that ships with the app, in the assets folder (see FindAssetsFolder in
/// platform/files.h).
std::filesystem::path ShippedCataloguePath();

} // namespace tamboro
