#pragma once

#include "platform/sequencer/beat_snapshot.h"
#include "platform/sequencer/command_batch.h"
#include "platform/sequencer/kit_map.h"
#include "platform/sequencer/sound_bank.h"
#include "platform/sequencer/step_sequencer.h"
#include "platform/sequencer/tempo_clock.h"

#include <memory>
#include <string_view>
#include <vector>

namespace tamboro::platform {

class AudioEngine;
struct EngineOptions;

/// The main thread's side of the audio engine: the sequencers of the kit map and the tempo
/// clock. Every change made through them is staged; Flush() sends everything staged since
/// the last flush to the audio thread as one batch, applied at one sample (the start of the
/// next block). The frame loop flushes once per frame; the offline renderer flushes before
/// it renders. Nothing here blocks on the audio thread.
class AudioSystem {
public:
    AudioSystem(const KitMap& kit, std::shared_ptr<const SoundBank> bank,
                const EngineOptions& options, BeatReadout readout);
    ~AudioSystem();
    AudioSystem(const AudioSystem&) = delete;
    AudioSystem& operator=(const AudioSystem&) = delete;

    /// The sequencer authored under `name`, or nullptr. Valid while the system lives.
    StepSequencer* Sequencer(std::string_view name);
    StepSequencer& SequencerAt(int index) { return sequencers_[static_cast<std::size_t>(index)]; }
    const StepSequencer& SequencerAt(int index) const {
        return sequencers_[static_cast<std::size_t>(index)];
    }
    int SequencerCount() const { return static_cast<int>(sequencers_.size()); }
    TempoClock& Clock() { return *clock_; }
    const TempoClock& Clock() const { return *clock_; }

    /// Stages one stroke of `key` at `volume` (0..1, linear) outside every sequencer: the
    /// next Flush sends it, and it starts on the first sample of the block its batch is
    /// applied in, on a voice of its own (it chokes nothing and no sequencer mutes it).
    /// It plays the key's loudest layer. A key without sound, or more than
    /// kMaxOneShotsPerBatch one-shots in one flush, is logged and refused: returns false.
    bool PlayOneShot(int key, float volume);
    /// Length in seconds of the longest stroke of `key`; 0 when the kit has no sound for it.
    double SoundSeconds(int key) const;

    /// Whether anything was staged since the last flush.
    bool HasStagedChanges() const;

    /// Sends the staged changes. When the queue is full (the audio thread is stalled) they
    /// stay staged, later changes merge into them, and this returns false.
    bool Flush();

    int SampleRate() const;
    /// Counters and the last block's beat, as the audio thread published them.
    BeatSnapshot Statistics() const;

    /// For the output that drives the engine (device or offline renderer).
    AudioEngine& Engine() { return *engine_; }

private:
    void FillBatch(CommandBatch& batch) const;
    void MarkSent();

    std::unique_ptr<AudioEngine> engine_;
    std::vector<StepSequencer> sequencers_;
    std::unique_ptr<TempoClock> clock_;
    std::unique_ptr<CommandBatch> batch_; ///< reused, a batch is a few kilobytes
    std::shared_ptr<const SoundBank> bank_;
    std::vector<OneShot> oneShots_; ///< staged since the last flush
    bool stallReported_ = false;
};

} // namespace tamboro::platform
