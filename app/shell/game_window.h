#pragma once

#include <cstdint>
#include <map>
#include <string>

namespace tamboro {

/// The windows of the app; each is one additively loaded scene.
enum class GameWindow : std::int32_t {
    NoWindow = 0,
    GlobalLogic = 1,
    LoadingScene = 2,
    MainScene = 3,
    TamboroScene = 4,
    FTUEOverlay = 5,
    PopupMenu = 6,
    SpinnerScene = 7,
};

/// The scene name of every window. All scene lookups by window go through `Mapping`.
struct GameWindowNames {
    static const std::map<GameWindow, std::string> Mapping;

    /// The window's scene name; empty for NoWindow and for a value outside the enum.
    static const std::string& SceneName(GameWindow window);
};

/// The member's own name ("MainScene"), or "GameWindow(<value>)" outside the enum.
std::string GameWindowMemberName(GameWindow window);

} // namespace tamboro
