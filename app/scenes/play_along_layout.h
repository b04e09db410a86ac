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
/// The heads of a swung variation's swing mark, over the clef and the 4/4 of the first
/// system, spaces above the middle line.
inline constexpr float SWING_MARK_Y = 3.4f;
inline constexpr float END_SPACES = 1.9f; // after the second face: the end repeat
inline constexpr float SYSTEM_SPACES =
    NOTES_LEFT + 2.0f * art::layout::PLAY_FACE_WIDTH + END_SPACES;

/// The paper plate of the bar.
inline constexpr float PLATE_WIDTH = REFERENCE_WIDTH - 2.0f * SCREEN_MARGIN;

// Bottom to top: the controls the thumb uses, then the status line under the plate.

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

/// The practice tools' status line under the plate.
inline constexpr float STATUS_HEIGHT = 84.0f;

// A system, top to bottom: its notes, from above the hi-hat's stems and the marks over them
// (an accent, an open "o" over an accent) to below the lower voice's beams and its accents
// (the slot light's column), then the counting labels under them.
inline constexpr float NOTES_ABOVE = 8.3f; // spaces above the middle line
inline constexpr float NOTES_BELOW = 6.4f;
inline constexpr float LABELS_HEIGHT = 72.0f;

/// The plate reaches from under the top bar to the status line.
inline constexpr float PLATE_ROOM =
    EXPORT_ROW.top - STATUS_HEIGHT - GRID / 2.0f - (TOP_BAR.Bottom() + GRID);
/// Pixels per staff space: a system fills the plate's width, less a grid step at each side,
/// unless the two systems would then be taller than the plate's room.
inline constexpr float SPACE_PIXELS_ACROSS = (PLATE_WIDTH - 2.0f * GRID) / SYSTEM_SPACES;
inline constexpr float SPACE_PIXELS_DOWN =
    ((PLATE_ROOM - GRID - (SYSTEMS - 1) * GRID / 2.0f) / SYSTEMS - LABELS_HEIGHT - GRID / 2.0f) /
    (NOTES_ABOVE + NOTES_BELOW);
inline constexpr float SPACE_PIXELS =
    SPACE_PIXELS_ACROSS < SPACE_PIXELS_DOWN ? SPACE_PIXELS_ACROSS : SPACE_PIXELS_DOWN;
inline constexpr float SLOT_PIXELS = art::layout::PLAY_SLOT_WIDTH * SPACE_PIXELS;
/// x of the staff's left end: the systems stand in the middle of the plate.
inline constexpr float STAFF_LEFT = (REFERENCE_WIDTH - SYSTEM_SPACES * SPACE_PIXELS) * 0.5f;
/// The scale of the notation that draws one staff space SPACE_PIXELS tall.
inline constexpr float NOTATION_SCALE =
    SPACE_PIXELS * WORLD_PER_PIXEL / art::layout::WORLD_PER_SPACE;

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

/// After a session the result card lies over the plate, its close control in its top right
/// corner.
inline constexpr Band RESULT_CARD{PLATE.top, 640.0f};

/// While the microphone listens, its level meter stands left of the second system's counting
/// labels, under the clef: a caption over a bar.
inline constexpr float MIC_METER_LEFT = STAFF_LEFT;
inline constexpr float MIC_METER_WIDTH = STAFF_LEFT + NOTES_LEFT * SPACE_PIXELS - GRID - STAFF_LEFT;
inline constexpr Band MicMeterCaption() {
    return {CountRow(1).top, 40.0f};
}
inline constexpr Band MicMeterBar() {
    return {CountRow(1).top + 44.0f, 20.0f};
}

/// The practice tools' status line under the plate.
inline constexpr Band STATUS{PLATE.Bottom() + GRID / 2.0f, STATUS_HEIGHT};
static_assert(STATUS.Bottom() <= EXPORT_ROW.top + 0.01f, "the controls fit under the bar");

// The top bar's icon buttons stand a grid step further out than the main screen's: home
// at the left, settings at the right.
inline constexpr float HOME_BUTTON_LEFT = SCREEN_MARGIN - GRID;
inline constexpr float SETTINGS_BUTTON_LEFT = REFERENCE_WIDTH - SCREEN_MARGIN + GRID - TOUCH_TARGET;

} // namespace tamboro::layout::play
