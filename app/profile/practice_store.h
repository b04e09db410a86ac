#pragma once

#include "app/profile/practice_settings.h"

#include <string>
#include <string_view>

namespace tamboro::platform {
class PreferenceStore;
}

namespace tamboro {

/// Keeps the practice settings as one JSON text under their own preference key, beside
/// the player record and stored the same way.
class PracticeStore {
public:
    static constexpr std::string_view PracticeDataPrefsName = "tamboro-practice-data";
    /// Where a stored text that could not be read is kept, so that the next save cannot
    /// destroy it.
    static constexpr std::string_view UnreadablePracticeDataPrefsName =
        "tamboro-practice-data.unreadable";

    /// The defaults, overwritten from the stored text when there is one. A text that is not
    /// a JSON object is kept aside and the defaults are used, with one log line.
    static PracticeSettings Load(platform::PreferenceStore& store);
    /// Writes the whole record; false when the store could not save it (already logged).
    static bool Save(platform::PreferenceStore& store, const PracticeSettings& practice);

    static std::string ToJson(const PracticeSettings& practice);
};

} // namespace tamboro
