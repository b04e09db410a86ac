#pragma once

#include "platform/sequencer/bar_gate.h"
#include "platform/sequencer/note_list.h"
#include "platform/sequencer/tempo_timeline.h"

#include <cstdint>
#include <span>

namespace tamboro::platform {

/// A sequencer as the audio thread plays it.
struct SequencerState {
    int length = 16;      ///< steps in the loop
    int stepsPerBeat = 4; ///< steps per clock beat
    bool enabled = false;
    float gain = 1.0f;
    NoteList notes;
    BarGate gate; ///< the loops that sound (all by default)
};

/// One note start found in a block.
struct ScheduledNote {
    std::int64_t sample = 0; ///< absolute sample of the onset
    int sequencer = 0;
    int note = 0; ///< index in the sequencer's notes (keeps the authored order on ties)
    int key = 0;
    float velocity = 0.0f;
};

/// Collects, into a fixed buffer, the note starts whose onset sample lies in a block.
///
/// A sequencer plays its loop on the shared clock: for beat >= 0 the step position is
/// beat × stepsPerBeat mod length, so the note at step s starts at the beats
/// (k × length + s) / stepsPerBeat, k = 0, 1, ..., for the loops k its gate lets sound. Each start
/// is placed on the sample nearest to its beat, computed from the tempo segment's anchor, so the
/// onset does not depend on how the audio is cut into blocks.
class NoteScheduler {
public:
    explicit NoteScheduler(std::span<ScheduledNote> storage) : storage_(storage) {}

    void Clear() { count_ = 0; }
    /// Adds the starts of `sequencer` (index `index`) in piece `piece` of the timeline whose
    /// onsets lie in [blockStart, blockEnd).
    void Collect(const TimelinePiece& piece, std::int64_t blockStart, std::int64_t blockEnd,
                 const SequencerState& sequencer, int index);
    /// Sorts the collected starts by sample, then sequencer, then note.
    void Sort();

    std::span<const ScheduledNote> Notes() const { return storage_.first(count_); }
    /// Starts that did not fit in the storage since the last call (then reset to 0).
    std::uint64_t TakeDropped() {
        const std::uint64_t dropped = dropped_;
        dropped_ = 0;
        return dropped;
    }

private:
    void Add(const ScheduledNote& note);
    /// The starts of the lead-in beat (BarGate::leadIn) in the piece.
    void CollectLeadIn(const TimelinePiece& piece, std::int64_t blockStart, std::int64_t blockEnd,
                       const SequencerState& sequencer, int index);

    std::span<ScheduledNote> storage_;
    std::size_t count_ = 0;
    std::uint64_t dropped_ = 0;
};

} // namespace tamboro::platform
