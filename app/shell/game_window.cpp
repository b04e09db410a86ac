/*
 * Turns window values into text by two separate routes: a map gives the scene name used for
 * lookups, and a switch gives the enumerator's own name for messages. The two differ for NoWindow,
 * whose scene name is empty. A new window needs an entry in both.
 */
#include "app/shell/game_window.h"

#include <fmt/format.h>

namespace tamboro {

const std::map<GameWindow, std::string> GameWindowNames::Mapping{
    {GameWindow::NoWindow, ""},
    {GameWindow::GlobalLogic, "GlobalLogic"},
    {GameWindow::LoadingScene, "LoadingScene"},
    {GameWindow::MainScene, "MainScene"},
    {GameWindow::TamboroScene, "TamboroScene"},
    {GameWindow::FTUEOverlay, "FTUEOverlay"},
    {GameWindow::PopupMenu, "PopupMenu"},
    {GameWindow::SpinnerScene, "SpinnerScene"},
};

const std::string& GameWindowNames::SceneName(GameWindow window) {
    // The function returns a reference, so the empty fallback must outlive the call.
    static const std::string none;
    const auto it = Mapping.find(window);
    return it != Mapping.end() ? it->second : none;
}

std::string GameWindowMemberName(GameWindow window) {
    switch (window) {
    case GameWindow::NoWindow:
        return "NoWindow";
    case GameWindow::GlobalLogic:
        return "GlobalLogic";
    case GameWindow::LoadingScene:
        return "LoadingScene";
    case GameWindow::MainScene:
        return "MainScene";
    case GameWindow::TamboroScene:
        return "TamboroScene";
    case GameWindow::FTUEOverlay:
        return "FTUEOverlay";
    case GameWindow::PopupMenu:
        return "PopupMenu";
    case GameWindow::SpinnerScene:
        return "SpinnerScene";
    }
    // Reached when no case matches: a value of 42 cast to the enum gives "GameWindow(42)".
    return fmt::format("GameWindow({})", static_cast<std::int32_t>(window));
}

} // namespace tamboro
