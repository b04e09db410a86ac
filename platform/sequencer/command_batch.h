#pragma once

#include "platform/sequencer/bar_gate.h"
#include "platform/sequencer/kit_map.h"
#include "platform/sequencer/note_list.h"

#include <array>
#include <cstdint>

namespace tamboro::platform {

/// What changes for one sequencer; only the members flagged `set...` apply.
struct SequencerChange {
    bool setEnabled = false;
    bool enabled = false;
    bool setGain = false;
    float gain = 1.0f;
    bool setNotes = false;
    NoteList notes;
    bool setGate = false;
    BarGate gate;
};

/// Most one-shots one batch carries: a frame's worth of sound effects.
inline constexpr int kMaxOneShotsPerBatch = 32;

/// A sound of the kit started once, outside every sequencer.
struct OneShot {
    int key = 0;
    float volume = 1.0f; ///< linear gain, 0..1
};

/// Every change the main thread staged since its last flush. The audio thread applies a
/// whole batch at one sample (the first sample of the block it arrives in), so a reload of
/// the notes together with a reset and an enable never sounds half done.
struct CommandBatch {
    bool reset = false;           ///< restart the beat time at -1
    std::uint64_t resetEpoch = 0; ///< the main thread's count of resets, published back
    bool setTempo = false;
    double tempo = 120.0; ///< quarter-note beats per minute
    /// Change to `scheduledTempo` at the sample of `tempoBeat`.
    bool scheduleTempo = false;
    double scheduledTempo = 120.0;
    double tempoBeat = 0.0;
    std::array<SequencerChange, kMaxSequencers> sequencers{};
    std::array<OneShot, kMaxOneShotsPerBatch> oneShots{}; ///< started at the batch's sample
    int oneShotCount = 0;
};

} // namespace tamboro::platform
