#pragma once
// The play-along screen's grid, in reference pixels of the portrait 1080 × 1920 layout
// measured from the top-left corner (see main_screen_layout.h for the shared grid).

#include "app/scenes/main_screen_layout.h"
#include "app/scenes/notation_layout.h"
#include "app/shell/scene_activation_behaviour.h"

namespace tamboro {
class TamboroSceneActivator;
}

namespace tamboro::layout::play {

/// World units per reference pixel: every window camera shows the reference width across.
inline constexpr float WORLD_PER_PIXEL =
    SceneActivationBehaviour<TamboroSceneActivator>::spinnerWidthRatio / REFERENCE_WIDTH;

/// The paper plate of the bar.
inline constexpr Band PLATE{336.0f, 480.0f};
inline constexpr float PLATE_WIDTH = REFERENCE_WIDTH - 2.0f * SCREEN_MARGIN;
/// The four faces of the bar across the plate, barlines outside them.
inline constexpr float BAR_PIXELS = 912.0f;
inline constexpr float SLOT_PIXELS = BAR_PIXELS / 16.0f;
/// The scale of the notation that makes the four faces BAR_PIXELS wide.
inline constexpr float NOTATION_SCALE =
    BAR_PIXELS * WORLD_PER_PIXEL / (4.0f * art::layout::PLAY_FACE_WIDTH_WORLD);
/// x of the centre of sixteenth slot 0; the metronome line's anchor.
inline constexpr float FIRST_SLOT_X = REFERENCE_WIDTH * 0.5f - 7.5f * SLOT_PIXELS;

/// The strip of slot lines under the plate, and the labels under it.
inline constexpr Band LINES{PLATE.Bottom() + GRID, 120.0f};
inline constexpr Band LABELS{LINES.Bottom() + 12.0f, 96.0f};

/// The round play button.
inline constexpr float PLAY_SIZE = 240.0f;
/// Centred in the space under the labels, within the thumb's reach.
inline constexpr Band PLAY_ROW{1368.0f, PLAY_SIZE};

/// The export button under it, and the line that says where the files went.
inline constexpr float EXPORT_WIDTH = 432.0f;
inline constexpr Band EXPORT_ROW{PLAY_ROW.Bottom() + 2.0f * GRID, TOUCH_TARGET};
inline constexpr Band EXPORT_NOTE{EXPORT_ROW.Bottom() + GRID, 144.0f};

} // namespace tamboro::layout::play
