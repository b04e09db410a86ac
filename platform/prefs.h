#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tamboro::platform {

/// Preference values by key, in key order.
using PreferenceValues = std::map<std::string, std::string, std::less<>>;

/// A key → text store for what the app remembers between runs. Main thread only.
///
/// Keys and values must be valid UTF-8, because the file store keeps them as JSON
/// strings; other text is refused (logged, SetString returns false, nothing changes).
/// Every change is saved at once by the implementation's Save hook.
/// @code
///   store.SetString("tamboro-player-data", text);
///   const std::string text = store.GetStringOr("tamboro-player-data", "");
/// @endcode
class PreferenceStore {
public:
    virtual ~PreferenceStore() = default;
    PreferenceStore(const PreferenceStore&) = delete;
    PreferenceStore& operator=(const PreferenceStore&) = delete;

    bool HasKey(std::string_view key) const;
    /// The value under `key`, or nothing when the key is not stored.
    std::optional<std::string> GetString(std::string_view key) const;
    /// The value under `key`, or `fallback` when the key is not stored.
    std::string GetStringOr(std::string_view key, std::string_view fallback) const;
    /// Stores `value` under `key` and saves. Returns false when the text was refused (not
    /// UTF-8) or the save failed; a value that failed to save stays in memory, so the run
    /// keeps working, and the next successful save writes it too.
    bool SetString(std::string_view key, std::string_view value);
    /// Removes `key` and saves. Returns false only when the save failed (the key stays
    /// removed in memory); removing a key that is not stored saves nothing and returns true.
    bool DeleteKey(std::string_view key);
    /// Every stored key, in key order.
    std::vector<std::string> Keys() const;
    const PreferenceValues& Values() const { return values_; }

protected:
    PreferenceStore() = default;
    explicit PreferenceStore(PreferenceValues initial) : values_(std::move(initial)) {}

    /// Saves all values after a change. Returns false when that failed, after logging why.
    virtual bool Save(const PreferenceValues& values) = 0;

private:
    PreferenceValues values_;
};

/// Keeps values in memory only: for tests, and for commands that must never touch the
/// user's settings.
class MemoryPreferenceStore final : public PreferenceStore {
public:
    explicit MemoryPreferenceStore(PreferenceValues initial = {})
        : PreferenceStore(std::move(initial)) {}

    /// Number of successful saves so far (each accepted change is one save).
    std::size_t SaveCount() const { return saveCount_; }
    /// While on, every save fails and logs an error, as a failing disk would.
    void SimulateSaveFailure(bool fail) { failSaves_ = fail; }

protected:
    bool Save(const PreferenceValues& values) override;

private:
    std::size_t saveCount_ = 0;
    bool failSaves_ = false;
};

/// What a FilePreferenceStore found at its path when it opened.
enum class PreferenceFileStatus {
    Missing,     ///< no file: the store starts empty; the first save creates it
    Loaded,      ///< the file was read
    SetAside,    ///< the file was not a JSON object of strings: renamed aside, store empty
    LeftInPlace, ///< the file could not be read or renamed: kept as is, and never saved over
};

struct OpenedPreferenceFile; // what a FilePreferenceStore read at open (internal)

/// Keeps values in one JSON object file of strings, by default DefaultPreferencePath().
///
/// Opening never fails: a faulty file is renamed aside to "<name>.corrupt-<UTC time>" (a
/// "-2", "-3" ... suffix keeps earlier aside files), logged as an error, and the store
/// starts empty. A file that cannot even be read is logged, left where it is, and the
/// store never writes over it in this run, so no data is lost.
///
/// Every save is atomic: a temporary file in the same folder is written and synced, then
/// renamed over the file, and the folder is synced. The folder is created when missing.
/// A failed save logs an error naming the file and the OS reason, leaves the previous file
/// whole and removes the temporary file; temporary files of saves that were killed are
/// removed when a store opens. A symbolic link at the path is kept: the file it points to
/// is replaced, or created when the link points to no file yet. The new file keeps the
/// old one's permissions and group. A file whose permissions do not let us write it is
/// never replaced: the first save logs one warning, every save returns false, and the
/// values live in memory only.
/// @code
///   FilePreferenceStore store(DefaultPreferencePath());
///   if (!store.SetString("key", "value")) { /* already logged; the value is kept in memory */ }
/// @endcode
class FilePreferenceStore final : public PreferenceStore {
public:
    explicit FilePreferenceStore(std::filesystem::path path);

    const std::filesystem::path& Path() const { return path_; }
    PreferenceFileStatus Status() const { return status_; }
    /// Where a faulty file was moved on open (status SetAside), else nothing.
    const std::optional<std::filesystem::path>& AsidePath() const { return asidePath_; }

protected:
    bool Save(const PreferenceValues& values) override;

private:
    FilePreferenceStore(std::filesystem::path path, OpenedPreferenceFile opened);

    std::filesystem::path path_;
    PreferenceFileStatus status_;
    std::optional<std::filesystem::path> asidePath_;
    bool writeProtectionReported_ = false;
};

/// "$XDG_CONFIG_HOME/tamboro/preferences.json" when that variable holds an absolute path,
/// else "$HOME/.config/tamboro/preferences.json", else the same under the home folder of
/// the user database, else (logged as a warning) "tamboro/preferences.json" in the current
/// folder.
std::filesystem::path DefaultPreferencePath();

} // namespace tamboro::platform
