#pragma once

#include "app/model/quarter_data.h"

namespace tamboro {

/// Where a straight step falls when the eighths swing. `swing` is the off-beat eighth's
/// place in the beat (0.5 straight, 2/3 the triplet, 0.75 dotted); the sixteenths between
/// move with it to the middle of their halves. Beats stay where they are, and a sequencer
/// with one step per beat is not changed. Steps that do not lie on a sixteenth slot keep
/// their place within the stretched half.
float SwungStep(float step, int stepsPerBeat, double swing);

/// The straight step whose swung note has sounded last at swung position `position` (in
/// steps, `stepsPerBeat` to the beat): the largest whole s with SwungStep(s) <= position.
/// It is decided against SwungStep itself, so a step counts from the very position its note
/// was placed on.
long SwungStepAt(double position, int stepsPerBeat, double swing);

/// Where a stroke written at bar beat `beat` (quarter beats from the bar's start) of a beat on
/// `grid` sounds, in steps of `stepsPerBeat` to the beat: a sixteenth-grid stroke where
/// SwungStep puts it, a triplet stroke at its exact third. Swing leaves triplet beats alone:
/// a swung eighth already is the triplet's third note.
float StrokeStep(double beat, BeatGrid grid, int stepsPerBeat, double swing);

} // namespace tamboro
