#pragma once

// A Standard MIDI File of drum strokes, as a DAW or a notation program imports it.

#include "app/export/drum_performance.h"

#include <span>
#include <string>

namespace tamboro {

/// Ticks per quarter note of the files written here.
inline constexpr int MIDI_TICKS_PER_QUARTER = 480;

/// What goes into the file besides the strokes.
struct MidiFileHeading {
    std::string title;  ///< the name of the conductor track
    double bpm = 120.0; ///< quarter notes per minute, > 0
    int bars = 1;       ///< 4/4 bars the file lasts
};

/// A type-1 file of two tracks: a conductor track (title, tempo, 4/4 time signature) and a
/// drum track on MIDI channel 10 with one note per stroke, from its start to its end. Notes
/// off come before notes on at the same tick, so repeated strokes of one drum stay apart.
std::string DrumMidiFile(std::span<const DrumStroke> strokes, const MidiFileHeading& heading);

} // namespace tamboro
