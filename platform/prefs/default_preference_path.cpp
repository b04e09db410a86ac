/*
 * Picks the file that preferences are kept in: the user's config folder when one is known,
 * otherwise a warning and a path under the current folder.
 */
#include "platform/files.h"
#include "platform/log.h"
#include "platform/prefs.h"

namespace tamboro::platform {

std::filesystem::path DefaultPreferencePath() {
    const std::filesystem::path inFolder = std::filesystem::path("tamboro") / "preferences.json";
    if (const std::optional<std::filesystem::path> config = UserFolderPath(UserFolder::Config)) {
        return *config / inFolder;
    }
    Log::Warning("no home folder is known (HOME is not set); keeping preferences in \"" +
                 inFolder.string() + "\" under the current folder");
    // Relative, so another current folder means another file.
    return inFolder;
}

} // namespace tamboro::platform
