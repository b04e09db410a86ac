/*
 * Picks the path of a per-user state file from the environment, then from the user database,
 * without creating the folder or checking that it exists.
 */
#include "platform/files.h"

#include <cstdlib>
#include <pwd.h>
#include <unistd.h>
#include <vector>

namespace tamboro::platform {
namespace {

namespace fs = std::filesystem;

std::optional<fs::path> EnvironmentFolder(const char* name) {
    const char* value = std::getenv(name);
    // Set but empty counts as unset; an empty HOME would otherwise give the relative path
    // .local/state/tamboro.
    if (value == nullptr || *value == '\0') {
        return std::nullopt;
    }
    return fs::path(value);
}

std::optional<fs::path> UserDatabaseHome() {
    const long bufferSize = ::sysconf(_SC_GETPW_R_SIZE_MAX);
    // sysconf returns -1 when there is no stated limit, hence the fallback size.
    std::vector<char> buffer(bufferSize > 0 ? static_cast<std::size_t>(bufferSize) : 16384);
    passwd entry{};
    passwd* found = nullptr;
    // A user without an entry gives a zero return and a null found, so both are checked.
    if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) != 0 ||
        found == nullptr || found->pw_dir == nullptr || *found->pw_dir == '\0') {
        return std::nullopt;
    }
    // pw_dir points into buffer, so it is copied before buffer goes.
    return fs::path(found->pw_dir);
}

} // namespace

std::optional<fs::path> UserStateFile(std::string_view fileName) {
    const fs::path inFolder = fs::path("tamboro") / fileName;
    // A relative XDG_STATE_HOME is invalid by the base-directory rules and is ignored.
    if (const auto state = EnvironmentFolder("XDG_STATE_HOME"); state && state->is_absolute()) {
        return *state / inFolder;
    }
    if (const auto home = EnvironmentFolder("HOME")) {
        return *home / ".local" / "state" / inFolder;
    }
    if (const auto home = UserDatabaseHome()) {
        return *home / ".local" / "state" / inFolder;
    }
    return std::nullopt;
}

} // namespace tamboro::platform
