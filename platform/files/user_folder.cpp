/*
 * Finds a user's configuration, state or music folder by trying the kind's own environment
 * variable, then HOME, then the user database. The last two give a home, to which the kind's
 * subfolder is added. Paths are only composed, not looked up on disk or created.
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
    // An empty variable counts as unset, so the caller tries its next source.
    if (value == nullptr || *value == '\0') {
        return std::nullopt;
    }
    return fs::path(value);
}

std::optional<fs::path> UserDatabaseHome() {
    const long bufferSize = ::sysconf(_SC_GETPW_R_SIZE_MAX);
    // sysconf gives -1 when there is no fixed limit, hence the fallback size.
    std::vector<char> buffer(bufferSize > 0 ? static_cast<std::size_t>(bufferSize) : 16384);
    passwd entry{};
    passwd* found = nullptr;
    // A user without an entry can give 0 with found null, so both are tested.
    if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) != 0 ||
        found == nullptr || found->pw_dir == nullptr || *found->pw_dir == '\0') {
        return std::nullopt;
    }
    // pw_dir points into buffer, so it is copied before buffer is destroyed.
    return fs::path(found->pw_dir);
}

struct FolderRule {
    const char* variable; ///< names the folder itself
    const char* inHome;   ///< the folder under the home without it
};

FolderRule RuleOf(UserFolder kind) {
    switch (kind) {
    case UserFolder::Config:
        return {"XDG_CONFIG_HOME", ".config"};
    case UserFolder::State:
        return {"XDG_STATE_HOME", ".local/state"};
    case UserFolder::Music:
        return {"XDG_MUSIC_DIR", "Music"};
    }
    return {"XDG_CONFIG_HOME", ".config"};
}

} // namespace

std::optional<fs::path> UserFolderPath(UserFolder kind) {
    const FolderRule rule = RuleOf(kind);
    // A relative value is invalid by the base-directory rules and is ignored.
    if (const auto folder = EnvironmentFolder(rule.variable); folder && folder->is_absolute()) {
        return *folder;
    }
    if (const auto home = EnvironmentFolder("HOME")) {
        // With HOME=/home/ann and XDG_STATE_HOME unset, State gives /home/ann/.local/state.
        return *home / rule.inHome;
    }
    if (const auto home = UserDatabaseHome()) {
        return *home / rule.inHome;
    }
    return std::nullopt;
}

std::optional<fs::path> UserStateFile(std::string_view fileName) {
    const std::optional<fs::path> state = UserFolderPath(UserFolder::State);
    if (!state) {
        return std::nullopt;
    }
    return *state / "tamboro" / fileName;
}

} // namespace tamboro::platform
