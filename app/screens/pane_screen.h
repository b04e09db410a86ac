#pragma once

#include "app/scenes/landscape_layout.h"

namespace tamboro {

/// The screen whose panes a landscape window shows now: the play-along screen or the main
/// screen while it is in front on its own, or the whole picture while a popup, the
/// tutorial or the loading screen is over it, or while the main screen fades out over the
/// play-along screen (see app/scenes/landscape_layout.h).
layout::landscape::PaneScreen ScreenForPanes();

} // namespace tamboro
