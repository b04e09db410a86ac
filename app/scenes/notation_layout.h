#pragma once

// Layout of the notation art. Glyphs are drawn in staff spaces (the distance between two
// staff lines), y up, with the middle staff line at y = 0 and the staff lines at
// y = −2 … 2. A face is a quarter note of four sixteenth slots; its root is scaled so that
// one local unit is the face's height (the spinner drum takes the panel height from it).

#include <glm/vec2.hpp>

namespace tamboro::art::layout {

// Slots.
inline constexpr int SLOTS = 4;
inline constexpr float SLOT_WIDTH = 1.7f;
/// x of the centre of slot `slot` (0..3).
constexpr float SlotX(int slot, float slotWidth = SLOT_WIDTH) {
    return (static_cast<float>(slot) - 1.5f) * slotWidth;
}
/// The play-along bar spreads its slots wider than a spinner face does, so that the crosses
/// of running sixteenths stand clear of each other (a cross is about 1.3 spaces wide).
inline constexpr float PLAY_SLOT_WIDTH = 2.3f;

// Staff.
inline constexpr float STAFF_LINE_THICKNESS = 0.1f;

// Heads, stems, dots. A head fills its space from line to line: the tilted ellipse's box is
// 1.30 × 1.09 spaces. A cross is as wide and as tall, drawn with a firm stroke.
inline constexpr glm::vec2 HEAD_RADII{0.697f, 0.484f};
inline constexpr float HEAD_TILT_DEGREES = 30.0f;
inline constexpr float HEAD_HALF_WIDTH = 0.65f; // of the tilted head
/// From the cross's centre to the middle of a stroke's end, across and up.
inline constexpr glm::vec2 CROSS_HALF{0.4955f, 0.3905f};
inline constexpr float CROSS_STROKE = 0.22f;
inline constexpr float STEM_THICKNESS = 0.13f;
inline constexpr float STEM_FROM_HEAD = 0.2f; // stems start this far past the head's centre
inline constexpr float DOT_RADIUS = 0.225f;
inline constexpr float DOT_OFFSET_X = 1.2f; // a third of a space clear of the head

// Beams: the primary beam lies on the stem's end, the secondary one further in.
inline constexpr float BEAM_THICKNESS = 0.5f;
inline constexpr float BEAM_SPACING = 0.81f; // from one beam's outer edge to the next

// Flags: path units → staff spaces; the sixteenth flag hangs below the eighth flag.
inline constexpr float FLAG_SCALE = 0.17f;
inline constexpr float EIGHTH_FLAG_HEIGHT = 16.0f; // path units
inline constexpr float SIXTEENTH_FLAG_HEIGHT = 11.0f;
inline constexpr float SIXTEENTH_FLAG_DROP = 1.05f;

// Voices: the hi-hat above the staff with stems up, snare (third space) and kick (first
// space) below with stems down, sharing one beam line when the snare is extended.
inline constexpr float HIHAT_Y = 2.5f;
inline constexpr float HIHAT_STEM_END = 6.0f;
inline constexpr float SNARE_Y = 0.5f;
inline constexpr float SNARE_STEM_END = -3.0f;
inline constexpr float KICK_Y = -1.5f;
inline constexpr float LOWER_BEAM_LINE = -5.0f;

// The drums beyond the three, in the common percussion key: the crash on the ledger line
// above the staff, the ride on the top line, the toms on the fourth space, the fourth line
// and the second space, the cross-stick on the snare's space, the hi-hat foot below the staff.
inline constexpr float CRASH_Y = 3.0f;
inline constexpr float RIDE_Y = 2.0f;
inline constexpr float HIGH_TOM_Y = 1.5f;
inline constexpr float MID_TOM_Y = 1.0f;
inline constexpr float FLOOR_TOM_Y = -0.5f;
inline constexpr float HIHAT_FOOT_Y = -2.5f;
inline constexpr float LEDGER_HALF_WIDTH = 0.95f;
/// The ride bell's diamond, as wide as a cross.
inline constexpr glm::vec2 DIAMOND_HALF{0.56f, 0.5f};
/// The cross-stick's ring around its cross.
inline constexpr float RING_RADIUS = 0.62f;
inline constexpr float RING_STROKE = 0.11f;

// Marks. An accent (">", a space wide, half a space tall) stands 0.7 spaces clear of the end of
// the stems: above the upper voice, below the lower one. The open "o" and closed "+" of the
// hi-hat stand level with an accent, or above it when the stroke is accented too. Ghost
// notes sit in parentheses close around the head, so that two a sixteenth apart stay apart.
inline constexpr float MARK_GAP = 0.7f;
inline constexpr glm::vec2 ACCENT_HALF{0.5f, 0.27f};
inline constexpr float ACCENT_STROKE = 0.13f;
inline constexpr float MARK_ABOVE_ACCENT = 0.9f;
inline constexpr float OPEN_RADIUS = 0.32f;
inline constexpr float OPEN_STROKE = 0.1f;
inline constexpr float CLOSED_HALF = 0.36f;
inline constexpr float CLOSED_STROKE = 0.12f;
inline constexpr float PAREN_X = 0.7f; // the ends; the middle bulges PAREN_BULGE further out
inline constexpr float PAREN_BULGE = 0.14f;
inline constexpr float PAREN_HALF_HEIGHT = 0.62f;
inline constexpr float PAREN_STROKE = 0.09f;

// Rests: the lower voice's low in the staff, the hi-hat's level with its crosses (the eighth
// rest's body, 1.71 spaces tall, centred on them; a sixteenth rest adds its flag above).
inline constexpr float REST_Y = -1.0f;
inline constexpr float HIHAT_REST_Y = HIHAT_Y + 0.15f;

// The swing mark over a swung variation's first face: two beamed eighths = a triplet's
// quarter and eighth, its notes at SWING_MARK_SCALE of the staff's, its heads SWING_MARK_Y
// above the middle line, starting at the face's left edge.
inline constexpr float SWING_MARK_SCALE = 0.55f;
inline constexpr float SWING_MARK_Y = 10.2f;

// Depths in front of a face's plate (the front is −z).
inline constexpr float STAFF_Z = -0.05f;
inline constexpr float GLYPH_Z = -0.1f;

// Faces.
inline constexpr float FACE_SPACES = 13.0f;   // face height in staff spaces
inline constexpr float FACE_HEIGHT = 2.0f;    // face height in world units (root scale)
inline constexpr float FACE_CENTRE_Y = -0.1f; // centre of the face in staff spaces
inline constexpr glm::vec2 PLATE_SIZE{8.2f, 13.0f};
inline constexpr float PLATE_CORNER = 0.7f;
inline constexpr float PLATE_OUTLINE = 0.12f;
inline constexpr float PANEL_STAFF_HALF_WIDTH = 3.7f;
inline constexpr float NUMBER_Y = -5.85f;
/// A panel draws its staff and notes a little smaller than a play-along face, so that the
/// marks above the upper voice and below the lower one fit on the plate above its number.
inline constexpr float PANEL_MUSIC_SCALE = 0.8f;
inline constexpr float PANEL_MUSIC_Y = -0.3f; // where the middle staff line sits on the plate
inline constexpr float NUMBER_SIZE = 1.1f;
/// The row number's place in the plate's lower right corner, clear of a triplet mark that
/// comes down to its line.
inline constexpr float NUMBER_ASIDE_X = PLATE_SIZE.x / 2.0f - 1.05f;
/// A play-along face is exactly four slots wide, so the faces of a bar join up.
inline constexpr float PLAY_FACE_WIDTH = SLOTS * PLAY_SLOT_WIDTH;

/// World units per staff space.
inline constexpr float WORLD_PER_SPACE = FACE_HEIGHT / FACE_SPACES;
/// Widths in world units.
inline constexpr float PANEL_WIDTH_WORLD = PLATE_SIZE.x * WORLD_PER_SPACE;
inline constexpr float PLAY_FACE_WIDTH_WORLD = PLAY_FACE_WIDTH * WORLD_PER_SPACE;

} // namespace tamboro::art::layout
