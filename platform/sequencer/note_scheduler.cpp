/*
 * Turns the beats covered by a timeline piece into sample-stamped note starts for one block.
 * Collect walks the loops from beat 0 on and, if the gate asks for a lead-in, has CollectLeadIn
 * cover the beat before it. Both append to the caller's storage, and starts pile up across calls
 * until Clear, so Sort belongs after the last Collect.
 */
#include "platform/sequencer/note_scheduler.h"

#include <algorithm>
#include <cmath>

namespace tamboro::platform {

void NoteScheduler::Add(const ScheduledNote& note) {
    // A full buffer counts the start as dropped, so what gets lost depends on collection order,
    // not on time.
    if (count_ == storage_.size()) {
        ++dropped_;
        return;
    }
    storage_[count_++] = note;
}

void NoteScheduler::CollectLeadIn(const TimelinePiece& piece, std::int64_t blockStart,
                                  std::int64_t blockEnd, const SequencerState& sequencer,
                                  int index) {
    if (piece.fromBeat >= 0.0 || piece.toBeat <= -1.0) {
        return;
    }
    const double stepsPerBeat = sequencer.stepsPerBeat;
    for (int i = 0; i < sequencer.notes.Size(); ++i) {
        const SequencerNote& note = sequencer.notes[i];
        // Only the loop's first beat is played as the lead-in; a later step would land at beat 0
        // or beyond. With 4 steps per beat, step 2 sounds at beat -0.5.
        if (note.startStep >= stepsPerBeat) {
            continue;
        }
        const double beat = -1.0 + note.startStep / stepsPerBeat;
        if (beat < piece.fromBeat || beat >= piece.toBeat) {
            continue;
        }
        const std::int64_t onset = piece.segment->OnsetOf(beat);
        if (onset >= blockStart && onset < blockEnd) {
            Add(ScheduledNote{onset, index, i, note.key, note.velocity});
        }
    }
}

void NoteScheduler::Collect(const TimelinePiece& piece, std::int64_t blockStart,
                            std::int64_t blockEnd, const SequencerState& sequencer, int index) {
    if (sequencer.gate.leadIn) {
        CollectLeadIn(piece, blockStart, blockEnd, sequencer, index);
    }
    const TempoSegment& segment = *piece.segment;
    // Widen the block by a sample each side: every onset in it then comes from a beat in
    // this window, and the exact onset test below decides.
    const double from =
        std::max({segment.BeatAt(static_cast<double>(blockStart - 1)), piece.fromBeat, 0.0});
    const double to = std::min(segment.BeatAt(static_cast<double>(blockEnd + 1)), piece.toBeat);
    // The window is empty when the block misses the piece or ends before beat 0.
    if (to < from || sequencer.notes.Empty()) {
        return;
    }
    const double length = sequencer.length;
    const double stepsPerBeat = sequencer.stepsPerBeat;
    const double fromStep = from * stepsPerBeat;
    for (int i = 0; i < sequencer.notes.Size(); ++i) {
        const SequencerNote& note = sequencer.notes[i];
        const double step = note.startStep;
        // The first loop whose start of this note lies in the window; the sample of margin
        // on each side of the window covers any rounding in this division.
        for (auto loop = std::max<std::int64_t>(
                 0, static_cast<std::int64_t>(std::ceil((fromStep - step) / length)));
             ; ++loop) {
            // With length 16, 4 steps per beat, step 4 and a window from beat 9, the search starts
            // at loop ceil((36 - 4) / 16) = 2, which gives beat 9.
            const double beat = (static_cast<double>(loop) * length + step) / stepsPerBeat;
            if (beat > to) {
                break;
            }
            // Skips rather than stops, because a later loop may still pass the gate. The half-open
            // range gives a beat on the seam of two pieces to the later one.
            if (beat < piece.fromBeat || beat >= piece.toBeat || !sequencer.gate.Plays(loop)) {
                continue;
            }
            const std::int64_t onset = segment.OnsetOf(beat);
            if (onset >= blockStart && onset < blockEnd) {
                Add(ScheduledNote{onset, index, i, note.key, note.velocity});
            }
        }
    }
}

void NoteScheduler::Sort() {
    // std::sort is not stable, so the comparison itself has to settle ties.
    std::sort(storage_.begin(), storage_.begin() + static_cast<std::ptrdiff_t>(count_),
              [](const ScheduledNote& a, const ScheduledNote& b) {
                  if (a.sample != b.sample) {
                      return a.sample < b.sample;
                  }
                  if (a.sequencer != b.sequencer) {
                      return a.sequencer < b.sequencer;
                  }
                  return a.note < b.note;
              });
}

} // namespace tamboro::platform
