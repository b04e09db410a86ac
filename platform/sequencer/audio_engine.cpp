/*
 * Turns posted command batches into stereo audio, one block per Process() call. A block first
 * applies the waiting batches, then is cut into chunks that end at scheduled tempo changes; each
 * chunk gathers the notes of the enabled sequencers, sorts them by sample and mixes the voices
 * between note starts. position_ is the shared time base: commands take effect at it, and only
 * RenderChunk advances it. The beat snapshot is published last, once the position has reached the
 * end of the block.
 */
#include "platform/sequencer/audio_engine.h"

#include "platform/sequencer/output_limiter.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace tamboro::platform {
namespace {

// Gate and enabled state are not set from the kit; they keep the defaults of SequencerState until
// a batch changes them.
SequencerState MakeSequencerState(const KitSequencer& authored) {
    SequencerState state;
    state.length = authored.length;
    state.stepsPerBeat = authored.stepsPerBeat;
    state.gain = authored.gain;
    for (const SequencerNote& note : authored.notes) {
        state.notes.Add(note);
    }
    return state;
}

} // namespace

// The bank must not be null, since its sample rate is read here. The initialisers rely on
// declaration order: sampleRate_ comes before the timeline and the voices, and scheduledStorage_
// before the scheduler that works in it.
AudioEngine::AudioEngine(std::shared_ptr<const SoundBank> bank, const KitMap& kit,
                         const EngineOptions& options)
    : bank_(std::move(bank)), sampleRate_(bank_->SampleRate()), masterGain_(kit.masterGain),
      timeline_(sampleRate_, options.initialTempo), voices_(options.voices, sampleRate_),
      commands_(std::max<std::size_t>(options.queueCapacity, 1)),
      scheduledStorage_(kMaxNotesPerChunk), scheduler_(scheduledStorage_),
      blockEvents_(kMaxEventsPerProcess) {
    // The table points into the bank, which bank_ keeps alive. A sound without layers stays null
    // here, so the start functions may use its layers once the pointer is found non-null.
    for (const BankSound& sound : bank_->Sounds()) {
        if (sound.key >= 0 && sound.key < 128 && !sound.layers.empty()) {
            soundOfKey_[static_cast<std::size_t>(sound.key)] = &sound;
            panOfKey_[static_cast<std::size_t>(sound.key)] = PanFor(sound.pan);
        }
    }
    // A sequencer's index here is also its slot in every batch and the number its notes and voices
    // carry, so the order must stay that of the kit.
    for (std::size_t i = 0; i < kit.sequencers.size() && i < kMaxSequencers; ++i) {
        sequencers_.push_back(MakeSequencerState(kit.sequencers[i]));
    }
}

void AudioEngine::Process(std::span<float> out, std::int64_t callbackNanos) {
    blockEventCount_ = 0; // before the commands: their one-shots are events of this block
    ApplyCommands();
    const auto frames = static_cast<std::int64_t>(out.size() / 2);
    // Read after the commands, so a reset or tempo change in this block already counts.
    const double startBeat = timeline_.BeatAt(position_);
    std::fill(out.begin(), out.end(), 0.0f);
    for (std::int64_t done = 0; done < frames;) {
        // Without a tempo change, 2500 frames become chunks of 1024, 1024 and 452.
        const int chunk =
            NextChunk(static_cast<int>(std::min<std::int64_t>(kMaxChunkFrames, frames - done)));
        RenderChunk(out.data() + 2 * done, chunk);
        done += chunk;
    }
    limitedSamples_ += LimitOutput(out);
    const bool running = std::any_of(sequencers_.begin(), sequencers_.end(),
                                     [](const SequencerState& s) { return s.enabled; });
    sounding_.store(running || voices_.ActiveVoices() > 0, std::memory_order_release);
    published_.Publish(BeatSnapshot{startBeat, timeline_.BeatAt(position_), timeline_.Tempo(),
                                    frames, callbackNanos, resetEpoch_, position_, notesStarted_,
                                    voices_.Stolen(), eventsDropped_, limitedSamples_});
}

// The returned sample means something only while tempoScheduled_ is still true afterwards;
// otherwise it comes from an old beat or from a change just applied.
std::int64_t AudioEngine::ApplyDueTempo() {
    const std::int64_t changeAt = timeline_.Current().OnsetOf(scheduledBeat_);
    if (tempoScheduled_ && changeAt <= position_) {
        // A change whose sample has already passed takes effect at the current position, not back
        // in time.
        timeline_.SetTempo(scheduledTempo_, position_);
        tempoScheduled_ = false;
    }
    return changeAt;
}

int AudioEngine::NextChunk(int frames) {
    if (!tempoScheduled_) {
        return frames;
    }
    const std::int64_t changeAt = ApplyDueTempo();
    if (!tempoScheduled_) {
        return frames;
    }
    // Here changeAt lies after position_, so the chunk has at least one frame and the loop in
    // Process() moves on. At position 1000 with a change at 1300, a request for 1024 frames gives
    // 300; the next call applies the change.
    return static_cast<int>(std::min<std::int64_t>(frames, changeAt - position_));
}

void AudioEngine::ApplyCommands() {
    while (const CommandBatch* batch = commands_.Front()) {
        Apply(*batch);
        commands_.Pop();
    }
}

void AudioEngine::Apply(const CommandBatch& batch) {
    // A reset or an immediate tempo discards the pending change, so both come before scheduling: a
    // change scheduled in the same batch survives them.
    if (batch.reset) {
        timeline_.Reset(position_);
        resetEpoch_ = batch.resetEpoch;
        tempoScheduled_ = false;
    }
    if (batch.setTempo) {
        timeline_.SetTempo(batch.tempo, position_);
        tempoScheduled_ = false;
    }
    if (batch.scheduleTempo) {
        ApplyDueTempo(); // a change due at this very sample is not replaced by the next
        tempoScheduled_ = true;
        scheduledTempo_ = batch.scheduledTempo;
        scheduledBeat_ = batch.tempoBeat;
    }
    for (std::size_t i = 0; i < sequencers_.size(); ++i) {
        const SequencerChange& change = batch.sequencers[i];
        SequencerState& sequencer = sequencers_[i];
        if (change.setNotes) {
            sequencer.notes = change.notes;
        }
        if (change.setGate) {
            sequencer.gate = change.gate;
        }
        if (change.setGain) {
            sequencer.gain = change.gain;
        }
        if (change.setEnabled) {
            // Only the step from on to off mutes, and only voices tagged with this sequencer's
            // index; one-shots carry their own tag.
            if (sequencer.enabled && !change.enabled) {
                voices_.Mute(static_cast<int>(i));
            }
            sequencer.enabled = change.enabled;
        }
    }
    for (int i = 0; i < batch.oneShotCount; ++i) {
        StartOneShot(batch.oneShots[static_cast<std::size_t>(i)]);
    }
}

void AudioEngine::RenderChunk(float* out, int frames) {
    const std::int64_t start = position_;
    const std::int64_t end = position_ + frames;
    scheduler_.Clear();
    TimelinePiece pieces[2];
    const int pieceCount = timeline_.PiecesFor(start, pieces);
    for (std::size_t i = 0; i < sequencers_.size(); ++i) {
        if (!sequencers_[i].enabled) {
            continue;
        }
        for (int piece = 0; piece < pieceCount; ++piece) {
            scheduler_.Collect(pieces[piece], start, end, sequencers_[i], static_cast<int>(i));
        }
    }
    // Notes were collected sequencer by sequencer, but the split below needs them in ascending
    // sample order.
    scheduler_.Sort();
    eventsDropped_ += scheduler_.TakeDropped();

    // Split the chunk at every note start, so each voice begins on its exact sample.
    std::int64_t cursor = start;
    for (const ScheduledNote& note : scheduler_.Notes()) {
        // For a chunk from 1000 to 1512 with notes at 1100, 1100 and 1400, the mixes are 100, 300
        // and, after the loop, 112 frames. Notes on the same sample start together with no mix
        // between them.
        if (note.sample > cursor) {
            voices_.Mix(out + 2 * (cursor - start), static_cast<int>(note.sample - cursor));
            cursor = note.sample;
        }
        StartNote(note);
    }
    voices_.Mix(out + 2 * (cursor - start), static_cast<int>(end - cursor));
    position_ = end;
}

bool AudioEngine::RecordEvent(const NoteEvent& event) {
    // Counts every start, even one that finds no room in the block's list or has no sound to play.
    ++notesStarted_;
    if (blockEventCount_ < blockEvents_.size()) {
        blockEvents_[blockEventCount_++] = event;
        return true;
    }
    ++eventsDropped_;
    return false;
}

void AudioEngine::StartOneShot(const OneShot& shot) {
    RecordEvent(NoteEvent{position_, kOneShotSequencer, shot.key, shot.volume});
    const BankSound* sound =
        shot.key >= 0 && shot.key < 128 ? soundOfKey_[static_cast<std::size_t>(shot.key)] : nullptr;
    // The negated comparison also turns away a NaN volume.
    if (sound == nullptr || !(shot.volume > 0.0f) || sound->layers.back().variants.empty()) {
        return;
    }
    // The loudest layer at the sound's gain, scaled by the volume: a source's volume is a
    // plain gain, not a velocity.
    const SoundLayer& layer = sound->layers.back();
    // Notes and one-shots of a key share this counter, so they take turns through the variants:
    // with three, strokes go 0, 1, 2, 0.
    std::uint32_t& counter = strokeCounter_[static_cast<std::size_t>(shot.key)];
    const SoundSample& stroke = layer.variants[counter++ % layer.variants.size()];
    const float gain = masterGain_ * sound->gain * shot.volume;
    const PanGains& pan = panOfKey_[static_cast<std::size_t>(shot.key)];
    voices_.Start(
        VoiceStart{&stroke, PanGains{gain * pan.left, gain * pan.right}, kOneShotSequencer});
}

void AudioEngine::StartNote(const ScheduledNote& note) {
    RecordEvent(NoteEvent{note.sample, note.sequencer, note.key, note.velocity});
    const BankSound* sound =
        note.key >= 0 && note.key < 128 ? soundOfKey_[static_cast<std::size_t>(note.key)] : nullptr;
    if (sound == nullptr || !(note.velocity > 0.0f)) {
        return;
    }
    // Velocity 0.5 looks up the layer nearest 63.5; anything above 1 looks up 127.
    const float midiVelocity = std::min(note.velocity, 1.0f) * 127.0f;
    const SoundLayer& layer = NearestLayer(*sound, midiVelocity);
    if (layer.variants.empty()) {
        return;
    }
    std::uint32_t& counter = strokeCounter_[static_cast<std::size_t>(note.key)];
    const SoundSample& stroke = layer.variants[counter++ % layer.variants.size()];
    // Every stroke has the same loudness, so the velocity curve alone sets the level.
    const float gain = masterGain_ * sequencers_[static_cast<std::size_t>(note.sequencer)].gain *
                       sound->gain * VelocityGain(note.velocity, sound->velocityExponent);
    const PanGains& pan = panOfKey_[static_cast<std::size_t>(note.key)];
    voices_.Start(VoiceStart{&stroke, PanGains{gain * pan.left, gain * pan.right}, note.sequencer,
                             sound->chokeGroup});
}

} // namespace tamboro::platform
