#pragma once

// The main screen's grid, shared by the two windows that make it up: the spinner window
// (the drums, in the 3D scene) and the main window (its controls, on the canvas). Reference
// pixels of the portrait 1080 × 1920 canvas, measured from the top-left corner; every
// window camera shows the reference width across, so these places scale with the screen.

#include "app/scenes/notation_layout.h"

namespace tamboro::layout {

inline constexpr float REFERENCE_WIDTH = 1080.0f;
inline constexpr float REFERENCE_HEIGHT = 1920.0f;
inline constexpr float GRID = 24.0f;
inline constexpr float SCREEN_MARGIN = 48.0f;
/// The smallest touch target, 48 dp.
inline constexpr float TOUCH_TARGET = 144.0f;

/// A horizontal band of the screen.
struct Band {
    float top = 0.0f;
    float height = 0.0f;
    constexpr float Centre() const { return top + height * 0.5f; }
    constexpr float Bottom() const { return top + height; }
};

// Top to bottom.
inline constexpr Band TOP_BAR{24.0f, 168.0f};
inline constexpr Band LOCK_ROW{192.0f, 144.0f};
/// The four pattern spinners: about 45 % of the height.
inline constexpr Band SPINNER_BAND{336.0f, 840.0f};
inline constexpr Band RANGE_ROW{1176.0f, 144.0f};
inline constexpr Band SPIN_IT_ROW{1344.0f, 192.0f};
inline constexpr Band ACTION_ROW{1560.0f, 144.0f};
inline constexpr Band PACK_ROW{1728.0f, 144.0f};

// The four spinner columns, full width minus the margins.
inline constexpr int SPINNER_COLUMNS = 4;
inline constexpr float COLUMN_GAP = GRID;
inline constexpr float COLUMN_WIDTH =
    (REFERENCE_WIDTH - 2.0f * SCREEN_MARGIN - (SPINNER_COLUMNS - 1) * COLUMN_GAP) / SPINNER_COLUMNS;
/// x of the centre of column `column` (0..3).
constexpr float ColumnCentreX(int column) {
    return SCREEN_MARGIN + COLUMN_WIDTH * 0.5f +
           static_cast<float>(column) * (COLUMN_WIDTH + COLUMN_GAP);
}

// The secondary actions stand two by two under spin it (the action and pack rows).
inline constexpr float ACTION_GAP = GRID;
inline constexpr float SECONDARY_WIDTH =
    (REFERENCE_WIDTH - 2.0f * SCREEN_MARGIN - ACTION_GAP) / 2.0f;
/// The captions of the secondary pills, here and on the play-along screen.
inline constexpr float SECONDARY_LABEL_SIZE = 44.0f;
inline constexpr float BUTTON_TRACKING = 0.04f;
/// x of the left edge of secondary slot `slot` (0 left, 1 right).
constexpr float SecondaryLeftX(int slot) {
    return SCREEN_MARGIN + static_cast<float>(slot) * (SECONDARY_WIDTH + ACTION_GAP);
}

/// The front panel of a pattern drum fills its column's width.
inline constexpr float PATTERN_PANEL_HEIGHT =
    COLUMN_WIDTH * art::layout::PLATE_SIZE.y / art::layout::PLATE_SIZE.x;
/// The frame that marks the front row: this far outside the front panel, this wide.
inline constexpr float FRONT_FRAME_OUTSET = 8.0f;
inline constexpr float FRONT_FRAME_WIDTH = 6.0f;

// An open range panel, in its spinner's column: a caption and the min drum over a caption
// and the max drum, centred in the spinner band. Each drum's window holds its number drum
// at the left and, beside it, the beat of the row the number names.
inline constexpr float RANGE_FACE_WIDTH = COLUMN_WIDTH - GRID;
inline constexpr float RANGE_FACE_HEIGHT = 120.0f;
/// The number drum's faces: two digits of the range font.
inline constexpr float RANGE_NUMBER_WIDTH = 72.0f;
/// The beat beside it: a pattern face's plate filling the rest of the window's width.
inline constexpr float RANGE_BEAT_WIDTH = RANGE_FACE_WIDTH - RANGE_NUMBER_WIDTH;
inline constexpr float RANGE_BEAT_HEIGHT =
    RANGE_BEAT_WIDTH * art::layout::PLATE_SIZE.y / art::layout::PLATE_SIZE.x;
inline constexpr float RANGE_CAPTION_HEIGHT = 72.0f;
inline constexpr float RANGE_DRUM_HEIGHT = 2.0f * RANGE_FACE_HEIGHT; // six faces: R = h
inline constexpr float RANGE_PAIR_GAP = GRID;
inline constexpr float RANGE_PANEL_HEIGHT =
    2.0f * (RANGE_CAPTION_HEIGHT + RANGE_DRUM_HEIGHT) + RANGE_PAIR_GAP;
inline constexpr Band RANGE_MIN_CAPTION{
    SPINNER_BAND.top + (SPINNER_BAND.height - RANGE_PANEL_HEIGHT) * 0.5f, RANGE_CAPTION_HEIGHT};
inline constexpr Band RANGE_MIN_DRUM{RANGE_MIN_CAPTION.Bottom(), RANGE_DRUM_HEIGHT};
inline constexpr Band RANGE_MAX_CAPTION{RANGE_MIN_DRUM.Bottom() + RANGE_PAIR_GAP,
                                        RANGE_CAPTION_HEIGHT};
inline constexpr Band RANGE_MAX_DRUM{RANGE_MAX_CAPTION.Bottom(), RANGE_DRUM_HEIGHT};
static_assert(RANGE_BEAT_HEIGHT <= RANGE_DRUM_HEIGHT, "a range beat fits its drum's window");
/// x of the left edge of column `column`'s range windows.
constexpr float RangeWindowLeftX(int column) {
    return ColumnCentreX(column) - RANGE_FACE_WIDTH * 0.5f;
}

// The play-along screen's tempo drum, in the middle of its top bar.
inline constexpr float TEMPO_FACE_WIDTH = 216.0f;
inline constexpr float TEMPO_FACE_HEIGHT = 96.0f;

// The main top bar's round buttons, a touch target square each in the bar's middle: help
// at the left margin, settings at the right.
inline constexpr float TOP_BUTTON_TOP = TOP_BAR.Centre() - TOUCH_TARGET * 0.5f;
inline constexpr float HELP_BUTTON_LEFT = SCREEN_MARGIN;
inline constexpr float SETTINGS_BUTTON_LEFT = REFERENCE_WIDTH - SCREEN_MARGIN - TOUCH_TARGET;

// The tutorial's hint card spans the screen between the margins, its Dismiss button at its
// left and Next at its right, the padding in from each side.
inline constexpr float HINT_CARD_LEFT = SCREEN_MARGIN;
inline constexpr float HINT_CARD_WIDTH = REFERENCE_WIDTH - 2.0f * SCREEN_MARGIN;
inline constexpr float HINT_CARD_PADDING = 48.0f;
inline constexpr float HINT_CARD_BUTTON_WIDTH = 312.0f;

} // namespace tamboro::layout
