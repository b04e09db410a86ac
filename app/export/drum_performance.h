#pragma once

// The strokes of a bar as the sound player plays them, in General MIDI drum terms, for the
// files that take a groove out of the app.

#include "app/model/bar.h"

#include <span>
#include <vector>

namespace tamboro {

/// How the kit plays one key of the drum sequencer.
struct DrumVoice {
    int key = 0;                 ///< drum sequencer key (SoundPlayer::StrokeKey)
    int gmNote = 0;              ///< General MIDI drum note, 0..127
    std::vector<int> velocities; ///< MIDI velocities 1..127 at full velocity, cycled stroke
                                 ///< by stroke
};

/// One stroke: when it sounds, which drum and how hard.
struct DrumStroke {
    float start = 0.0f; ///< in sixteenth steps from the start of the first bar (a triplet's
                        ///< second note at 4/3)
    float end = 0.0f;   ///< where its grid's next slot starts, so strokes never overlap
    int gmNote = 0;     ///< General MIDI drum note
    int velocity = 0;   ///< MIDI velocity 1..127

    bool operator==(const DrumStroke&) const = default;
};

/// Eighths played straight: the off-beat at half the beat.
inline constexpr double STRAIGHT_SWING = 0.5;

/// The strokes of `bars` repeats of `bar`, in the order the sound player adds them (Bar::
/// Strokes: step by step, within a step in the order of ALL_DRUMS), placed as the sound
/// player swings them (`swing` is the off-beat eighth's place in the beat). Each key takes
/// the velocities of its voice in turn, counted over all the bars as the kit counts them,
/// scaled by the stroke's HitVelocity (a normal stroke plays at 0.8 of full). A key without
/// a voice (or a voice without velocities) is left out.
std::vector<DrumStroke> PlayedStrokes(const Bar& bar, int bars, std::span<const DrumVoice> voices,
                                      double swing = STRAIGHT_SWING);

} // namespace tamboro
