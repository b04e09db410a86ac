#pragma once

#include "platform/prefs.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tamboro::platform {

/// What the text of a preference file holds.
struct PreferenceTextParse {
    /// The values, when the text is a JSON object of strings; empty otherwise.
    PreferenceValues values;
    /// Why the text is not a JSON object of strings, e.g. "not valid JSON at line 2,
    /// column 5: ..." (where reading stopped: the end of the offending token) or
    /// "member \"volume\" holds a number, expected a string".
    std::optional<std::string> fault;
    /// Faults that do not lose data, e.g. a key given twice (the last one wins).
    std::vector<std::string> warnings;
};

/// Reads the content of a preference file. Never throws; any bytes are accepted.
PreferenceTextParse ParsePreferenceText(std::string_view text);

/// The file content for `values`: one JSON object of strings, indented, ending in a newline.
/// Every key and value must be StorableText.
std::string FormatPreferenceText(const PreferenceValues& values);

/// True when `text` can be kept as a JSON string, that is, it is valid UTF-8.
bool IsStorableText(std::string_view text);

} // namespace tamboro::platform
