/*
 * Loads the preferences once, at construction, and rewrites the whole file on every save. Opening
 * turns each outcome of reading and parsing into a status with its starting values, and Save later
 * consults that status to decide whether the path may be written. Unusable text is moved aside
 * before the store starts empty, so the first save cannot destroy it. Failures are logged here; a
 * caller sees them only as the status or as a false result.
 */
#include "platform/files.h"
#include "platform/log.h"
#include "platform/prefs.h"
#include "platform/prefs/preference_text.h"

#include <array>
#include <chrono>
#include <ctime>
#include <fmt/format.h>

namespace tamboro::platform {

// Carries the result of opening into the private constructor, because the base class needs the
// values before the members are set. `asidePath` is filled only with status SetAside.
struct OpenedPreferenceFile {
    PreferenceValues values;
    PreferenceFileStatus status = PreferenceFileStatus::Missing;
    std::optional<std::filesystem::path> asidePath;
};

namespace {

// ".corrupt-20250101T120000Z": sorts by time, and stays a valid name on every file system.
std::string AsideSuffix(std::chrono::system_clock::time_point now) {
    const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    std::array<char, 32> stamp{};
    // The stamp takes 16 characters and a terminator, within the 32 available. It resolves whole
    // seconds, so two files set aside in the same second get the same suffix and the later one is
    // told apart by its "-2".
    std::strftime(stamp.data(), stamp.size(), "%Y%m%dT%H%M%SZ", &utc);
    return fmt::format(".corrupt-{}", stamp.data());
}

OpenedPreferenceFile LeftInPlace() {
    return {.values = {}, .status = PreferenceFileStatus::LeftInPlace, .asidePath = {}};
}

OpenedPreferenceFile UnreadableFile(const std::filesystem::path& path, const FileFault& fault) {
    Log::Error(fmt::format("cannot read preferences file \"{}\": {}; starting with empty "
                           "preferences, and the file is left as it is and not saved over",
                           path.string(), fault.reason));
    return LeftInPlace();
}

OpenedPreferenceFile SetFaultyFileAside(const std::filesystem::path& path, std::string_view fault) {
    const MovedAside moved =
        MoveAsideWithoutReplacing(path, AsideSuffix(std::chrono::system_clock::now()));
    if (!moved.newPath) {
        Log::Error(fmt::format("preferences file \"{}\" is unusable: {}; it could not be moved "
                               "aside ({}), so it is left as it is and not saved over; starting "
                               "with empty preferences",
                               path.string(), fault, moved.fault->Describe()));
        // The faulty file still holds the path, so this status must block saving; the `SetAside`
        // status below leaves the path free for the next save.
        return LeftInPlace();
    }
    Log::Error(fmt::format("preferences file \"{}\" is unusable: {}; moved it to \"{}\" and "
                           "starting with empty preferences",
                           path.string(), fault, moved.newPath->string()));
    return {.values = {}, .status = PreferenceFileStatus::SetAside, .asidePath = moved.newPath};
}

OpenedPreferenceFile OpenPreferenceFile(const std::filesystem::path& path) {
    if (const std::size_t removed = RemoveStaleTemporaryFiles(path); removed > 0) {
        Log::Info(fmt::format("removed {} temporary file(s) left beside \"{}\" by saves that "
                              "were cut short",
                              removed, path.string()));
    }
    FileContent content = ReadWholeFile(path, MAX_TEXT_FILE_BYTES);
    switch (content.kind) {
    case FileContent::Kind::Missing:
        return {.values = {}, .status = PreferenceFileStatus::Missing, .asidePath = {}};
    case FileContent::Kind::Failed:
        // A file that could not be read is not renamed, since its content was never judged and may
        // be good.
        return UnreadableFile(path, *content.fault);
    case FileContent::Kind::Read:
        break;
    }
    PreferenceTextParse parsed = ParsePreferenceText(content.bytes);
    for (const std::string& warning : parsed.warnings) {
        Log::Warning(fmt::format("preferences file \"{}\": {}", path.string(), warning));
    }
    // Warnings alone do not reject the file. A fault does, and `parsed.values` is then dropped as
    // a whole.
    if (parsed.fault) {
        return SetFaultyFileAside(path, *parsed.fault);
    }
    return {.values = std::move(parsed.values),
            .status = PreferenceFileStatus::Loaded,
            .asidePath = {}};
}

} // namespace

// `path` is copied for the first argument and not moved: the order in which arguments are
// evaluated is unspecified, so a move could empty it before OpenPreferenceFile reads it.
FilePreferenceStore::FilePreferenceStore(std::filesystem::path path)
    : FilePreferenceStore(path, OpenPreferenceFile(path)) {}

FilePreferenceStore::FilePreferenceStore(std::filesystem::path path, OpenedPreferenceFile opened)
    : PreferenceStore(std::move(opened.values)), path_(std::move(path)), status_(opened.status),
      asidePath_(std::move(opened.asidePath)) {}

bool FilePreferenceStore::Save(const PreferenceValues& values) {
    // The status never changes after construction, so every save of this store is refused. The
    // false result reaches the caller of SetString or DeleteKey, while the change stays in memory.
    if (status_ == PreferenceFileStatus::LeftInPlace) {
        Log::Error(fmt::format("not saving preferences to \"{}\": the file there could not be "
                               "read or moved aside at start, so it is kept as it is",
                               path_.string()));
        return false;
    }
    // All values are written and not just the changed one, so a change whose save failed earlier
    // goes out with the next successful save.
    if (const std::optional<FileFault> fault =
            WriteFileAtomically(path_, FormatPreferenceText(values))) {
        Log::Error(fmt::format("cannot save preferences to \"{}\": {}", path_.string(),
                               fault->Describe()));
        return false;
    }
    return true;
}

} // namespace tamboro::platform
