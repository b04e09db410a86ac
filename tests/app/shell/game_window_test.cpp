/*
 * Pins the numbers and scene names of the GameWindow values, so that a renumbered window or a
 * renamed scene fails here. One table drives the known windows, and a value outside the enum
 * covers the fallbacks.
 */
#include "app/shell/game_window.h"

#include <gtest/gtest.h>

namespace tamboro {
namespace {

TEST(GameWindowTest, MappingHoldsTheEightWindowsWithTheirValuesAndSceneNames) {
    struct Row {
        GameWindow window;
        std::int32_t value;
        const char* sceneName;
    };
    const Row rows[] = {
        {GameWindow::NoWindow, 0, ""},
        {GameWindow::GlobalLogic, 1, "GlobalLogic"},
        {GameWindow::LoadingScene, 2, "LoadingScene"},
        {GameWindow::MainScene, 3, "MainScene"},
        {GameWindow::TamboroScene, 4, "TamboroScene"},
        {GameWindow::FTUEOverlay, 5, "FTUEOverlay"},
        {GameWindow::PopupMenu, 6, "PopupMenu"},
        {GameWindow::SpinnerScene, 7, "SpinnerScene"},
    };
    // The loop only visits rows of this table; comparing the sizes catches a window added to
    // Mapping but not here.
    EXPECT_EQ(GameWindowNames::Mapping.size(), std::size(rows));
    for (const Row& row : rows) {
        EXPECT_EQ(static_cast<std::int32_t>(row.window), row.value);
        EXPECT_EQ(GameWindowNames::Mapping.at(row.window), row.sceneName);
        EXPECT_EQ(GameWindowNames::SceneName(row.window), row.sceneName);
    }
}

TEST(GameWindowTest, MemberNamesAndValuesOutsideTheEnum) {
    EXPECT_EQ(GameWindowMemberName(GameWindow::NoWindow), "NoWindow");
    EXPECT_EQ(GameWindowMemberName(GameWindow::MainScene), "MainScene");
    // The member name falls back to the number in parentheses, while the scene name is empty, just
    // as for NoWindow.
    const auto stray = static_cast<GameWindow>(42);
    EXPECT_EQ(GameWindowMemberName(stray), "GameWindow(42)");
    EXPECT_EQ(GameWindowNames::SceneName(stray), "");
}

} // namespace
} // namespace tamboro
