/*
 * Keeps the tempo segment in force and the one before it, so beats can be mapped to samples on
 * both sides of a change. A change first saves the outgoing segment with its end, then anchors a
 * new one at the given sample.
 */
#include "platform/sequencer/tempo_timeline.h"

namespace tamboro::platform {

TempoTimeline::TempoTimeline(int sampleRate, double bpm) : sampleRate_(sampleRate), bpm_(bpm) {
    current_ = TempoSegment{0, -1.0, SamplesPerBeat(bpm)};
}

void TempoTimeline::KeepPrevious(std::int64_t sample) {
    // Several changes at one sample keep the segment from before the first of them.
    if (previousEndSample_ != sample) {
        previous_ = current_;
        previousEndBeat_ = current_.BeatAt(static_cast<double>(sample));
        previousEndSample_ = sample;
    }
}

void TempoTimeline::SetTempo(double bpm, std::int64_t sample) {
    KeepPrevious(sample);
    // Read from the old segment before it is replaced, so the beat does not jump.
    const double beat = current_.BeatAt(static_cast<double>(sample));
    bpm_ = bpm;
    current_ = TempoSegment{sample, beat, SamplesPerBeat(bpm)};
}

void TempoTimeline::Reset(std::int64_t sample) {
    KeepPrevious(sample);
    current_ = TempoSegment{sample, -1.0, current_.samplesPerBeat};
}

int TempoTimeline::PiecesFor(std::int64_t blockStart, TimelinePiece (&out)[2]) const {
    constexpr double kForever = std::numeric_limits<double>::infinity();
    out[0] = TimelinePiece{&current_, current_.anchorBeat, kForever};
    if (previousEndSample_ != blockStart) {
        return 1;
    }
    // An event at 23999.7, just before a change at sample 24000, rounds onto 24000; this piece
    // still holds it.
    out[1] = TimelinePiece{&previous_, -kForever, previousEndBeat_};
    return 2;
}

} // namespace tamboro::platform
