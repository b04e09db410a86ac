/*
 * Copies valid text unchanged; otherwise joins its valid runs, with one U+FFFD for each rejected
 * byte.
 */
#include "platform/render/valid_text.h"

#include "platform/log.h"

#include <algorithm>
#include <fmt/format.h>
#include <glib.h>

namespace tamboro::platform {

std::string ValidText(std::string_view utf8, std::string_view who) {
    const char* end = nullptr;
    if (g_utf8_validate(utf8.data(), static_cast<gssize>(utf8.size()), &end)) {
        return std::string(utf8);
    }
    const auto offset = static_cast<std::size_t>(end - utf8.data());
    Log::Error(fmt::format("{}: invalid UTF-8 at byte {} of [{}]; shown as U+FFFD", who, offset,
                           utf8.substr(0, std::min<std::size_t>(offset, 40))));
    std::string valid;
    while (!utf8.empty()) {
        g_utf8_validate(utf8.data(), static_cast<gssize>(utf8.size()), &end);
        const auto good = static_cast<std::size_t>(end - utf8.data());
        valid.append(utf8.substr(0, good));
        if (good == utf8.size()) {
            break;
        }
        valid.append("\xEF\xBF\xBD");
        // Skipping exactly one byte keeps the loop advancing even when nothing valid came first. A
        // three-byte character cut off after two bytes therefore gives two U+FFFD marks.
        utf8.remove_prefix(good + 1);
    }
    return valid;
}

} // namespace tamboro::platform
