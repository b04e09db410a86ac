// Feeds arbitrary bytes to the preference file reader as the content of the file. The
// reader must never crash, and whatever it accepts must come back unchanged after
// being written out and read again.
#include "platform/prefs/preference_text.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using tamboro::platform::ParsePreferenceText;
    const std::string_view content(reinterpret_cast<const char*>(data), size);

    const tamboro::platform::PreferenceTextParse parsed = ParsePreferenceText(content);
    if (parsed.fault) {
        if (!parsed.values.empty() || parsed.fault->empty()) {
            __builtin_trap(); // a rejected file must leave an empty store and a reason
        }
        return 0;
    }
    for (const auto& [key, value] : parsed.values) {
        if (!tamboro::platform::IsStorableText(key) || !tamboro::platform::IsStorableText(value)) {
            __builtin_trap(); // everything read must be savable
        }
    }
    const tamboro::platform::PreferenceTextParse again =
        ParsePreferenceText(tamboro::platform::FormatPreferenceText(parsed.values));
    if (again.fault || !again.warnings.empty() || again.values != parsed.values) {
        __builtin_trap();
    }
    return 0;
}
