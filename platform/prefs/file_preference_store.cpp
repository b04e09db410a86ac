/*
 * Reads the preference file once, when a store is constructed, and rewrites it whole on each save.
 * Opening turns the file into values plus a status, and the status governs the rest of the run:
 * after LeftInPlace no save touches the file, while after the other three each save checks the
 * permissions and then writes. Failures on either path are logged here and come back as a status
 * or as false.
 */
#include "platform/files.h"
#include "platform/log.h"
#include "platform/prefs.h"
#include "platform/prefs/preference_text.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <ctime>
#include <fmt/format.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace tamboro::platform {

// Carries the result from OpenPreferenceFile to the private constructor, because the base class
// needs the values before the members are set.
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
    // The stamp takes 17 of the 32 characters: 8 for the date, the T, 6 for the time, the Z and
    // the terminating zero.
    std::array<char, 32> stamp{};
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
        // Reporting LeftInPlace makes Save refuse, so the content stays on disk for someone to
        // repair.
        return LeftInPlace();
    }
    Log::Error(fmt::format("preferences file \"{}\" is unusable: {}; moved it to \"{}\" and "
                           "starting with empty preferences",
                           path.string(), fault, moved.newPath->string()));
    return {.values = {}, .status = PreferenceFileStatus::SetAside, .asidePath = moved.newPath};
}

bool InGroup(gid_t group) {
    // The effective group is tested on its own, since POSIX leaves open whether getgroups lists
    // it.
    if (group == ::getegid()) {
        return true;
    }
    // A size of 0 asks only for the count. A result of -1 from the second call is taken as no
    // groups at all.
    const int count = ::getgroups(0, nullptr);
    std::vector<gid_t> groups(static_cast<std::size_t>(std::max(count, 0)));
    const int got = ::getgroups(static_cast<int>(groups.size()), groups.data());
    return std::find(groups.begin(), groups.begin() + std::max(got, 0), group) !=
           groups.begin() + std::max(got, 0);
}

// True when the permissions of the file at `path` do not let us write it: its owner made
// it read-only, or it is another user's or group's file. Judged by the permission bits
// that apply to us, even where the administrator could write anyway.
bool IsWriteProtected(const std::filesystem::path& path) {
    struct stat info {};
    // A missing file, or something other than a regular file, is not write protection, so Save
    // goes on and reports what the write itself runs into.
    if (::stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) {
        return false;
    }
    // Just one class of bits applies, as in the POSIX check: with mode 0464 our own file counts as
    // protected although its group may write.
    if (info.st_uid == ::geteuid()) {
        return (info.st_mode & S_IWUSR) == 0;
    }
    if (InGroup(info.st_gid)) {
        return (info.st_mode & S_IWGRP) == 0;
    }
    return (info.st_mode & S_IWOTH) == 0;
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
        return UnreadableFile(path, *content.fault);
    case FileContent::Kind::Read:
        break;
    }
    PreferenceTextParse parsed = ParsePreferenceText(content.bytes);
    // Warnings are logged before the fault is looked at, so they also show for a file that is then
    // moved aside.
    for (const std::string& warning : parsed.warnings) {
        Log::Warning(fmt::format("preferences file \"{}\": {}", path.string(), warning));
    }
    if (parsed.fault) {
        return SetFaultyFileAside(path, *parsed.fault);
    }
    return {.values = std::move(parsed.values),
            .status = PreferenceFileStatus::Loaded,
            .asidePath = {}};
}

} // namespace

// Passes a copy of the path: the order of evaluating arguments is unspecified, so moving it could
// leave OpenPreferenceFile with an empty path.
FilePreferenceStore::FilePreferenceStore(std::filesystem::path path)
    : FilePreferenceStore(path, OpenPreferenceFile(path)) {}

FilePreferenceStore::FilePreferenceStore(std::filesystem::path path, OpenedPreferenceFile opened)
    : PreferenceStore(std::move(opened.values)), path_(std::move(path)), status_(opened.status),
      asidePath_(std::move(opened.asidePath)) {}

bool FilePreferenceStore::Save(const PreferenceValues& values) {
    if (status_ == PreferenceFileStatus::LeftInPlace) {
        Log::Error(fmt::format("not saving preferences to \"{}\": the file there could not be "
                               "read or moved aside at start, so it is kept as it is",
                               path_.string()));
        return false;
    }
    // Needed because a rename over a file asks for write permission on its folder, not on the
    // file, so a read-only file would be replaced. Checked on each save, so restored permissions
    // take effect in the same run.
    if (IsWriteProtected(path_)) {
        if (!writeProtectionReported_) {
            writeProtectionReported_ = true;
            // A warning: the owner chose this, and the settings hub reports the failed save.
            Log::Warning(fmt::format("not saving preferences to \"{}\": its permissions do not "
                                     "let us write it, so it is kept as it is; changes last "
                                     "until the app closes",
                                     path_.string()));
        }
        return false;
    }
    if (const std::optional<FileFault> fault =
            WriteFileAtomically(path_, FormatPreferenceText(values))) {
        Log::Error(fmt::format("cannot save preferences to \"{}\": {}", path_.string(),
                               fault->Describe()));
        return false;
    }
    return true;
}

} // namespace tamboro::platform
