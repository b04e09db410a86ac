/*
 * Answers lookups from the values_ map in memory and hands that whole map to Save after a change.
 * Lookups never reach Save, so they see what memory holds even when the last save failed.
 */
#include "platform/log.h"
#include "platform/prefs.h"
#include "platform/prefs/preference_text.h"

#include <fmt/format.h>

namespace tamboro::platform {

bool PreferenceStore::HasKey(std::string_view key) const {
    return values_.contains(key);
}

std::optional<std::string> PreferenceStore::GetString(std::string_view key) const {
    const auto found = values_.find(key);
    if (found == values_.end()) {
        return std::nullopt;
    }
    return found->second;
}

std::string PreferenceStore::GetStringOr(std::string_view key, std::string_view fallback) const {
    const auto found = values_.find(key);
    return found == values_.end() ? std::string(fallback) : found->second;
}

// Key and value are both checked before the map is touched, so refused text leaves the stored
// values as they were and triggers no save.
bool PreferenceStore::SetString(std::string_view key, std::string_view value) {
    if (!IsStorableText(key)) {
        Log::Error("cannot store a preference: its key is not valid UTF-8 text");
        return false;
    }
    if (!IsStorableText(value)) {
        Log::Error(
            fmt::format("cannot store preference \"{}\": the value is not valid UTF-8 text", key));
        return false;
    }
    values_.insert_or_assign(std::string(key), std::string(value));
    // A false result here means the save failed; the new value still stays in values_.
    return Save(values_);
}

bool PreferenceStore::DeleteKey(std::string_view key) {
    const auto found = values_.find(key);
    if (found == values_.end()) {
        // Deleting an absent key counts as success and skips the save, since nothing changed.
        return true;
    }
    values_.erase(found);
    return Save(values_);
}

std::vector<std::string> PreferenceStore::Keys() const {
    std::vector<std::string> keys;
    keys.reserve(values_.size());
    for (const auto& entry : values_) {
        keys.push_back(entry.first);
    }
    return keys;
}

} // namespace tamboro::platform
