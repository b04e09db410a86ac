#pragma once

// A preference file for a player who has been here before: scripted runs that press the
// main screen's controls start from it, since the first-run tour's card stands over some
// of them for a new player.

#include "app/profile/server_controller.h"
#include "tests/support/temporary_folder.h"

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>

namespace tamboro::test_support {

/// Writes a default player record with the tour finished to `prefs`, unless a file is there.
inline void WriteReturningPlayer(const std::filesystem::path& prefs) {
    if (std::filesystem::exists(prefs)) {
        return;
    }
    Player returning = ServerController::CreateDefaultPlayer();
    returning.isFtueComplete = true;
    WriteFile(prefs, nlohmann::json{{std::string(ServerController::PlayerDataPrefsName),
                                     ServerController::PlayerToJson(returning)}}
                         .dump());
}

} // namespace tamboro::test_support
