/*
 * Keeps an engine running at wall-clock pace without an output, rendering on its own thread into a
 * buffer nobody reads. Start launches the thread, and the destructor raises stop_ under mutex_,
 * wakes the thread and joins it. The engine is captured by reference, so it must outlive the
 * device.
 */
#include "platform/sequencer/null_audio_device.h"

#include "platform/sequencer/audio_engine.h"

#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdint>
#include <fmt/format.h>
#include <mutex>
#include <thread>
#include <vector>

namespace tamboro::platform {
namespace {

class NullAudioDevice final : public AudioDevice {
public:
    NullAudioDevice(int sampleRate, int blockFrames)
        : sampleRate_(sampleRate), blockFrames_(blockFrames),
          buffer_(2 * static_cast<std::size_t>(blockFrames)) {}
    ~NullAudioDevice() override {
        {
            // Run holds this mutex except while it waits, so the flag cannot change between its
            // check and its sleep, which would lose the wakeup. A block being rendered finishes
            // first.
            const std::lock_guard<std::mutex> lock(mutex_);
            stop_ = true;
        }
        wake_.notify_all(); // at once, not at the end of a long block
        if (thread_.joinable()) {
            thread_.join();
        }
    }
    NullAudioDevice(const NullAudioDevice&) = delete;
    NullAudioDevice& operator=(const NullAudioDevice&) = delete;

    int SampleRate() const override { return sampleRate_; }
    int BlockFrames() const override { return blockFrames_; }
    std::string Description() const override {
        return fmt::format("silent (no audio device), {} Hz, {} frames", sampleRate_, blockFrames_);
    }

    void Start(AudioEngine& engine) override {
        // A second call does nothing, even with another engine.
        if (!thread_.joinable()) {
            thread_ = std::thread([this, &engine] { Run(engine); });
        }
    }

private:
    void Run(AudioEngine& engine) {
        using Clock = std::chrono::steady_clock;
        // 512 frames at 48000 Hz last 10666666.67 ns. Rounding the total puts the third deadline
        // at exactly 32000000 ns, where adding rounded blocks would give 32000001.
        const double blockNanos = 1e9 * blockFrames_ / sampleRate_;
        auto origin = Clock::now();
        std::int64_t blocks = 0;
        std::unique_lock<std::mutex> lock(mutex_);
        while (!stop_) {
            const auto now = Clock::now();
            engine.Process(buffer_, std::chrono::duration_cast<std::chrono::nanoseconds>(
                                        now.time_since_epoch())
                                        .count());
            ++blocks;
            // Deadlines count from one origin, so rounding never accumulates into drift.
            auto due = origin + std::chrono::nanoseconds(static_cast<std::int64_t>(
                                    std::llround(static_cast<double>(blocks) * blockNanos)));
            // Smaller delays are caught up: a deadline already past makes the wait return at once,
            // and the next block follows immediately.
            if (due < now - std::chrono::milliseconds(100)) {
                // Fell far behind (the process was suspended): resume from now instead of
                // racing through the missed blocks.
                origin = now;
                blocks = 0;
                due = now;
            }
            // The predicate ignores spurious wakeups, so the wait ends only at the deadline or on
            // stop.
            wake_.wait_until(lock, due, [this] { return stop_; });
        }
    }

    int sampleRate_;
    int blockFrames_;
    std::vector<float> buffer_;
    std::mutex mutex_; // guards stop_
    std::condition_variable wake_;
    bool stop_ = false;
    std::thread thread_;
};

} // namespace

std::unique_ptr<AudioDevice> MakeNullAudioDevice(int sampleRate, int blockFrames) {
    return std::make_unique<NullAudioDevice>(sampleRate, blockFrames);
}

} // namespace tamboro::platform
