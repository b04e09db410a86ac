#pragma once

#include "app/profile/player.h"
#include "platform/component.h"

#include <string>
#include <string_view>

namespace tamboro {

/// Keeps the player record as one JSON text under one key of the preference store.
class ServerController : public platform::Component {
public:
    static constexpr std::string_view PlayerDataPrefsName = "tamboro-player-data";
    /// Where a stored text that could not be read as a record is kept, so that the next
    /// save cannot destroy it.
    static constexpr std::string_view UnreadablePlayerDataPrefsName =
        "tamboro-player-data.unreadable";

    bool HasPlayerData() const;
    std::string PlayerData() const;
    /// Stores the text; false when the store could not save it (already logged; the text is
    /// kept in memory for this run).
    bool SetPlayerData(std::string_view text);

    /// The default record, overwritten from the stored text when there is one.
    Player LoadPlayerData();
    /// Writes the whole record as its JSON text; false when that could not be saved.
    bool PersistPlayerProgress(const Player& player);

    static Player CreateDefaultPlayer() { return Player{}; }
    /// The stored text of a record: its twelve members in order, compact.
    static std::string PlayerToJson(const Player& player);
    /// Overwrites `player` from `text`, logging what could not be taken. Returns false when
    /// the text is not a JSON object (the record is then left as it was).
    static bool OverwritePlayerFromJson(std::string_view text, Player& player);
};

} // namespace tamboro
