#include "platform/sequencer/audio_engine.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace tamboro::platform {
namespace {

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

/// The layer nearest to `midiVelocity` (the louder one on a tie).
const SoundLayer& NearestLayer(const BankSound& sound, float midiVelocity) {
    const SoundLayer* best = &sound.layers.front();
    for (const SoundLayer& layer : sound.layers) {
        if (std::fabs(static_cast<float>(layer.velocity) - midiVelocity) <=
            std::fabs(static_cast<float>(best->velocity) - midiVelocity)) {
            best = &layer;
        }
    }
    return *best;
}

} // namespace

AudioEngine::AudioEngine(std::shared_ptr<const SoundBank> bank, const KitMap& kit,
                         const EngineOptions& options)
    : bank_(std::move(bank)), sampleRate_(bank_->SampleRate()), masterGain_(kit.masterGain),
      timeline_(sampleRate_, options.initialTempo), voices_(options.voices, sampleRate_),
      commands_(std::max<std::size_t>(options.queueCapacity, 1)),
      scheduledStorage_(kMaxNotesPerChunk), scheduler_(scheduledStorage_),
      blockEvents_(kMaxEventsPerProcess) {
    for (const BankSound& sound : bank_->Sounds()) {
        if (sound.key >= 0 && sound.key < 128 && !sound.layers.empty()) {
            soundOfKey_[static_cast<std::size_t>(sound.key)] = &sound;
        }
    }
    for (std::size_t i = 0; i < kit.sequencers.size() && i < kMaxSequencers; ++i) {
        sequencers_.push_back(MakeSequencerState(kit.sequencers[i]));
    }
}

void AudioEngine::Process(std::span<float> out, std::int64_t callbackNanos) {
    blockEventCount_ = 0; // before the commands: their one-shots are events of this block
    ApplyCommands();
    const auto frames = static_cast<std::int64_t>(out.size() / 2);
    const double startBeat = timeline_.BeatAt(position_);
    std::fill(out.begin(), out.end(), 0.0f);
    for (std::int64_t done = 0; done < frames;) {
        const auto chunk = static_cast<int>(std::min<std::int64_t>(kMaxChunkFrames, frames - done));
        RenderChunk(out.data() + 2 * done, chunk);
        done += chunk;
    }
    limitedSamples_ += LimitOutput(out);
    published_.Publish(BeatSnapshot{startBeat, timeline_.BeatAt(position_), timeline_.Tempo(),
                                    frames, callbackNanos, resetEpoch_, position_, notesStarted_,
                                    voices_.Stolen(), eventsDropped_, limitedSamples_});
}

void AudioEngine::ApplyCommands() {
    while (const CommandBatch* batch = commands_.Front()) {
        Apply(*batch);
        commands_.Pop();
    }
}

void AudioEngine::Apply(const CommandBatch& batch) {
    if (batch.reset) {
        timeline_.Reset(position_);
        resetEpoch_ = batch.resetEpoch;
    }
    if (batch.setTempo) {
        timeline_.SetTempo(batch.tempo, position_);
    }
    for (std::size_t i = 0; i < sequencers_.size(); ++i) {
        const SequencerChange& change = batch.sequencers[i];
        SequencerState& sequencer = sequencers_[i];
        if (change.setNotes) {
            sequencer.notes = change.notes;
        }
        if (change.setGain) {
            sequencer.gain = change.gain;
        }
        if (change.setEnabled) {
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
    scheduler_.Sort();
    eventsDropped_ += scheduler_.TakeDropped();

    // Split the chunk at every note start, so each voice begins on its exact sample.
    std::int64_t cursor = start;
    for (const ScheduledNote& note : scheduler_.Notes()) {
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
    if (sound == nullptr || !(shot.volume > 0.0f) || sound->layers.back().variants.empty()) {
        return;
    }
    // The loudest layer at its own level, scaled by the volume: a source's volume is a
    // plain gain, not a velocity.
    const SoundLayer& layer = sound->layers.back();
    std::uint32_t& counter = strokeCounter_[static_cast<std::size_t>(shot.key)];
    const SoundSample& stroke = layer.variants[counter++ % layer.variants.size()];
    voices_.Start(VoiceStart{&stroke, masterGain_ * sound->gain * shot.volume, kOneShotSequencer});
}

void AudioEngine::StartNote(const ScheduledNote& note) {
    RecordEvent(NoteEvent{note.sample, note.sequencer, note.key, note.velocity});
    const BankSound* sound =
        note.key >= 0 && note.key < 128 ? soundOfKey_[static_cast<std::size_t>(note.key)] : nullptr;
    if (sound == nullptr || !(note.velocity > 0.0f)) {
        return;
    }
    const float midiVelocity = std::min(note.velocity, 1.0f) * 127.0f;
    const SoundLayer& layer = NearestLayer(*sound, midiVelocity);
    if (layer.variants.empty()) {
        return;
    }
    std::uint32_t& counter = strokeCounter_[static_cast<std::size_t>(note.key)];
    const SoundSample& stroke = layer.variants[counter++ % layer.variants.size()];
    // The SoundFont's own velocity curve is close to quadratic in amplitude; bridge the
    // distance between the note's velocity and the layer's the same way.
    const float ratio = midiVelocity / static_cast<float>(layer.velocity);
    const float gain = masterGain_ * sequencers_[static_cast<std::size_t>(note.sequencer)].gain *
                       sound->gain * ratio * ratio;
    voices_.Start(VoiceStart{&stroke, gain, note.sequencer, sound->chokeGroup});
}

std::uint64_t AudioEngine::LimitOutput(std::span<float> out) {
    // Below the knee the mix passes untouched; above it a tanh curve with matching slope
    // bends the rare coincident peaks (kick, snare, hi-hat and accent on one sample)
    // smoothly towards full scale instead of clipping them.
    constexpr float kKnee = 0.8f;
    constexpr float kRoom = 1.0f - kKnee;
    std::uint64_t limited = 0;
    for (float& sample : out) {
        const float level = std::fabs(sample);
        if (level > kKnee) {
            const float bent = kKnee + kRoom * std::tanh((level - kKnee) / kRoom);
            sample = std::copysign(bent, sample);
            ++limited;
        }
    }
    return limited;
}

} // namespace tamboro::platform
