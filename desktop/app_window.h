#pragma once

#include "desktop/commands.h"

namespace tamboro::desktop {

/// Opens the app's window and runs the app in it until the window closes or the app quits:
/// a portrait 9:16 window titled Tamboro at 90 % of the display's height, resizable with
/// the picture letterboxed at 9:16, drawn at the window's pixel size (HiDPI aware) once
/// per display refresh at most, and only when the picture changed; the mouse is finger 0 and
/// touch-screen fingers are fingers 1 and up; Escape is the back key; real-time audio plays from
/// the start. While the window is not in front and the app does not run in the background, the app
/// is paused. Without a display: one line naming `tamboro script`, status 1.
int RunAppWindow(const SharedOptions& shared);

/// Wakes the window's loop from any thread (a MIDI input thread, say), so the app's next
/// frame runs at once even while the loop sleeps. Every SDL event wakes it as well.
void WakeAppWindow();

} // namespace tamboro::desktop
