#pragma once

#include <atomic>
#include <cstdint>

namespace tamboro::platform {

/// What the audio thread publishes after each block, for the main thread to read.
struct BeatSnapshot {
    double startBeat = -1.0;          ///< beat time at the block's first sample
    double endBeat = -1.0;            ///< beat time at the sample after the block
    double tempo = 120.0;             ///< quarter-note beats per minute during the block
    std::int64_t blockFrames = 0;     ///< frames in the block
    std::int64_t callbackNanos = 0;   ///< steady_clock time at which the block was asked for
    std::uint64_t resetEpoch = 0;     ///< resets applied so far (see CommandBatch)
    std::int64_t framesRendered = 0;  ///< frames since the engine started
    std::uint64_t notesStarted = 0;   ///< note starts scheduled since the engine started
    std::uint64_t voicesStolen = 0;   ///< voices taken over because the pool was full
    std::uint64_t eventsDropped = 0;  ///< note starts lost because a block held too many
    std::uint64_t limitedSamples = 0; ///< output samples limited to [-1, 1]
};

/// A sequence lock around one BeatSnapshot: the single writer never waits; a reader retries
/// while a write is under way. Fields are stored with release and loaded with acquire, so a
/// reader that sees any new field also sees the odd sequence number that opened the write.
class BeatPublisher {
public:
    void Publish(const BeatSnapshot& snapshot) {
        const std::uint64_t sequence = sequence_.load(std::memory_order_relaxed);
        sequence_.store(sequence + 1, std::memory_order_relaxed);
        Store(snapshot);
        sequence_.store(sequence + 2, std::memory_order_release);
    }

    BeatSnapshot Read() const {
        for (;;) {
            const std::uint64_t before = sequence_.load(std::memory_order_acquire);
            BeatSnapshot snapshot = Load();
            if ((before & 1U) == 0 && before == sequence_.load(std::memory_order_relaxed)) {
                return snapshot;
            }
        }
    }

private:
    template <typename T>
    static void Put(std::atomic<T>& field, T value) {
        field.store(value, std::memory_order_release);
    }
    template <typename T>
    static T Get(const std::atomic<T>& field) {
        return field.load(std::memory_order_acquire);
    }

    void Store(const BeatSnapshot& s) {
        Put(startBeat_, s.startBeat);
        Put(endBeat_, s.endBeat);
        Put(tempo_, s.tempo);
        Put(blockFrames_, s.blockFrames);
        Put(callbackNanos_, s.callbackNanos);
        Put(resetEpoch_, s.resetEpoch);
        Put(framesRendered_, s.framesRendered);
        Put(notesStarted_, s.notesStarted);
        Put(voicesStolen_, s.voicesStolen);
        Put(eventsDropped_, s.eventsDropped);
        Put(limitedSamples_, s.limitedSamples);
    }
    BeatSnapshot Load() const {
        return BeatSnapshot{Get(startBeat_),      Get(endBeat_),       Get(tempo_),
                            Get(blockFrames_),    Get(callbackNanos_), Get(resetEpoch_),
                            Get(framesRendered_), Get(notesStarted_),  Get(voicesStolen_),
                            Get(eventsDropped_),  Get(limitedSamples_)};
    }

    static_assert(std::atomic<double>::is_always_lock_free);
    static_assert(std::atomic<std::int64_t>::is_always_lock_free);

    std::atomic<std::uint64_t> sequence_{0};
    std::atomic<double> startBeat_{-1.0};
    std::atomic<double> endBeat_{-1.0};
    std::atomic<double> tempo_{120.0};
    std::atomic<std::int64_t> blockFrames_{0};
    std::atomic<std::int64_t> callbackNanos_{0};
    std::atomic<std::uint64_t> resetEpoch_{0};
    std::atomic<std::int64_t> framesRendered_{0};
    std::atomic<std::uint64_t> notesStarted_{0};
    std::atomic<std::uint64_t> voicesStolen_{0};
    std::atomic<std::uint64_t> eventsDropped_{0};
    std::atomic<std::uint64_t> limitedSamples_{0};
};

} // namespace tamboro::platform
