#include "platform/files.h"

#include <algorithm>
#include <cstdlib>
#include <fmt/format.h>
#include <system_error>

namespace tamboro::platform {
namespace {

namespace fs = std::filesystem;

// Relative to the program's own folder, as `cmake --install` and the build tree lay it out.
constexpr const char* kFromProgram = "../share/tamboro/assets";

std::optional<fs::path> ProgramFolder() {
    std::error_code error;
    const fs::path program = fs::read_symlink("/proc/self/exe", error);
    if (error || !program.has_parent_path()) {
        return std::nullopt;
    }
    return program.parent_path();
}

bool IsFolder(const fs::path& path) {
    std::error_code error;
    return fs::is_directory(path, error);
}

} // namespace

fs::path AssetsFolder::File(std::string_view name) const {
    if (found) {
        return *found / name;
    }
    return searched.empty() ? fs::path(name) : searched.front() / name;
}

std::string AssetsFolder::SearchedText() const {
    std::string text;
    for (const fs::path& folder : searched) {
        text += fmt::format("{}\"{}\"", text.empty() ? "" : ", ", folder.string());
    }
    return text;
}

AssetsFolder FindAssetsFolder() {
    AssetsFolder lookup;
    // Set, it is the only place looked: a wrong value must not fall back silently.
    if (const char* named = std::getenv("TAMBORO_ASSETS"); named != nullptr && *named != '\0') {
        lookup.searched.emplace_back(named);
    } else {
        if (const std::optional<fs::path> program = ProgramFolder()) {
            lookup.searched.push_back((*program / kFromProgram).lexically_normal());
        }
        // An installed program's own folder is usually under that prefix: look there once.
        const fs::path installed =
            (fs::path(TAMBORO_INSTALL_PREFIX) / "share" / "tamboro" / "assets").lexically_normal();
        if (std::find(lookup.searched.begin(), lookup.searched.end(), installed) ==
            lookup.searched.end()) {
            lookup.searched.push_back(installed);
        }
    }
    for (const fs::path& folder : lookup.searched) {
        if (IsFolder(folder)) {
            lookup.found = folder;
            break;
        }
    }
    return lookup;
}

} // namespace tamboro::platform
