/*
 * Gathers the main thread's changes between flushes and hands them to the audio engine as one
 * batch. The sequencers and the clock mark their own changes with flags, while one-shots queue
 * here; Flush looks for any of these, copies the state into the reused batch and posts it. Only a
 * successful post clears the flags and the queue, so a refused batch is rebuilt next time from
 * whatever is current then. Statistics flow the other way, read from the engine's snapshot.
 */
#include "platform/sequencer/audio_system.h"

#include "platform/log.h"
#include "platform/sequencer/audio_engine.h"

#include <algorithm>
#include <string>

namespace tamboro::platform {

AudioSystem::AudioSystem(const KitMap& kit, std::shared_ptr<const SoundBank> bank,
                         const EngineOptions& options, BeatReadout readout)
    : engine_(std::make_unique<AudioEngine>(bank, kit, options)),
      batch_(std::make_unique<CommandBatch>()), bank_(bank) {
    // PlayOneShot refuses strokes past this count and clear() keeps the capacity, so queuing a
    // stroke never reallocates.
    oneShots_.reserve(kMaxOneShotsPerBatch);
    std::bitset<128> keysWithSound;
    for (const BankSound& sound : bank->Sounds()) {
        if (sound.key >= 0 && sound.key < 128) {
            keysWithSound.set(static_cast<std::size_t>(sound.key));
        }
    }
    // Each sequencer's index picks its slot in the batch's fixed array, so those beyond
    // kMaxSequencers are left out here.
    const std::size_t count = std::min<std::size_t>(kit.sequencers.size(), kMaxSequencers);
    sequencers_.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        sequencers_.emplace_back(static_cast<int>(i), kit.sequencers[i], keysWithSound);
    }
    clock_ = std::make_unique<TempoClock>(*engine_, readout, options.initialTempo);
}

// Defined here, where AudioEngine is a complete type: unique_ptr needs that to delete it, and the
// header only forward-declares it.
AudioSystem::~AudioSystem() = default;

StepSequencer* AudioSystem::Sequencer(std::string_view name) {
    const auto found =
        std::find_if(sequencers_.begin(), sequencers_.end(),
                     [name](const StepSequencer& sequencer) { return sequencer.Name() == name; });
    return found == sequencers_.end() ? nullptr : &*found;
}

bool AudioSystem::PlayOneShot(int key, float volume) {
    if (SoundSeconds(key) <= 0.0) {
        Log::Error("audio: no sound for one-shot key " + std::to_string(key));
        return false;
    }
    if (oneShots_.size() >= static_cast<std::size_t>(kMaxOneShotsPerBatch)) {
        Log::Warning("audio: more than " + std::to_string(kMaxOneShotsPerBatch) +
                     " one-shots in one frame; key " + std::to_string(key) + " dropped");
        return false;
    }
    oneShots_.push_back(OneShot{key, std::clamp(volume, 0.0f, 1.0f)});
    return true;
}

double AudioSystem::SoundSeconds(int key) const {
    const BankSound* sound = bank_->Find(key);
    if (sound == nullptr) {
        return 0.0;
    }
    std::int64_t longest = 0;
    for (const SoundLayer& layer : sound->layers) {
        for (const SoundSample& stroke : layer.variants) {
            longest = std::max(longest, stroke.Frames());
        }
    }
    return static_cast<double>(longest) / bank_->SampleRate();
}

bool AudioSystem::HasStagedChanges() const {
    if (clock_->tempoChanged_ || clock_->scheduleChanged_ || clock_->resetStaged_ ||
        !oneShots_.empty()) {
        return true;
    }
    return std::any_of(sequencers_.begin(), sequencers_.end(), [](const StepSequencer& s) {
        return s.notesChanged_ || s.enabledChanged_ || s.gainChanged_ || s.gateChanged_;
    });
}

void AudioSystem::FillBatch(CommandBatch& batch) const {
    // Clears what the previous flush left in the reused batch, such as old note lists and
    // one-shots.
    batch = CommandBatch{};
    batch.reset = clock_->resetStaged_;
    batch.resetEpoch = clock_->resetsRequested_;
    batch.setTempo = clock_->tempoChanged_;
    batch.tempo = clock_->stagedTempo_;
    batch.scheduledTempo = clock_->scheduledTempo_;
    batch.scheduleTempo = clock_->scheduleChanged_;
    batch.tempoBeat = clock_->scheduledBeat_;
    for (const StepSequencer& sequencer : sequencers_) {
        SequencerChange& change = batch.sequencers[static_cast<std::size_t>(sequencer.index_)];
        change.setEnabled = sequencer.enabledChanged_;
        change.enabled = sequencer.enabled_;
        change.setGain = sequencer.gainChanged_;
        change.gain = sequencer.gain_;
        change.setGate = sequencer.gateChanged_;
        change.gate = sequencer.gate_;
        change.setNotes = sequencer.notesChanged_;
        // The note list is the bulky part, so it is copied only when it changed; the small values
        // go along whatever their flags say.
        if (change.setNotes) {
            change.notes = sequencer.notes_;
        }
    }
    // Fits the fixed array because PlayOneShot stops queuing at the array's size.
    std::copy(oneShots_.begin(), oneShots_.end(), batch.oneShots.begin());
    batch.oneShotCount = static_cast<int>(oneShots_.size());
}

void AudioSystem::MarkSent() {
    clock_->tempoChanged_ = false;
    clock_->scheduleChanged_ = false;
    clock_->resetStaged_ = false;
    oneShots_.clear();
    for (StepSequencer& sequencer : sequencers_) {
        sequencer.notesChanged_ = false;
        sequencer.enabledChanged_ = false;
        sequencer.gainChanged_ = false;
        sequencer.gateChanged_ = false;
    }
}

bool AudioSystem::Flush() {
    if (!HasStagedChanges()) {
        return true;
    }
    FillBatch(*batch_);
    if (!engine_->Post(*batch_)) {
        // One warning per stall: the flag falls again after the next successful post.
        if (!stallReported_) {
            Log::Warning("audio: the command queue is full (audio thread stalled?); changes stay "
                         "staged for the next flush");
            stallReported_ = true;
        }
        return false;
    }
    stallReported_ = false;
    MarkSent();
    return true;
}

int AudioSystem::SampleRate() const {
    return engine_->SampleRate();
}

BeatSnapshot AudioSystem::Statistics() const {
    return engine_->Snapshot();
}

} // namespace tamboro::platform
