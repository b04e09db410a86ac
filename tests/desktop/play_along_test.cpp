#include "app/screens/popup_menu_activator.h"
#include "app/screens/tamboro_scene_activator.h"
#include "app/ui/custom_button.h"
#include "tests/desktop/play_along_app.h"

#include <gtest/gtest.h>

namespace tamboro {
namespace {

TEST(PlayAlongLook, Shots) {
    test_support::PlayAlongApp app;
    app.OpenPlayAlong();
    app.RunSeconds(0.5);
    app.Shot("open");
    TamboroSceneActivator& screen = *TamboroSceneActivator::Instance();
    app.Tap(screen.playButton->Object());
    app.RunSeconds(2.3);
    app.Shot("playing");
    PopupMenuActivator::Instance()->SettingsPressed(nullptr);
    app.RunSeconds(0.15);
    app.Shot("settings_half");
    app.RunSeconds(0.5);
    app.Shot("settings");
    PopupMenuActivator::Instance()->HelpPressed(nullptr);
    app.RunSeconds(1.0);
    app.Shot("help");
}

} // namespace
} // namespace tamboro
