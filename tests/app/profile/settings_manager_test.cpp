/*
 * Drives SettingsManager inside a real engine whose preferences live in memory, and checks where a
 * change of setting ends up: in the hub's getters, in the stored JSON record and in calls to its
 * collaborators. The fixture's Start must run first, because engine, prefs and hub are null until
 * it has built the scene. It links fakes that write each call down as text, so a test can compare
 * both the content and the order of what was forwarded. Tests that look at one action clear those
 * recordings or take a save count after Start, which leaves start-up traffic out of the
 * comparison.
 */
#include "app/model/catalogue_loader.h"
#include "app/profile/server_controller.h"
#include "app/profile/settings_manager.h"
#include "platform/prefs.h"

#include <algorithm>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace tamboro {
namespace {

using platform::LogCapture;
using platform::LogLevel;

// Both constants are pasted unquoted into larger JSON text, so each has to be a complete JSON
// object by itself. They differ in whether "sn" or "bd" holds the hit, which keeps the even and
// odd lists distinct.
constexpr const char* kBeat = R"({"hh": "x-x-", "sn": "----", "bd": "x---"})";
constexpr const char* kSnareBeat = R"({"hh": "x-x-", "sn": "x---", "bd": "----"})";

// Builds one variation as JSON text. The bpm argument is inserted without quotes and becomes a
// number exactly as written, so "85.5" keeps its fraction. The beats argument sets the length of
// both lists and with it the valid picks: 3 beats allow indexes 0 to 2. Nothing is escaped, so the
// sku must not contain quotes or backslashes.
std::string Variation(const std::string& sku, const std::string& bpm, bool sticking, int beats) {
    std::string even;
    std::string odd;
    for (int i = 0; i < beats; ++i) {
        // The comma goes before each beat except the first, since JSON allows no trailing comma.
        even += std::string(i ? "," : "") + kBeat;
        odd += std::string(i ? "," : "") + kSnareBeat;
    }
    return R"({"sku": ")" + sku + R"(", "name": "n", "face": "singleVoice", "bpm": )" + bpm +
           R"(, "sticking": )" + (sticking ? "true" : "false") + R"(, "even": [)" + even +
           R"(], "odd": [)" + odd + "]}";
}

// Tests depend on the details here. RFV01 comes first and is the fallback, V2 has only two beats
// and forbids sticking, V3 sits in the second pack, and the tempos 85.5 and 97.9 have fractions
// that show truncation.
std::unique_ptr<SettingsData> SmallCatalogue() {
    const std::string text = R"({"packs": [{"sku": "P1", "title": "Rock", "variations": [)" +
                             Variation("RFV01", "92", true, 3) + "," +
                             Variation("V2", "85.5", false, 2) +
                             R"(]}, {"sku": "P2", "title": "Funk", "variations": [)" +
                             Variation("V3", "97.9", true, 2) + "]}]}";
    CatalogueLoadResult result = LoadCatalogueText(text, "test");
    // EXPECT rather than ASSERT, because a fatal assertion can only be used in a function
    // returning void.
    EXPECT_TRUE(result.Ok()) << (result.faults.empty() ? "" : result.faults[0]);
    return std::move(result.settings);
}

// Records what the hub asks of the sound player.
class FakePlayback : public PlaybackControl {
public:
    // std::to_string prints a float with six decimals, so a tempo of 85 is recorded as "tempo
    // 85.000000".
    std::vector<std::string> calls;
    // Set directly by a test and returned by CurrentRate. UpdateBpmRate leaves it alone, so the
    // rate asked for and the rate reported can differ.
    int rate = 0;
    void UpdateTempo(float tempo) override { calls.push_back("tempo " + std::to_string(tempo)); }
    // The suffix makes the flag visible in the text: a test expecting plain "rate 0" also checks
    // that the call was not forced.
    void UpdateBpmRate(int r, bool forced) override {
        calls.push_back("rate " + std::to_string(r) + (forced ? " forced" : ""));
    }
    void MuteClick(bool mute) override { calls.push_back(mute ? "click muted" : "click on"); }
    void MuteDrums(bool mute) override { calls.push_back(mute ? "drums muted" : "drums on"); }
    bool IsPlaying() const override { return true; }
    bool IsTamboroPlaying() const override { return false; }
    // The two counters return different numbers, so forwarders that were swapped would be noticed.
    int BpmTickCounter() const override { return 3; }
    int BpmNoteCounter() const override { return 12; }
    int CurrentRate() const override { return rate; }
};

class FakeBeatLoading : public BeatLoading {
public:
    std::vector<PickerSettings> loads;
    void LoadBeat(const PickerSettings& data) override { loads.push_back(data); }
};

// Records what the hub asks of the play-along screen.
class FakePlayAlong : public PlayAlongLabels {
public:
    std::vector<std::string> calls;
    void UpdateBpmRateLabel(int style) override {
        calls.push_back("rate label " + std::to_string(style));
    }
    void SetupLineLabels() override { calls.push_back("line labels"); }
};

class SettingsManagerTest : public ::testing::Test {
protected:
    // Declared before the engine and therefore destroyed after it. The hub holds a plain pointer
    // to this data, which must stay valid as long as the engine's components exist.
    std::unique_ptr<SettingsData> catalogue = SmallCatalogue();
    std::unique_ptr<platform::Engine> engine;
    // Not owned: Start moves the store into the engine. Saves and Stored dereference this pointer,
    // so they need Start to have run.
    platform::MemoryPreferenceStore* prefs = nullptr;
    FakePlayback playback;
    FakeBeatLoading beats;
    FakePlayAlong playAlong;
    // The fakes are no components; this token stands for their lifetime.
    std::shared_ptr<char> fakesAlive = std::make_shared<char>();
    SettingsManager* hub = nullptr;

    // Builds the global-logic objects as its window does: references first, then Awake.
    void Start(const std::string& storedRecord = "") {
        auto store = std::make_unique<platform::MemoryPreferenceStore>();
        // Taken before the move below. Moving a unique_ptr leaves the object at its address, so
        // the pointer remains good while the engine keeps the store.
        prefs = store.get();
        if (!storedRecord.empty()) {
            // Written before the engine exists, so the record is in place when the hub starts.
            // This write counts as one save, which is why a repaired record gives a total of two.
            prefs->SetString(ServerController::PlayerDataPrefsName, storedRecord);
        }
        platform::Engine::Options options;
        options.preferences = std::move(store);
        engine = std::make_unique<platform::Engine>(std::move(options));
        engine->RegisterScene("GlobalLogic", [this](platform::Scene& scene) {
            platform::SceneObject& root = scene.CreateRoot("GlobalLogic");
            auto& server = root.AddComponent<ServerController>();
            hub = &root.AddComponent<SettingsManager>();
            hub->settings = catalogue.get();
            hub->serverController = server.SelfRef<ServerController>();
            hub->soundPlayer = platform::Ref<PlaybackControl>(&playback, fakesAlive);
            hub->globalLogic = platform::Ref<BeatLoading>(&beats, fakesAlive);
            hub->playAlong = platform::Ref<PlayAlongLabels>(&playAlong, fakesAlive);
        });
        engine->LoadSceneNow("GlobalLogic");
        // A fatal failure here returns from Start only; the calling test would carry on.
        ASSERT_EQ(SettingsManager::Instance(), hub);
    }
    std::size_t Saves() const { return prefs->SaveCount(); }
    std::string Stored() const {
        return prefs->GetStringOr(ServerController::PlayerDataPrefsName, "");
    }
};

// The capture is created before Start because the login line is logged during start-up. V3 belongs
// to the second pack, so the pack name and SKU cannot come out right by just taking the first
// pack.
TEST_F(SettingsManagerTest, RegistrationLoadsTheRecordResolvesTheVariationAndLogsIn) {
    LogCapture capture;
    Start(R"({"currentVariationSKU":"V3","metroSpeed":70})");
    EXPECT_EQ(hub->CurrentVariationData()->SKU, "V3");
    EXPECT_EQ(hub->GetMetroSpeed(), 70);
    EXPECT_EQ(hub->CurrentPackName(), "Funk");
    EXPECT_EQ(hub->CurrentPackSku(), "P2");
    EXPECT_TRUE(capture.Contains(LogLevel::Info, "[analytics] login"));
}

TEST_F(SettingsManagerTest, UnknownStoredVariationFallsBackToTheFirstBeatsAndIsSavedAtOnce) {
    LogCapture capture;
    // RFV01 has three beats, so the picks 1, 0, 2, 1 would all be valid in it. Their reset to zero
    // therefore comes from the change of variation and not from clamping.
    Start(R"({"currentVariationSKU":"GONE","currentPickerSettings":[1,0,2,1]})");
    EXPECT_TRUE(capture.Contains(LogLevel::Error, "NO CURRENT VARIATION FOUND FOR SKU: GONE"));
    EXPECT_EQ(capture.Count(LogLevel::Error), 1u) << "the missing SKU is logged once";
    ASSERT_NE(hub->CurrentVariationData(), nullptr);
    EXPECT_EQ(hub->CurrentVariationData()->SKU, "RFV01");
    EXPECT_EQ(hub->CurrentPickerValues(), (std::vector<std::int32_t>{0, 0, 0, 0}))
        << "picks chosen in another variation start over";
    EXPECT_EQ(capture.Count(LogLevel::Warning), 1u);
    EXPECT_EQ(Saves(), 2u) << "the stored record, then its repair";
    EXPECT_NE(Stored().find(R"("currentVariationSKU":"RFV01")"), std::string::npos);
    EXPECT_NE(Stored().find(R"("currentPickerSettings":[0,0,0,0])"), std::string::npos);
}

TEST_F(SettingsManagerTest, StoredPicksOutsideTheListsAreClampedAndSavedAtOnce) {
    LogCapture capture;
    // V2 has two beats per list.
    Start(R"({"currentVariationSKU":"V2","currentPickerSettings":[9,1,-1,2]})");
    EXPECT_EQ(hub->CurrentVariationData()->SKU, "V2");
    // The highest index in V2 is 1, so 9 becomes 1, the second pick stays 1, -1 becomes 0 and 2
    // becomes 1. Three picks change, which accounts for the three warnings below.
    EXPECT_EQ(hub->CurrentPickerValues(), (std::vector<std::int32_t>{1, 1, 0, 1}));
    EXPECT_EQ(capture.Count(LogLevel::Warning), 3u);
    // The message counts quarters from 1: the value 9 is at array position 0.
    EXPECT_TRUE(capture.Contains(LogLevel::Warning, "index 9 of quarter 1"));
    EXPECT_EQ(Saves(), 2u) << "the stored record, then its repair";
    EXPECT_NE(Stored().find(R"("currentPickerSettings":[1,1,0,1])"), std::string::npos);
}

TEST_F(SettingsManagerTest, ARecordThatFitsTheCatalogueIsNotWrittenAtStart) {
    Start(R"({"currentVariationSKU":"V2","currentPickerSettings":[1,1,0,1]})");
    EXPECT_EQ(Saves(), 1u) << "only the stored record itself";
}

TEST_F(SettingsManagerTest, ChoosingAVariationSetsItsTempoAndQuarterClicksAndLoadsBar) {
    Start(R"({"currentPickerSettings":[2,1,2,1],"metroSpeedStyle":2})");
    const std::size_t before = Saves();
    playback.calls.clear();
    playAlong.calls.clear();
    hub->UpdateCurrentVariation("V2");
    // The count is exact: this one choice writes the record three times, so an added or merged
    // save shows up here.
    EXPECT_EQ(Saves() - before, 3u);
    EXPECT_EQ(hub->GetMetroSpeed(), 85);
    EXPECT_EQ(hub->GetMetroStyle(), 0);
    EXPECT_EQ(hub->CurrentVariationData()->SKU, "V2");
    // The choice leaves the stored picks as they were, while the bar it loads is asked for with
    // four zeros.
    EXPECT_EQ(hub->CurrentPickerValues(), (std::vector<std::int32_t>{2, 1, 2, 1}));
    EXPECT_EQ(playback.calls, (std::vector<std::string>{"tempo 85.000000", "rate 0"}));
    EXPECT_EQ(playAlong.calls, (std::vector<std::string>{"rate label 0"}));
    ASSERT_EQ(beats.loads.size(), 1u);
    EXPECT_EQ(beats.loads[0], PickerSettings(0, 0, 0, 0));
    hub->UpdateCurrentVariation("V3");
    EXPECT_EQ(hub->GetMetroSpeed(), 97) << "97.9 truncates toward zero";
}

TEST_F(SettingsManagerTest, AnSkuOfNoVariationIsRefusedAndTheCurrentOneKept) {
    Start(R"({"currentVariationSKU":"V3","metroSpeed":70,"metroSpeedStyle":1})");
    const std::string stored = Stored();
    const std::size_t before = Saves();
    playback.calls.clear();
    playAlong.calls.clear();
    // The three cases are an unknown name, an empty one and a real SKU in the wrong case, so
    // matching is case-sensitive. Comparing the full message list also rules out any second log
    // line.
    for (const char* sku : {"NOPE", "", "v3"}) {
        LogCapture capture;
        hub->UpdateCurrentVariation(sku);
        EXPECT_EQ(
            capture.Messages(),
            std::vector<std::string>{std::string("NO CURRENT VARIATION FOUND FOR SKU: ") + sku});
    }
    EXPECT_EQ(hub->CurrentVariationData()->SKU, "V3");
    EXPECT_EQ(hub->GetMetroSpeed(), 70);
    EXPECT_EQ(hub->GetMetroStyle(), 1);
    EXPECT_EQ(Saves(), before);
    // Comparing the whole text catches a change to any stored field, even one that no getter above
    // reads.
    EXPECT_EQ(Stored(), stored);
    EXPECT_TRUE(playback.calls.empty());
    EXPECT_TRUE(playAlong.calls.empty());
    EXPECT_TRUE(beats.loads.empty());
}

TEST_F(SettingsManagerTest, TemposOutsideTheRangeAreClampedWithAWarning) {
    Start();
    struct Case {
        std::int32_t asked;
        std::int32_t stored;
    };
    // Covers the values just outside each limit, zero, and both ends of the 32-bit range. The
    // lowest value is written as a subtraction because 2147483648 does not fit a 32-bit int before
    // the minus sign is applied.
    for (const Case c : {Case{19, 20}, Case{401, 400}, Case{0, 20}, Case{-2147483647 - 1, 20},
                         Case{2147483647, 400}}) {
        playback.calls.clear();
        LogCapture capture;
        hub->UpdateMetroSpeed(c.asked);
        EXPECT_EQ(hub->GetMetroSpeed(), c.stored) << c.asked;
        // The sound player must receive the clamped tempo, not the one asked for.
        EXPECT_EQ(playback.calls,
                  std::vector<std::string>{"tempo " + std::to_string(c.stored) + ".000000"});
        EXPECT_TRUE(capture.Contains(LogLevel::Warning, "Tempo [" + std::to_string(c.asked) +
                                                            "] is outside 20..400; using [" +
                                                            std::to_string(c.stored) + "]"));
        // The trailing comma ends the number, so looking for 20 cannot match a stored 200. The
        // quote before the colon keeps "metroSpeedStyle" from matching.
        EXPECT_NE(Stored().find("\"metroSpeed\":" + std::to_string(c.stored) + ","),
                  std::string::npos);
    }
}

TEST_F(SettingsManagerTest, AVariationTempoBeyondTheIntegersIsClampedNotTruncated) {
    // The loader refuses such tempos; a record built another way must still not wrap.
    catalogue->catalogue.availablePacks[0].variations[1].hearItBpm = 3.0e9F;
    Start();
    hub->UpdateCurrentVariation("V2");
    // 3.0e9 is above the largest 32-bit integer, 2147483647, and converting such a float to that
    // type is undefined in C++. The limit has to be applied before the conversion for 400 to come
    // out.
    EXPECT_EQ(hub->GetMetroSpeed(), 400);
}

TEST_F(SettingsManagerTest, EveryToggleFlipsSavesAndForwards) {
    Start();
    struct Toggle {
        std::function<void(SettingsManager&)> update;
        std::function<bool(const SettingsManager&)> read;
        const char* forwarded; // the sound player call after the first flip, or ""
        const char* labels;    // the play-along screen's call, or ""
    };
    // Each row pairs an update with the query that reads it back, so one loop can check them
    // alike. The expected "muted" texts hold because click and drums are on in a default record.
    const std::vector<Toggle> toggles = {
        {[](SettingsManager& h) { h.UpdateMetroLine(); },
         [](const SettingsManager& h) { return h.IsMetroLineEnabled(); }, "", ""},
        {[](SettingsManager& h) { h.UpdateMetroClick(); },
         [](const SettingsManager& h) { return h.IsMetroClickEnabled(); }, "click muted", ""},
        {[](SettingsManager& h) { h.UpdateDrumFlash(); },
         [](const SettingsManager& h) { return h.IsDrumFlashEnabled(); }, "", ""},
        {[](SettingsManager& h) { h.UpdateDrumSound(); },
         [](const SettingsManager& h) { return h.IsDrumSoundEnabled(); }, "drums muted", ""},
        {[](SettingsManager& h) { h.UpdateDrumSwing(); },
         [](const SettingsManager& h) { return h.IsDrumSwingEnabled(); }, "", ""},
        {[](SettingsManager& h) { h.UpdateDrumSticking(); },
         [](const SettingsManager& h) { return h.IsDrumStickingEnabled(); }, "", "line labels"},
        {[](SettingsManager& h) { h.UpdateDrumStickingHand(); },
         [](const SettingsManager& h) { return h.IsDrumStickingLeftHanded(); }, "", "line labels"},
    };
    for (const Toggle& toggle : toggles) {
        playback.calls.clear();
        playAlong.calls.clear();
        // Read from the hub instead of assumed, since defaults differ between toggles and all rows
        // share one hub.
        const bool before = toggle.read(*hub);
        const std::size_t saves = Saves();
        toggle.update(*hub);
        EXPECT_EQ(toggle.read(*hub), !before);
        EXPECT_EQ(Saves(), saves + 1);
        // With no recorded call the left side becomes an empty string, which matches rows that
        // forward nothing. Otherwise just the first call is compared.
        EXPECT_EQ(playback.calls.empty() ? std::string() : playback.calls[0], toggle.forwarded);
        EXPECT_EQ(playAlong.calls, toggle.labels[0] == '\0'
                                       ? std::vector<std::string>{}
                                       : std::vector<std::string>{toggle.labels});
        // Serialising the record afresh and comparing it whole shows that the store holds the
        // current state of all settings, not merely the one flipped.
        EXPECT_EQ(Stored(), ServerController::PlayerToJson(hub->PlayerRecord()));
    }
}

TEST_F(SettingsManagerTest, StickingQueriesFoldInTheVariationPermission) {
    Start(R"({"isStickingEnabled":true,"isLeftHandSticking":true})");
    EXPECT_TRUE(hub->IsDrumStickingEnabled());
    hub->UpdateCurrentVariation("V2"); // no sticking labels
    EXPECT_FALSE(hub->IsDrumStickingEnabled());
    EXPECT_FALSE(hub->IsDrumStickingLeftHanded());
    // The variation only masks the player's choice. The record keeps it, which is why sticking
    // returns below once V3, which permits it, is chosen.
    EXPECT_TRUE(hub->PlayerRecord().isStickingEnabled);
    hub->UpdateCurrentVariation("V3");
    EXPECT_TRUE(hub->IsDrumStickingEnabled());
}

TEST_F(SettingsManagerTest, MetronomeUpdatesForwardAndForwardersRead) {
    Start();
    playback.calls.clear();
    hub->UpdateMetroSpeed(133);
    hub->UpdateMetroStyle(1);
    EXPECT_EQ(playback.calls, (std::vector<std::string>{"tempo 133.000000", "rate 1"}));
    EXPECT_EQ(playAlong.calls, (std::vector<std::string>{"rate label 1"}))
        << "the play-along screen relabels its rate after the sound player has it";
    EXPECT_TRUE(hub->IsSoundPlaying());
    EXPECT_EQ(hub->BpmTickCount(), 3);
    EXPECT_EQ(hub->BpmNoteCount(), 12);
    // The multiplier follows the rate the sound player reports, not the stored style, which is 1
    // throughout this loop. Rates 0, 1 and 2 give 4, 2 and 1; the unknown rate 7 gives 4, the same
    // as rate 0.
    for (const auto& [rate, multiplier] :
         std::vector<std::pair<int, int>>{{0, 4}, {1, 2}, {2, 1}, {7, 4}}) {
        playback.rate = rate;
        EXPECT_EQ(hub->MultiplierForRate(), multiplier);
    }
}

TEST_F(SettingsManagerTest, SpinnerIndexesAreStoredAsANewArray) {
    Start();
    // Held by reference as a caller may: the value read earlier must not change.
    const std::vector<std::int32_t>& earlier = hub->CurrentPickerValues();
    hub->UpdateSpinnerIndexes(PickerSettings(1, 2, 0, 1));
    EXPECT_EQ(hub->CurrentPickerValues(), (std::vector<std::int32_t>{1, 2, 0, 1}));
    // Still four zeros, so the update did not write into the vector that this reference names.
    EXPECT_EQ(earlier, (std::vector<std::int32_t>{0, 0, 0, 0}));
    EXPECT_NE(Stored().find("[1,2,0,1]"), std::string::npos);
    EXPECT_TRUE(beats.loads.empty()) << "the spinners load the bar themselves";
}

TEST_F(SettingsManagerTest, TutorialCompletionIsSavedAndReported) {
    Start();
    LogCapture capture;
    EXPECT_FALSE(hub->IsFtueComplete());
    hub->MarkFtueComplete();
    EXPECT_TRUE(hub->IsFtueComplete());
    EXPECT_NE(Stored().find(R"("isFtueComplete":true)"), std::string::npos);
    EXPECT_TRUE(capture.Contains(LogLevel::Info, "[analytics] tutorial_complete"));
    EXPECT_EQ(hub->GetFtueStepData(), nullptr) << "no tutorial source is linked";
    EXPECT_EQ(hub->ColourForEnum(0), glm::vec4(0.0f)) << "no palette is linked";
}

// The play-along screen's labels, in a window of their own.
class PlayAlongScreen : public platform::Component, public PlayAlongLabels {
public:
    explicit PlayAlongScreen(std::vector<std::string>& calls) : calls_(calls) {}
    void UpdateBpmRateLabel(int style) override {
        calls_.push_back("rate label " + std::to_string(style));
    }
    void SetupLineLabels() override { calls_.push_back("line labels"); }

private:
    // Refers to a vector owned by the test, so the recorded calls can still be read after the
    // component has been destroyed with its window.
    std::vector<std::string>& calls_;
};

TEST_F(SettingsManagerTest, ALinkToAnUnloadedWindowIsSkipped) {
    Start();
    std::vector<std::string> calls;
    engine->RegisterScene("TamboroScene", [&](platform::Scene& scene) {
        auto& screen = scene.CreateRoot("PlayAlong").AddComponent<PlayAlongScreen>(calls);
        // Replaces the fake linked by Start with a component whose lifetime ends with its scene,
        // which the fakes cannot imitate.
        hub->playAlong = screen.SelfRef<PlayAlongScreen>();
    });
    engine->LoadSceneNow("TamboroScene");
    hub->UpdateMetroStyle(1);
    EXPECT_EQ(calls, (std::vector<std::string>{"rate label 1"}));

    engine->UnloadSceneAsync("TamboroScene");
    engine->Tick(1.0 / 60.0);
    engine->Tick(1.0 / 60.0);
    // The unload is only requested above and completes during the ticks. Without this check the
    // calls below might still reach a living screen and prove nothing about a dead link.
    ASSERT_EQ(engine->FindScene("TamboroScene"), nullptr);
    hub->UpdateMetroStyle(2);
    hub->UpdateDrumSticking();

    EXPECT_EQ(calls, (std::vector<std::string>{"rate label 1"}));
    EXPECT_EQ(hub->GetMetroStyle(), 2) << "the setting itself still changes and is saved";
}

TEST_F(SettingsManagerTest, FailingSavesAreReportedOnceUntilASaveSucceeds) {
    Start();
    LogCapture capture;
    // Counts by level and opening words, so error lines from elsewhere during a failed save do not
    // distort the number.
    const auto hubReports = [&] {
        return std::ranges::count_if(capture.Lines(), [](const platform::LogLine& line) {
            return line.level == LogLevel::Error &&
                   line.message.starts_with("Settings could not be saved");
        });
    };

    prefs->SimulateSaveFailure(true);
    hub->UpdateMetroLine();
    hub->UpdateDrumFlash();
    hub->UpdateMetroSpeed(100);
    EXPECT_TRUE(hub->LastSaveFailed());
    EXPECT_EQ(hubReports(), 1) << "one report for the whole run of failures";
    EXPECT_EQ(hub->GetMetroSpeed(), 100) << "the change stays for this run";

    prefs->SimulateSaveFailure(false);
    // This change concerns the metronome line, yet the tempo of 100 set during the failures is
    // stored as well: a save writes the complete record, so the first success catches up on
    // earlier losses.
    hub->UpdateMetroLine();
    EXPECT_FALSE(hub->LastSaveFailed());
    EXPECT_NE(Stored().find(R"("metroSpeed":100)"), std::string::npos);

    prefs->SimulateSaveFailure(true);
    hub->UpdateDrumFlash();
    // The count is cumulative: one report from the first run of failures and one from this run,
    // which the successful save in between made new.
    EXPECT_EQ(hubReports(), 2) << "a new run of failures is reported again";
}

} // namespace
} // namespace tamboro
