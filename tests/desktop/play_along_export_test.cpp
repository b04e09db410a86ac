#include "app/screens/tamboro_scene_activator.h"
#include "tests/desktop/play_along_app.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace tamboro {
namespace {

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

    app.Tap(screen.exportButton->Object());
    EXPECT_EQ(screen.exportNote->Text(),
              "Saved RFV01_1-1-1-1.mid, .musicxml, .png, .svg and .wav in " + folder.string());
    app.Tap(screen.exportButton->Object());
    EXPECT_EQ(screen.exportNote->Text(),
              "Saved RFV01_1-1-1-1-2.mid, .musicxml, .png, .svg and .wav in " + folder.string());
    const std::vector<std::string> expected = {"RFV01_1-1-1-1-2.mid",    "RFV01_1-1-1-1-2.musicxml",
                                               "RFV01_1-1-1-1-2.png",    "RFV01_1-1-1-1-2.svg",
                                               "RFV01_1-1-1-1-2.wav",    "RFV01_1-1-1-1.mid",
                                               "RFV01_1-1-1-1.musicxml", "RFV01_1-1-1-1.png",
                                               "RFV01_1-1-1-1.svg",      "RFV01_1-1-1-1.wav"};
    EXPECT_EQ(test_support::FolderNames(folder), expected);
    app.Shot("exported");
}

} // namespace
} // namespace tamboro
