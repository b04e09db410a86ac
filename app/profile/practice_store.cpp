/*
 * Moves the practice settings between memory and one JSON text in the preference store that the
 * caller passes in. Load reads the text into a fresh record, logs what it could not take and then
 * forces the values into range, so its callers get usable settings whatever was stored. Save
 * writes the record as it is given, without a range check.
 */
#include "app/profile/practice_store.h"

#include "platform/json_record.h"
#include "platform/log.h"
#include "platform/prefs.h"

namespace tamboro {

PracticeSettings PracticeStore::Load(platform::PreferenceStore& store) {
    PracticeSettings practice;
    const std::optional<std::string> text = store.GetString(PracticeDataPrefsName);
    if (!text) {
        return practice;
    }
    PracticeSettings candidate;
    const platform::JsonReadResult result = platform::OverwriteJsonRecord(*text, candidate);
    if (!result.isObject) {
        // The copy is made before returning because the next Save overwrites the main key. It
        // replaces a text kept there earlier.
        store.SetString(UnreadablePracticeDataPrefsName, *text);
        platform::Log::Error("The stored practice settings are not a JSON object (" + result.error +
                             "); they are kept under \"" +
                             std::string(UnreadablePracticeDataPrefsName) +
                             "\" and the defaults are used");
        return practice;
    }
    for (const std::string& warning : result.warnings) {
        platform::Log::Warning("Practice settings: " + warning + "; keeping the default");
    }
    // Ranges are checked after parsing, since a member can be read without trouble and still hold
    // a value such as a count-in of 9 bars, which becomes 2.
    for (const std::string& change : candidate.Normalise()) {
        platform::Log::Warning("Practice settings: " + change);
    }
    return candidate;
}

bool PracticeStore::Save(platform::PreferenceStore& store, const PracticeSettings& practice) {
    return store.SetString(PracticeDataPrefsName, ToJson(practice));
}

std::string PracticeStore::ToJson(const PracticeSettings& practice) {
    return platform::WriteJsonRecord(practice);
}

} // namespace tamboro
