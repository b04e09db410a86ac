// Shots of the play-along screen and its popups as a player sees them, at the reference
// size and at a small phone's. Set TAMBORO_SHOT_DIR to keep them (the README's shot comes
// from here); otherwise they go to the test's own folder.

#include "app/profile/settings_manager.h"
#include "app/screens/popup_menu_activator.h"
#include "app/screens/tamboro_scene_activator.h"
#include "app/ui/custom_button.h"
#include "platform/render/image.h"
#include "tests/desktop/play_along_app.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

namespace tamboro {
namespace {

class PlayAlongLook : public ::testing::TestWithParam<platform::ScreenSize> {
protected:
    std::string Name(const std::string& what) const {
        return fmt::format("play_along_{}_{}x{}", what, GetParam().width, GetParam().height);
    }
};

// Runs until the notes of `slot` flash, so the shot catches a flash at its brightest.
void RunToFlash(test_support::PlayAlongApp& app, int slot) {
    const TamboroSceneActivator& screen = *TamboroSceneActivator::Instance();
    for (int frame = 0; frame < 600 && screen.CurrentTick() != slot; ++frame) {
        app.RunFrames(1);
    }
    ASSERT_EQ(screen.CurrentTick(), slot);
}

TEST_P(PlayAlongLook, MidBarWithAFlashAndEveryPopupOpenAndHalfWay) {
    test_support::PlayAlongApp app(GetParam());
    SettingsManager& settings = *SettingsManager::Instance();
    settings.UpdateMetroStyle(1);
    app.OpenPlayAlong();
    TamboroSceneActivator& screen = *TamboroSceneActivator::Instance();
    app.Tap(screen.playButton->Object());
    RunToFlash(app, 6);
    const auto playing = app.Shot(Name("playing"));
    EXPECT_TRUE(std::filesystem::exists(playing));

    struct Popup {
        const char* name;
        std::function<void()> open;
        int halfFrames; // half of the entrance
    };
    PopupMenuActivator& popups = *PopupMenuActivator::Instance();
    const VariationData& variation = *settings.CurrentVariationData();
    for (const Popup& popup :
         {Popup{"settings", [&] { popups.SettingsPressed(nullptr); }, 9},
          Popup{"help", [&] { popups.HelpPressed(nullptr); }, 9},
          Popup{"view", [&] { popups.SetupAndShowViewItController("Rock Foundations", variation); },
                5}}) {
        popup.open();
        // The closing of the popup before, then half the entrance of this one.
        app.RunSeconds(0.35);
        app.RunFrames(popup.halfFrames);
        app.Shot(Name(std::string(popup.name) + "_half"));
        app.RunSeconds(0.4);
        app.Shot(Name(popup.name));
    }
    popups.HideViewItController();
    app.RunSeconds(0.4);
    EXPECT_TRUE(std::filesystem::exists(app.Shot(Name("closed"))));
}

std::string SizeName(const ::testing::TestParamInfo<platform::ScreenSize>& info) {
    return fmt::format("{}x{}", info.param.width, info.param.height);
}

INSTANTIATE_TEST_SUITE_P(Sizes, PlayAlongLook,
                         ::testing::Values(platform::ScreenSize{1080, 1920},
                                           platform::ScreenSize{405, 720}),
                         SizeName);

} // namespace
} // namespace tamboro
