/*
 * Loads and saves the player record as JSON text in the preference store. Loading starts from a
 * default record, lays the stored text over it and then repairs the number of picker entries and
 * the tempo; saving turns the whole record into text and stores it under the same key. A text that
 * cannot be read is copied to a second key, and the caller gets the defaults.
 */
#include "app/profile/server_controller.h"

#include "app/model/tempo_range.h"
#include "platform/engine.h"
#include "platform/json_record.h"
#include "platform/prefs.h"

namespace tamboro {
namespace {

constexpr std::size_t PICKER_COUNT = 4;

// Gives the record exactly four picker entries: {3, 1} becomes {3, 1, 0, 0}, and a fifth entry is
// dropped. The values are not checked here, as their limits depend on the variation's beat lists.
void NormalisePickers(Player& player) {
    auto& pickers = player.currentPickerSettings;
    if (pickers.size() == PICKER_COUNT) {
        return;
    }
    platform::Log::Warning(
        "Stored picker settings hold " + std::to_string(pickers.size()) +
        " entries instead of 4; " +
        (pickers.size() < PICKER_COUNT ? "padding with zeros" : "keeping the first four"));
    pickers.resize(PICKER_COUNT, 0);
}

void NormaliseTempo(Player& player) {
    const std::int32_t tempo = ClampedTempo(player.metroSpeed);
    if (tempo == player.metroSpeed) {
        return;
    }
    platform::Log::Warning("Stored tempo [" + std::to_string(player.metroSpeed) + "] is outside " +
                           std::to_string(MIN_TEMPO) + ".." + std::to_string(MAX_TEMPO) +
                           "; using [" + std::to_string(tempo) + "]");
    player.metroSpeed = tempo;
}

} // namespace

bool ServerController::HasPlayerData() const {
    return GetEngine().Preferences().HasKey(PlayerDataPrefsName);
}

std::string ServerController::PlayerData() const {
    return GetEngine().Preferences().GetStringOr(PlayerDataPrefsName, "");
}

bool ServerController::SetPlayerData(std::string_view text) {
    return GetEngine().Preferences().SetString(PlayerDataPrefsName, text);
}

Player ServerController::LoadPlayerData() {
    Player player = CreateDefaultPlayer();
    if (!HasPlayerData()) {
        return player;
    }
    const std::string text = PlayerData();
    if (!OverwritePlayerFromJson(text, player)) {
        // The copy is made during the load because the next save overwrites the main key.
        GetEngine().Preferences().SetString(UnreadablePlayerDataPrefsName, text);
        platform::Log::Error("The stored player record is kept under \"" +
                             std::string(UnreadablePlayerDataPrefsName) +
                             "\"; starting from the default record");
    }
    return player;
}

bool ServerController::PersistPlayerProgress(const Player& player) {
    return SetPlayerData(PlayerToJson(player));
}

std::string ServerController::PlayerToJson(const Player& player) {
    return platform::WriteJsonRecord(player);
}

bool ServerController::OverwritePlayerFromJson(std::string_view text, Player& player) {
    // The text is read into a copy, so the early return below leaves the caller's record
    // untouched.
    Player candidate = player;
    const platform::JsonReadResult result = platform::OverwriteJsonRecord(text, candidate);
    if (!result.isObject) {
        platform::Log::Error("The stored player record is not a JSON object (" + result.error +
                             ")");
        return false;
    }
    // Warnings concern single members and do not fail the load; the rest of the text is still
    // used.
    for (const std::string& warning : result.warnings) {
        platform::Log::Warning("Player record: " + warning + "; keeping the default");
    }
    NormalisePickers(candidate);
    NormaliseTempo(candidate);
    player = std::move(candidate);
    return true;
}

} // namespace tamboro
