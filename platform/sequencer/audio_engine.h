#pragma once

#include "platform/sequencer/beat_snapshot.h"
#include "platform/sequencer/command_batch.h"
#include "platform/sequencer/kit_map.h"
#include "platform/sequencer/note_event.h"
#include "platform/sequencer/note_scheduler.h"
#include "platform/sequencer/sound_bank.h"
#include "platform/sequencer/spsc_queue.h"
#include "platform/sequencer/tempo_timeline.h"
#include "platform/sequencer/voice_pool.h"

#include <array>
#include <atomic>
#include <memory>
#include <span>
#include <vector>

namespace tamboro::platform {

struct EngineOptions {
    int voices = 32;                ///< size of the sampler's voice pool
    std::size_t queueCapacity = 16; ///< command batches in flight
    double initialTempo = 120.0;    ///< quarter-note beats per minute
};

/// The audio side of the sequencers: the tempo timeline, the sequencers' notes, the sampler
/// and the mix. Everything is allocated by the constructor. Process() runs on the audio
/// thread (or the offline renderer's) and never allocates, locks, logs or waits; the main
/// thread only posts command batches and reads the published snapshot.
class AudioEngine {
public:
    AudioEngine(std::shared_ptr<const SoundBank> bank, const KitMap& kit,
                const EngineOptions& options);

    // Audio thread.

    /// Applies the posted batches at the current position, then renders the next
    /// `out.size() / 2` frames of interleaved stereo into `out` (overwritten).
    /// `callbackNanos` is the steady_clock time at which the block was asked for.
    void Process(std::span<float> out, std::int64_t callbackNanos);
    /// Note starts of the last Process() call.
    std::span<const NoteEvent> BlockEvents() const {
        return std::span<const NoteEvent>(blockEvents_).first(blockEventCount_);
    }
    std::int64_t Position() const { return position_; }

    // Main thread.

    /// Posts a batch; false (nothing posted) when the queue is full.
    bool Post(const CommandBatch& batch) { return commands_.TryPush(batch); }
    BeatSnapshot Snapshot() const { return published_.Read(); }
    /// Whether the last block had anything to play: a sequencer running or a voice sounding.
    /// While it is false and nothing is posted, every block is silence.
    bool Sounding() const { return sounding_.load(std::memory_order_acquire); }
    int SampleRate() const { return sampleRate_; }
    /// Frames between rendering a sample and hearing it (set before the device starts).
    int OutputLatencyFrames() const { return outputLatencyFrames_; }
    void SetOutputLatencyFrames(int frames) { outputLatencyFrames_ = frames < 0 ? 0 : frames; }

private:
    void ApplyCommands();
    void Apply(const CommandBatch& batch);
    void RenderChunk(float* out, int frames);
    /// Frames of the next chunk, at most `frames`: a chunk ends where a scheduled tempo
    /// change begins, which is applied first when it is due.
    int NextChunk(int frames);
    /// Applies the scheduled tempo change when its sample has been reached; returns the
    /// change's sample.
    std::int64_t ApplyDueTempo();
    void StartNote(const ScheduledNote& note);
    void StartOneShot(const OneShot& shot);
    bool RecordEvent(const NoteEvent& event);

    static constexpr int kMaxChunkFrames = 1024;
    static constexpr std::size_t kMaxNotesPerChunk = 1024;
    static constexpr std::size_t kMaxEventsPerProcess = 4096;

    std::shared_ptr<const SoundBank> bank_;
    int sampleRate_;
    float masterGain_;
    std::array<const BankSound*, 128> soundOfKey_{};
    std::array<PanGains, 128> panOfKey_{};
    std::array<std::uint32_t, 128> strokeCounter_{}; ///< round robin per key
    std::vector<SequencerState> sequencers_;
    TempoTimeline timeline_;
    VoicePool voices_;
    SpscQueue<CommandBatch> commands_;
    std::vector<ScheduledNote> scheduledStorage_;
    NoteScheduler scheduler_;
    std::vector<NoteEvent> blockEvents_;
    std::size_t blockEventCount_ = 0;
    BeatPublisher published_;
    int outputLatencyFrames_ = 0; ///< main thread only
    std::atomic<bool> sounding_{false};

    bool tempoScheduled_ = false;
    double scheduledTempo_ = 120.0;
    double scheduledBeat_ = 0.0;

    std::int64_t position_ = 0;
    std::uint64_t resetEpoch_ = 0;
    std::uint64_t notesStarted_ = 0;
    std::uint64_t eventsDropped_ = 0;
    std::uint64_t limitedSamples_ = 0;
};

} // namespace tamboro::platform
