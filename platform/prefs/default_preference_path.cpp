/*
 * Tries the sources of a per-user settings folder in a fixed order and returns the first that
 * yields a path, with a warning before the relative fallback. It only builds the path: no folder
 * is created or looked up on disk here.
 */
#include "platform/log.h"
#include "platform/prefs.h"

#include <cstdlib>
#include <pwd.h>
#include <unistd.h>
#include <vector>

namespace tamboro::platform {
namespace {

namespace fs = std::filesystem;

std::optional<fs::path> EnvironmentPath(const char* name) {
    const char* value = std::getenv(name);
    if (value == nullptr || *value == '\0') {
        return std::nullopt;
    }
    return fs::path(value);
}

std::optional<fs::path> UserDatabaseHome() {
    long bufferSize = ::sysconf(_SC_GETPW_R_SIZE_MAX);
    // sysconf gives -1 when the system names no limit; 16384 bytes are used then. The strings of
    // `entry` live in this buffer, so the home folder is copied into a path before returning.
    std::vector<char> buffer(bufferSize > 0 ? static_cast<std::size_t>(bufferSize) : 16384);
    passwd entry{};
    passwd* found = nullptr;
    if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) != 0 ||
        found == nullptr || found->pw_dir == nullptr || *found->pw_dir == '\0') {
        return std::nullopt;
    }
    return fs::path(found->pw_dir);
}

} // namespace

fs::path DefaultPreferencePath() {
    // Must stay relative: the `/` of fs::path drops its left side when the right one is absolute.
    const fs::path inFolder = fs::path("tamboro") / "preferences.json";
    // A relative XDG_CONFIG_HOME is invalid by the base-directory rules and is ignored.
    if (const auto config = EnvironmentPath("XDG_CONFIG_HOME"); config && config->is_absolute()) {
        return *config / inFolder;
    }
    if (const auto home = EnvironmentPath("HOME")) {
        return *home / ".config" / inFolder;
    }
    if (const auto home = UserDatabaseHome()) {
        return *home / ".config" / inFolder;
    }
    Log::Warning("no home folder is known (HOME is not set); keeping preferences in \"" +
                 inFolder.string() + "\" under the current folder");
    return inFolder;
}

} // namespace tamboro::platform
