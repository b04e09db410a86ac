#include "app/profile/practice_settings.h"
#include "app/profile/settings_manager.h"
#include "app/screens/tamboro_scene_activator.h"
#include "tests/desktop/play_along_app.h"

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace tamboro {
namespace {

// The tick of the second closed hi-hat stroke in a one-track drum MIDI file.
std::uint32_t SecondHihatTick(const std::string& midi) {
    const std::size_t track = midi.rfind("MTrk") + 8;
    std::uint32_t tick = 0;
    int hits = 0;
    for (std::size_t i = track; i + 2 < midi.size();) {
        std::uint32_t delta = 0;
        std::uint8_t byte = 0;
        do {
            byte = static_cast<std::uint8_t>(midi[i++]);
            delta = (delta << 7U) | (byte & 0x7Fu);
        } while ((byte & 0x80u) != 0);
        tick += delta;
        const auto status = static_cast<std::uint8_t>(midi[i]);
        if (status == 0xFF) {
            i += 3 + static_cast<std::uint8_t>(midi[i + 2]);
            continue;
        }
        if (status == 0x99 && midi[i + 1] == 42 && ++hits == 2) {
            return tick;
        }
        i += 3;
    }
    return tick;
}

// The export button writes the bar on screen in every format under a free name, and says
// where; a second press takes the next free name.
TEST(PlayAlongExport, TheButtonWritesEveryFormatUnderAFreeName) {
    test_support::PlayAlongApp app;
    app.OpenPlayAlong();
    app.RunSeconds(0.5);
    TamboroSceneActivator& screen = *TamboroSceneActivator::Instance();
    ASSERT_NE(screen.exportButton.Get(), nullptr);
    const std::filesystem::path folder = app.Folder().Path() / "Music" / "Tamboro";
    test_support::WriteFile(app.Folder().Path() / "Music", ""); // a file where the folder goes
    app.Tap(screen.exportButton->Object());
    EXPECT_EQ(screen.exportNote->Text().rfind("Export failed: cannot create", 0), 0u)
        << screen.exportNote->Text();
    std::filesystem::remove(app.Folder().Path() / "Music");

    // The folder, its middle perhaps given way to fit the toast.
    const auto ExpectSaved = [&screen] {
        const std::string& said = screen.exportNote->Text();
        EXPECT_TRUE(said.starts_with("Saved 5 files to /") && said.ends_with("/Music/Tamboro"))
            << said;
    };
    app.Tap(screen.exportButton->Object());
    ExpectSaved();
    app.Tap(screen.exportButton->Object());
    ExpectSaved();
    const std::vector<std::string> expected = {"RFV01_1-1-1-1-2.mid",    "RFV01_1-1-1-1-2.musicxml",
                                               "RFV01_1-1-1-1-2.png",    "RFV01_1-1-1-1-2.svg",
                                               "RFV01_1-1-1-1-2.wav",    "RFV01_1-1-1-1.mid",
                                               "RFV01_1-1-1-1.musicxml", "RFV01_1-1-1-1.png",
                                               "RFV01_1-1-1-1.svg",      "RFV01_1-1-1-1.wav"};
    EXPECT_EQ(test_support::FolderNames(folder), expected);
    app.Shot("exported");
}

// The toast keeps a long folder on its one line inside the margins: the middle of the path
// gives way to "…", its start and last folder stay; a short one is left whole. It goes
// after a few seconds.
TEST(PlayAlongExport, TheToastShortensALongFolderInItsMiddle) {
    test_support::PlayAlongApp app({405, 720});
    app.OpenPlayAlong();
    app.RunSeconds(0.5);
    TamboroSceneActivator& screen = *TamboroSceneActivator::Instance();
    platform::Label& note = *screen.exportNote.Get();

    screen.ShowExportToast({"Saved 5 files to ", "~/Music/Tamboro"});
    EXPECT_EQ(note.Text(), "Saved 5 files to ~/Music/Tamboro");
    EXPECT_TRUE(note.Object().Parent()->ActiveInHierarchy());

    const std::string deep =
        "~/" + std::string(40, 'a') + "/Ünïcödé-" + std::string(40, 'b') + "/Music/Tamboro";
    screen.ShowExportToast({"Saved 5 files to ", deep});
    const std::string& shown = note.Text();
    EXPECT_NE(shown.find("…"), std::string::npos) << shown;
    EXPECT_EQ(shown.rfind("Saved 5 files to ~/aaa", 0), 0u) << shown;
    EXPECT_TRUE(shown.ends_with("/Music/Tamboro")) << shown;
    EXPECT_LE(note.PreferredSize().x, screen.exportNoteWidth) << shown;

    app.RunSeconds(7.0);
    EXPECT_FALSE(note.Object().Parent()->ActiveInHierarchy());
}

// The files take the player's practice settings: with swing at 60 % and a bar of count-in,
// the MIDI's first off-beat hi-hat sounds at 60 % of the beat and the WAV is a bar longer.
TEST(PlayAlongExport, TheFilesPlayWithThePlayersSwingAndCountIn) {
    test_support::PlayAlongApp app;
    SettingsManager& settings = *SettingsManager::Instance();
    app.OpenPlayAlong();
    app.RunSeconds(0.5);
    TamboroSceneActivator& screen = *TamboroSceneActivator::Instance();
    app.Tap(screen.exportButton->Object());
    PracticeSettings practice = settings.Practice();
    practice.swingPercent = 60;
    practice.countInBars = 1;
    settings.UpdatePractice(practice);
    if (!settings.IsDrumSwingEnabled()) {
        settings.UpdateDrumSwing();
    }
    app.Tap(screen.exportButton->Object());
    const std::filesystem::path folder = app.Folder().Path() / "Music" / "Tamboro";
    ASSERT_TRUE(std::filesystem::exists(folder / "RFV01_1-1-1-1-2.wav"))
        << screen.exportNote->Text();

    // RFV01's first beats: hi-hat eighths, so the second stroke is the off-beat; at 90 bpm
    // and 480 ticks a quarter it starts at tick 288 swung, 240 straight.
    EXPECT_EQ(SecondHihatTick(test_support::ReadFile(folder / "RFV01_1-1-1-1.mid")), 240u);
    EXPECT_EQ(SecondHihatTick(test_support::ReadFile(folder / "RFV01_1-1-1-1-2.mid")), 288u);
    // 16-bit stereo at 48 kHz: a bar at 90 is 8/3 s, 512000 bytes.
    const auto longer =
        static_cast<long>(std::filesystem::file_size(folder / "RFV01_1-1-1-1-2.wav")) -
        static_cast<long>(std::filesystem::file_size(folder / "RFV01_1-1-1-1.wav"));
    EXPECT_NEAR(longer, 512000, 48000);
}

// The files swing as play-along plays: JZV01, written swung to the triplet, is exported
// straight with Swing Beat off (off-beat hi-hat at tick 240 of 480) and as written with it
// on (tick 320), whatever the practice swing amount.
TEST(PlayAlongExport, AVariationWrittenSwungIsExportedAsPlayAlongPlaysIt) {
    test_support::PlayAlongApp app;
    SettingsManager& settings = *SettingsManager::Instance();
    settings.UpdateCurrentVariation("JZV01");
    ASSERT_FALSE(settings.IsDrumSwingEnabled());
    app.OpenPlayAlong();
    app.RunSeconds(0.5);
    TamboroSceneActivator& screen = *TamboroSceneActivator::Instance();
    const std::filesystem::path folder = app.Folder().Path() / "Music" / "Tamboro";
    app.Tap(screen.exportButton->Object());
    PracticeSettings practice = settings.Practice();
    practice.swingPercent = 60;
    settings.UpdatePractice(practice);
    settings.UpdateDrumSwing();
    ASSERT_TRUE(settings.IsDrumSwingEnabled());
    app.Tap(screen.exportButton->Object());

    std::vector<std::string> midis;
    for (const std::string& name : test_support::FolderNames(folder)) {
        if (name.starts_with("JZV01_") && name.ends_with(".mid")) {
            midis.push_back(name);
        }
    }
    ASSERT_EQ(midis.size(), 2u) << screen.exportNote->Text();
    // Sorted names: the second export carries the "-2" suffix and sorts first.
    EXPECT_EQ(SecondHihatTick(test_support::ReadFile(folder / midis[1])), 240u) << midis[1];
    EXPECT_EQ(SecondHihatTick(test_support::ReadFile(folder / midis[0])), 320u) << midis[0];
}

} // namespace
} // namespace tamboro
