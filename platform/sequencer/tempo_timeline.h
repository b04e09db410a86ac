#pragma once

#include <cmath>
#include <cstdint>
#include <limits>

namespace tamboro::platform {

/// A stretch of constant tempo, anchored at an integer sample:
/// beat(sample) = anchorBeat + (sample - anchorSample) / samplesPerBeat.
/// Beats are quarter-note beats; samples count frames since the engine started.
struct TempoSegment {
    std::int64_t anchorSample = 0;
    double anchorBeat = -1.0;
    double samplesPerBeat = 24000.0;

    double BeatAt(double sample) const {
        return anchorBeat + (sample - static_cast<double>(anchorSample)) / samplesPerBeat;
    }
    /// Fractional sample position of `beat`.
    double SampleAt(double beat) const {
        return static_cast<double>(anchorSample) + (beat - anchorBeat) * samplesPerBeat;
    }
    /// The sample on which an event at `beat` starts: the nearest one (halves round up),
    /// computed from the anchor so no error accumulates from block to block.
    std::int64_t OnsetOf(double beat) const {
        return static_cast<std::int64_t>(std::floor(SampleAt(beat) + 0.5));
    }
};

/// One range of beats and the segment that maps it to samples.
struct TimelinePiece {
    const TempoSegment* segment;
    double fromBeat; ///< first beat of the piece (inclusive)
    double toBeat;   ///< end of the piece (exclusive)
};

/// The shared tempo clock on the audio thread: a current tempo segment, plus the segment
/// before the last change, which may still own events that round onto the change's sample.
class TempoTimeline {
public:
    explicit TempoTimeline(int sampleRate, double bpm = 120.0);

    /// From `sample` on, the beat time advances at `bpm`, continuing from where it is.
    void SetTempo(double bpm, std::int64_t sample);
    /// From `sample` on, the beat time restarts at -1.
    void Reset(std::int64_t sample);

    double Tempo() const { return bpm_; }
    double BeatAt(std::int64_t sample) const {
        return current_.BeatAt(static_cast<double>(sample));
    }
    const TempoSegment& Current() const { return current_; }

    /// The pieces whose events may start in a block that begins at `blockStart`: the
    /// current segment, and the previous one when it ended exactly at `blockStart`.
    /// Returns how many of `out` it filled (1 or 2).
    int PiecesFor(std::int64_t blockStart, TimelinePiece (&out)[2]) const;

private:
    void KeepPrevious(std::int64_t sample);
    double SamplesPerBeat(double bpm) const { return 60.0 * sampleRate_ / bpm; }

    int sampleRate_;
    double bpm_;
    TempoSegment current_;
    TempoSegment previous_;
    double previousEndBeat_ = 0.0;
    std::int64_t previousEndSample_ = std::numeric_limits<std::int64_t>::min();
};

} // namespace tamboro::platform
