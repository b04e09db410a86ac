#pragma once
// The play-along screen's grid, in reference pixels of the portrait 1080 × 1920 layout
// measured from the top-left corner (see main_screen_layout.h for the shared grid).
//
// The bar fills the screen's middle on two systems of one staff: beats 1 and 2 above,
// beats 3 and 4 below, the counting labels under each system's notes. The controls the
// thumb uses sit at the bottom: TAP, play and PRACTICE in one row, EXPORT above them.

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

inline constexpr int SYSTEMS = 2;
inline constexpr int SLOTS_PER_SYSTEM = 8;

// A system, in staff spaces from the staff's left end: the percussion clef, the time
// signature (first system only), the start repeat (first system), the two faces of its
// half-bar, and after them the end repeat (last system) or the staff's plain end.
inline constexpr float CLEF_LEFT = 0.5f;
inline constexpr float CLEF_BAR_WIDTH = 0.45f;
inline constexpr float CLEF_BAR_GAP = 0.35f;
inline constexpr float CLEF_HALF_HEIGHT = 1.0f; // about the middle line
inline constexpr float TIME_CENTRE = 3.05f;     // x of the middle of the 4/4
inline constexpr float TIME_DIGIT_SIZE = 2.0f;  // each digit fills two spaces
inline constexpr float REPEAT_LEFT = 4.5f;      // the start repeat's thick line
inline constexpr float REPEAT_THICK = 0.5f;
inline constexpr float REPEAT_THIN = 0.16f;
inline constexpr float REPEAT_GAP = 0.3f;   // between the thick and the thin line
inline constexpr float REPEAT_DOTS = 0.35f; // from the thin line to the dots' centre
inline constexpr float REPEAT_DOT_RADIUS = 0.24f;
inline constexpr float NOTES_LEFT = 6.2f; // the first face's left edge
inline constexpr float END_SPACES = 1.9f; // after the second face: the end repeat
inline constexpr float SYSTEM_SPACES =
    NOTES_LEFT + 2.0f * art::layout::PLAY_FACE_WIDTH + END_SPACES;

/// The paper plate of the bar.
inline constexpr float PLATE_WIDTH = REFERENCE_WIDTH - 2.0f * SCREEN_MARGIN;
/// Pixels per staff space: a system fills the plate, less a grid step at each side.
inline constexpr float SPACE_PIXELS = (PLATE_WIDTH - 2.0f * GRID) / SYSTEM_SPACES;
inline constexpr float SLOT_PIXELS = art::layout::PLAY_SLOT_WIDTH * SPACE_PIXELS;
/// x of the staff's left end.
inline constexpr float STAFF_LEFT = (REFERENCE_WIDTH - SYSTEM_SPACES * SPACE_PIXELS) * 0.5f;
/// The scale of the notation that draws one staff space SPACE_PIXELS tall.
inline constexpr float NOTATION_SCALE =
    SPACE_PIXELS * WORLD_PER_PIXEL / art::layout::WORLD_PER_SPACE;

// Top to bottom. A system's notes reach from above the hi-hat's stems to below the lower
// voice's beams (the slot light's column); the counting labels stand under them.
inline constexpr float NOTES_ABOVE = 6.8f; // spaces above the middle line
inline constexpr float NOTES_BELOW = 5.8f;
inline constexpr float LABELS_HEIGHT = 72.0f;
inline constexpr float SYSTEM_HEIGHT =
    (NOTES_ABOVE + NOTES_BELOW) * SPACE_PIXELS + LABELS_HEIGHT + GRID / 2.0f;
inline constexpr Band PLATE{TOP_BAR.Bottom() + GRID,
                            SYSTEMS* SYSTEM_HEIGHT + (SYSTEMS - 1) * GRID / 2.0f + GRID};

/// y of the middle staff line of system `system` (0 or 1).
constexpr float SystemMiddleY(int system) {
    return PLATE.top + GRID / 2.0f + static_cast<float>(system) * (SYSTEM_HEIGHT + GRID / 2.0f) +
           NOTES_ABOVE * SPACE_PIXELS;
}
/// The counting labels under system `system`.
constexpr Band CountRow(int system) {
    return {SystemMiddleY(system) + NOTES_BELOW * SPACE_PIXELS, LABELS_HEIGHT};
}
/// x of the centre of sixteenth slot `slot` (0..15), on its system.
constexpr float SlotCentreX(int slot) {
    return STAFF_LEFT + (NOTES_LEFT + (static_cast<float>(slot % SLOTS_PER_SYSTEM) + 0.5f) *
                                          art::layout::PLAY_SLOT_WIDTH) *
                            SPACE_PIXELS;
}
/// The system that holds sixteenth slot `slot`.
constexpr int SystemOfSlot(int slot) {
    return slot / SLOTS_PER_SYSTEM;
}

/// The practice tools' status line under the plate.
inline constexpr Band STATUS{PLATE.Bottom() + GRID / 2.0f, 84.0f};

/// The bottom row, in the thumb's reach: TAP, the round play button, PRACTICE.
inline constexpr float PLAY_SIZE = 240.0f;
inline constexpr Band PLAY_ROW{REFERENCE_HEIGHT - GRID - PLAY_SIZE, PLAY_SIZE};
inline constexpr Band THUMB_PILLS{PLAY_ROW.Centre() - TOUCH_TARGET * 0.5f, TOUCH_TARGET};
inline constexpr float THUMB_PILL_WIDTH = (PLATE_WIDTH - PLAY_SIZE) * 0.5f - 2.0f * GRID;

/// The export button above it, and the line that says where the files went.
inline constexpr float EXPORT_WIDTH = 432.0f;
/// Two lines of captions.
inline constexpr Band EXPORT_NOTE{PLAY_ROW.top - GRID / 2.0f - 84.0f, 84.0f};
/// A sliver of background between the button and the toast on those lines.
inline constexpr float EXPORT_NOTE_GAP = GRID / 3.0f;
inline constexpr Band EXPORT_ROW{EXPORT_NOTE.top - EXPORT_NOTE_GAP - TOUCH_TARGET, TOUCH_TARGET};
static_assert(EXPORT_ROW.top >= STATUS.Bottom(), "the controls fit under the bar");

// The top bar's icon buttons stand a grid step further out than the main screen's: home
// at the left, settings at the right.
inline constexpr float HOME_BUTTON_LEFT = SCREEN_MARGIN - GRID;
inline constexpr float SETTINGS_BUTTON_LEFT = REFERENCE_WIDTH - SCREEN_MARGIN + GRID - TOUCH_TARGET;

} // namespace tamboro::layout::play
