// Feeds arbitrary bytes to the player-record reader. Whatever the text, the record that
// results must hold exactly four picker indexes and must write back to a text that reads
// as the same record.
#include "app/profile/server_controller.h"
#include "platform/log.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace {

void Require(bool condition) {
    if (!condition) {
        __builtin_trap();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const tamboro::platform::LogCapture quiet;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    tamboro::Player player = tamboro::ServerController::CreateDefaultPlayer();
    const bool isObject = tamboro::ServerController::OverwritePlayerFromJson(text, player);
    Require(player.currentPickerSettings.size() == 4);
    if (!isObject) {
        Require(tamboro::ServerController::PlayerToJson(player) ==
                tamboro::ServerController::PlayerToJson(tamboro::Player{}));
    }
    const std::string written = tamboro::ServerController::PlayerToJson(player);
    tamboro::Player reread;
    Require(tamboro::ServerController::OverwritePlayerFromJson(written, reread));
    Require(tamboro::ServerController::PlayerToJson(reread) == written);
    return 0;
}
