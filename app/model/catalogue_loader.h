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
// required, no other member is allowed, and each member appears once:
//
//   {"packs": [                          at least one pack, in display order
//     {"sku": "RFP01",                   unique among the packs
//      "title": "Rock Foundations",      the pack's display title
//      "variations": [                   at least one, in display order
//        {"sku": "RFV01",                unique among all variations of all packs
//         "name": "Eighth-Note Rock",    the variation's display name
//         "face": "singleVoice",         face kind: singleVoice, doubleVoice, latin or jazz
//         "bpm": 92,                     hear-it tempo, 20 to 400 beats per minute
//         "sticking": true,              whether play-along may show sticking labels
//         "even": [BEAT, ...],           beats for quarters 1 and 3, at least one
//         "odd": [BEAT, ...]}]}]}        beats for quarters 2 and 4, as many as "even"
//
// BEAT is one quarter note written as one onset string per voice over its four sixteenth
// slots, 'x' a stroke and '-' none: {"hh": "x-x-", "sn": "----", "bd": "x---"} (hi-hat,
// snare, bass drum). The note-length codes are derived from the onsets (onset_codes.h), and
// the face templates are named after the face kind (variation_data.h).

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
