/*
 * Checks how the player record is stored as JSON in the preferences and read back. Most tests
 * plant a raw text with SetPlayerData, load it, and compare both the resulting Player and the
 * messages logged on the way. Loading is expected to give a usable player whatever the text holds:
 * unusable members fall back to defaults, tempos are clamped and picker arrays are brought to four
 * entries.
 */
#include "app/profile/server_controller.h"
#include "platform/engine.h"
#include "platform/prefs.h"

#include <gtest/gtest.h>

namespace tamboro {
namespace {

using platform::LogCapture;
using platform::LogLevel;

// The tests compare this as a whole string, so the order of the members and the lack of spaces
// matter. A new or reordered member in the saved record has to be changed here too.
constexpr const char* kDefaultText =
    R"({"metroSpeed":90,"metroSpeedStyle":0,"isMetroLineEnabled":true,"isMetroClickEnabled":true,)"
    R"("isDrumFlashEnabled":true,"isDrumsEnabled":true,"isSwingEnabled":false,)"
    R"("isStickingEnabled":false,"isLeftHandSticking":false,"currentVariationSKU":"RFV01",)"
    R"("currentPickerSettings":[0,0,0,0],"isFtueComplete":false})";

// The engine is declared first because the two references after it are bound to objects that live
// inside it. Each test gets a new engine.
class PlayerStoreTest : public ::testing::Test {
protected:
    platform::Engine engine;
    ServerController& server = engine.CreateObject("server").AddComponent<ServerController>();
    platform::PreferenceStore& prefs = engine.Preferences();
};

// Loading alone must not create a record, so the store is checked for having no keys at all
// afterwards.
TEST_F(PlayerStoreTest, FirstLaunchGivesTheDefaultsAndWritesNothing) {
    const Player player = server.LoadPlayerData();
    EXPECT_EQ(ServerController::PlayerToJson(player), kDefaultText);
    EXPECT_FALSE(server.HasPlayerData());
    EXPECT_TRUE(prefs.Keys().empty());
}

TEST_F(PlayerStoreTest, SavingWritesTheWholeRecordByteForByte) {
    Player player = ServerController::CreateDefaultPlayer();
    server.PersistPlayerProgress(player);
    EXPECT_EQ(server.PlayerData(), kDefaultText);
    player.metroSpeed = 121;
    server.PersistPlayerProgress(player);
    // The first "90" in the text is the tempo, so replacing those two characters changes nothing
    // else. The new value is one digit longer, which also shows that the record is rewritten
    // whole.
    const std::string expected =
        std::string(kDefaultText).replace(std::string(kDefaultText).find("90"), 2, "121");
    EXPECT_EQ(server.PlayerData(), expected);
}

// The unknown member is passed over silently, and a member that the text does not name, such as
// isMetroClickEnabled, keeps its default. No message at all may be logged.
TEST_F(PlayerStoreTest, PartialAndForeignMembersOverwriteOnlyWhatTheyName) {
    server.SetPlayerData(R"({"metroSpeed":120,"somethingNew":[1,2],"currentVariationSKU":"GONE"})");
    LogCapture capture;
    const Player player = server.LoadPlayerData();
    EXPECT_EQ(player.metroSpeed, 120);
    EXPECT_EQ(player.currentVariationSKU, "GONE") << "resolving it is the hub's business";
    EXPECT_TRUE(player.isMetroClickEnabled);
    EXPECT_TRUE(capture.Lines().empty());
}

// Valid JSON is not enough: an array or a bare string is refused just like broken text. The
// rejected text is copied to a second preference, because the next save overwrites the first.
TEST_F(PlayerStoreTest, TextThatIsNoObjectLoadsDefaultsAndIsKeptAside) {
    for (const char* bad : {"not json", "[1,2,3]", "\"text\"", ""}) {
        SCOPED_TRACE(bad);
        server.SetPlayerData(bad);
        LogCapture capture;
        const Player player = server.LoadPlayerData();
        EXPECT_EQ(ServerController::PlayerToJson(player), kDefaultText);
        EXPECT_TRUE(capture.Contains(LogLevel::Error, "not a JSON object"));
        // The fallback "?" equals none of the bad texts, so a missing copy cannot pass as a kept
        // one.
        EXPECT_EQ(prefs.GetStringOr(ServerController::UnreadablePlayerDataPrefsName, "?"), bad);
        server.PersistPlayerProgress(player);
        EXPECT_EQ(prefs.GetStringOr(ServerController::UnreadablePlayerDataPrefsName, "?"), bad)
            << "the next save must not destroy the unreadable text";
    }
}

// Each member is judged alone, so the valid style 2 is taken although its neighbours are refused.
// The number 0 does not count as false, and one string among the picks rejects the whole array
// instead of leaving 1, 0, 3, 4. That makes three warnings.
TEST_F(PlayerStoreTest, WrongKindsKeepTheirDefaultsWithAWarning) {
    server.SetPlayerData(
        R"({"metroSpeed":"fast","isDrumsEnabled":0,"metroSpeedStyle":2,"currentPickerSettings":[1,"x",3,4]})");
    LogCapture capture;
    const Player player = server.LoadPlayerData();
    EXPECT_EQ(player.metroSpeed, 90);
    EXPECT_TRUE(player.isDrumsEnabled);
    EXPECT_EQ(player.metroSpeedStyle, 2);
    EXPECT_EQ(player.currentPickerSettings, (std::vector<std::int32_t>{0, 0, 0, 0}));
    EXPECT_EQ(capture.Count(LogLevel::Warning), 3u);
    EXPECT_TRUE(capture.Contains(LogLevel::Warning, "metroSpeed"));
}

// Short arrays are padded with zeros and long ones lose their tail, so [5] becomes 5, 0, 0, 0 and
// six entries keep the first four. Unlike an entry of the wrong kind, a wrong length keeps the
// usable values.
TEST_F(PlayerStoreTest, PickerArraysOfOtherLengthsAreBroughtToFour) {
    struct Case {
        const char* stored;
        std::vector<std::int32_t> expected;
    };
    for (const Case& c : {Case{"[5]", {5, 0, 0, 0}}, Case{"[1,2,3,4,5,6]", {1, 2, 3, 4}},
                          Case{"[]", {0, 0, 0, 0}}}) {
        SCOPED_TRACE(c.stored);
        server.SetPlayerData(std::string(R"({"currentPickerSettings":)") + c.stored + "}");
        LogCapture capture;
        EXPECT_EQ(server.LoadPlayerData().currentPickerSettings, c.expected);
        EXPECT_TRUE(capture.Contains(LogLevel::Warning, "picker settings"));
    }
}

// Covers the values just outside each bound, zero, and both ends of the 32-bit range, which must
// clamp to the nearer bound.
TEST_F(PlayerStoreTest, StoredTemposOutsideTheRangeAreClampedWithAWarning) {
    struct Case {
        const char* stored;
        std::int32_t expected;
    };
    for (const Case& c : {Case{"19", 20}, Case{"401", 400}, Case{"-2147483648", 20},
                          Case{"2147483647", 400}, Case{"0", 20}}) {
        SCOPED_TRACE(c.stored);
        server.SetPlayerData(std::string(R"({"metroSpeed":)") + c.stored + "}");
        LogCapture capture;
        EXPECT_EQ(server.LoadPlayerData().metroSpeed, c.expected);
        EXPECT_TRUE(capture.Contains(LogLevel::Warning, std::string("Stored tempo [") + c.stored +
                                                            "] is outside 20..400; using [" +
                                                            std::to_string(c.expected) + "]"));
    }
    // The bounds themselves are allowed, so 20 and 400 load unchanged and without a warning.
    for (const char* inRange : {"20", "400"}) {
        server.SetPlayerData(std::string(R"({"metroSpeed":)") + inRange + "}");
        LogCapture capture;
        EXPECT_EQ(server.LoadPlayerData().metroSpeed, std::stoi(inRange));
        EXPECT_TRUE(capture.Lines().empty()) << inRange;
    }
}

// Pins the exact text, including flags written as True and False and picks joined by commas
// without spaces.
TEST(PlayerTest, ToStringListsEveryField) {
    const std::string text = ServerController::CreateDefaultPlayer().ToString();
    EXPECT_EQ(text, "Player data:\nMetro data:\nSpeed: 90 - Style: 0 Line ON: True Click ON: True\n"
                    "Drum data: \nDrum flash ON: True Drum sound ON: True Swing ON: False "
                    "Sticking ON: False Left Handed: False\nFTUE - Is Complete: False\n"
                    "Current Variation: RFV01 - Picker settings: 0,0,0,0");
}

} // namespace
} // namespace tamboro
