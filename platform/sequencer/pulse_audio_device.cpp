#include "platform/sequencer/pulse_audio_device.h"

#include "platform/sequencer/audio_engine.h"
#include "platform/sequencer/null_audio_device.h"

#include <algorithm>
#include <chrono>
#include <fmt/format.h>
#include <pulse/pulseaudio.h>
#include <vector>

namespace tamboro::platform {
namespace {

/// Blocks the stream keeps queued: with two, the server asks again before the block it
/// plays is done and the stream wakes three times as often.
constexpr int kQueuedBlocks = 3;
/// The stand-in clock's blocks while the output is let go, in device blocks.
constexpr int kStandInBlocks = 20;

void Forget(pa_operation* operation) {
    if (operation != nullptr) {
        pa_operation_unref(operation);
    }
}

/// Holds the threaded main loop's lock for a scope; the stream's callbacks run under it.
class LoopLock {
public:
    explicit LoopLock(pa_threaded_mainloop* loop) : loop_(loop) {
        pa_threaded_mainloop_lock(loop_);
    }
    ~LoopLock() { pa_threaded_mainloop_unlock(loop_); }
    LoopLock(const LoopLock&) = delete;
    LoopLock& operator=(const LoopLock&) = delete;

private:
    pa_threaded_mainloop* loop_;
};

class PulseAudioDevice final : public AudioDevice {
public:
    PulseAudioDevice(int sampleRate, int blockFrames)
        : sampleRate_(sampleRate), blockFrames_(blockFrames),
          buffer_(2 * static_cast<std::size_t>(blockFrames)) {}

    ~PulseAudioDevice() override {
        standIn_.reset();
        if (loop_ != nullptr) {
            pa_threaded_mainloop_stop(loop_); // no callback runs after this
        }
        lostStandIn_.reset();
        if (stream_ != nullptr) {
            pa_stream_disconnect(stream_);
            pa_stream_unref(stream_);
        }
        if (context_ != nullptr) {
            pa_context_disconnect(context_);
            pa_context_unref(context_);
        }
        if (loop_ != nullptr) {
            pa_threaded_mainloop_free(loop_);
        }
    }
    PulseAudioDevice(const PulseAudioDevice&) = delete;
    PulseAudioDevice& operator=(const PulseAudioDevice&) = delete;

    Result<void> Open() {
        loop_ = pa_threaded_mainloop_new();
        if (loop_ == nullptr) {
            return Failure("no main loop");
        }
        context_ = pa_context_new(pa_threaded_mainloop_get_api(loop_), "Tamboro");
        if (context_ == nullptr) {
            return Failure("no context");
        }
        pa_context_set_state_callback(context_, &PulseAudioDevice::ContextChanged, this);
        if (pa_context_connect(context_, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0) {
            return Failure(pa_strerror(pa_context_errno(context_)));
        }
        const LoopLock lock(loop_);
        if (pa_threaded_mainloop_start(loop_) < 0) {
            return Failure("the main loop does not start");
        }
        for (pa_context_state_t state = pa_context_get_state(context_); state != PA_CONTEXT_READY;
             state = pa_context_get_state(context_)) {
            if (!PA_CONTEXT_IS_GOOD(state)) {
                return Failure(pa_strerror(pa_context_errno(context_)));
            }
            pa_threaded_mainloop_wait(loop_);
        }
        return OpenStream();
    }

    int SampleRate() const override { return sampleRate_; }
    int BlockFrames() const override { return blockFrames_; }
    /// A block asked for waits behind the ones still queued, then the sink's own buffer.
    int OutputLatencyFrames() const override { return queuedFrames_; }
    std::string Description() const override {
        return fmt::format("PulseAudio, {} Hz, {} frames", sampleRate_, blockFrames_);
    }

    void Start(AudioEngine& engine) override {
        const LoopLock lock(loop_);
        engine_ = &engine;
        Forget(pa_stream_cork(stream_, 0, nullptr, nullptr));
    }

    // The stream stays connected and corked, so the server mixes nothing for it and it asks
    // for nothing; a silent stand-in keeps the engine's clock moving in wall time meanwhile.
    void Suspend() override {
        if (engine_ == nullptr || letGo_) {
            return;
        }
        {
            const LoopLock lock(loop_);
            if (lost_) {
                return; // the stand-in of the lost stream keeps the clock
            }
            letGo_ = true; // from here the stream's callbacks leave the engine alone
            Forget(pa_stream_cork(stream_, 1, nullptr, nullptr));
        }
        standIn_ = MakeNullAudioDevice(sampleRate_, kStandInBlocks * blockFrames_);
        standIn_->Start(*engine_);
    }

    // The silence queued at the let-go is dropped, so the server asks for a full queue at
    // once and the next sound follows the usual latency.
    bool Resume() override {
        if (!letGo_) {
            return true;
        }
        const LoopLock lock(loop_);
        letGo_ = false;
        if (lost_) {
            return true; // no stream to take back: the stand-in goes on as the clock
        }
        standIn_.reset(); // stops its calls before the stream's begin; it takes no loop lock
        Forget(pa_stream_flush(stream_, nullptr, nullptr));
        Forget(pa_stream_cork(stream_, 0, nullptr, nullptr));
        return true;
    }

    bool Suspended() const override { return letGo_; }
    bool ResumesAtOnce() const override { return true; }

private:
    Result<void> Failure(const std::string& why) const {
        return Error{fmt::format("audio device: expected a PulseAudio server ({})", why)};
    }

    Result<void> OpenStream() {
        const pa_sample_spec spec{PA_SAMPLE_FLOAT32NE, static_cast<std::uint32_t>(sampleRate_), 2};
        stream_ = pa_stream_new(context_, "Tamboro", &spec, nullptr);
        if (stream_ == nullptr) {
            return Failure(pa_strerror(pa_context_errno(context_)));
        }
        const auto blockBytes = static_cast<std::uint32_t>(buffer_.size() * sizeof(float));
        pa_buffer_attr attributes{};
        attributes.maxlength = static_cast<std::uint32_t>(-1);
        attributes.tlength = kQueuedBlocks * blockBytes;
        attributes.prebuf = static_cast<std::uint32_t>(-1);
        attributes.minreq = blockBytes;
        attributes.fragsize = static_cast<std::uint32_t>(-1);
        pa_stream_set_state_callback(stream_, &PulseAudioDevice::StreamChanged, this);
        pa_stream_set_write_callback(stream_, &PulseAudioDevice::Write, this);
        const auto flags =
            static_cast<pa_stream_flags_t>(PA_STREAM_ADJUST_LATENCY | PA_STREAM_START_CORKED);
        if (pa_stream_connect_playback(stream_, nullptr, &attributes, flags, nullptr, nullptr) <
            0) {
            return Failure(pa_strerror(pa_context_errno(context_)));
        }
        for (pa_stream_state_t state = pa_stream_get_state(stream_); state != PA_STREAM_READY;
             state = pa_stream_get_state(stream_)) {
            if (!PA_STREAM_IS_GOOD(state)) {
                return Failure(pa_strerror(pa_context_errno(context_)));
            }
            pa_threaded_mainloop_wait(loop_);
        }
        const pa_buffer_attr* obtained = pa_stream_get_buffer_attr(stream_);
        const std::uint32_t queued = obtained != nullptr ? obtained->tlength : attributes.tlength;
        queuedFrames_ = static_cast<int>(queued / (2 * sizeof(float)));
        return Success();
    }

    static void ContextChanged(pa_context* /*context*/, void* userdata) {
        pa_threaded_mainloop_signal(static_cast<PulseAudioDevice*>(userdata)->loop_, 0);
    }
    static void StreamChanged(pa_stream* stream, void* userdata) {
        auto* self = static_cast<PulseAudioDevice*>(userdata);
        if (!PA_STREAM_IS_GOOD(pa_stream_get_state(stream))) {
            self->StreamLost();
        }
        pa_threaded_mainloop_signal(self->loop_, 0);
    }

    /// On the loop's thread, under its lock: the server went away (or dropped the stream),
    /// so nothing asks for blocks any more. A stand-in keeps the engine's clock going, so
    /// what waits for a beat still sees it come, silently.
    void StreamLost() {
        if (lost_ || engine_ == nullptr) {
            return;
        }
        lost_ = true;
        if (!letGo_) { // let go, the main thread's stand-in already runs the clock
            lostStandIn_ = MakeNullAudioDevice(sampleRate_, blockFrames_);
            lostStandIn_->Start(*engine_);
        }
    }

    /// Runs on the main loop's thread, under its lock: renders whole blocks into what the
    /// server asks for (a remainder is asked for again with the next request).
    static void Write(pa_stream* stream, std::size_t bytes, void* userdata) {
        static_cast<PulseAudioDevice*>(userdata)->Fill(stream, bytes);
    }

    void Fill(pa_stream* stream, std::size_t bytes) {
        const std::size_t blockBytes = buffer_.size() * sizeof(float);
        for (; bytes >= blockBytes; bytes -= blockBytes) {
            if (engine_ != nullptr && !letGo_) {
                const auto now = std::chrono::steady_clock::now().time_since_epoch();
                engine_->Process(buffer_,
                                 std::chrono::duration_cast<std::chrono::nanoseconds>(now).count());
            } else {
                std::fill(buffer_.begin(), buffer_.end(), 0.0f);
            }
            pa_stream_write(stream, buffer_.data(), blockBytes, nullptr, 0, PA_SEEK_RELATIVE);
        }
    }

    int sampleRate_;
    int blockFrames_;
    int queuedFrames_ = 0;
    std::vector<float> buffer_; ///< one block, interleaved stereo
    pa_threaded_mainloop* loop_ = nullptr;
    pa_context* context_ = nullptr;
    pa_stream* stream_ = nullptr;
    AudioEngine* engine_ = nullptr;
    bool letGo_ = false;                       ///< written by the main thread under the loop's lock
    bool lost_ = false;                        ///< written by the loop's thread under its lock
    std::unique_ptr<AudioDevice> standIn_;     ///< the clock while the output is let go
    std::unique_ptr<AudioDevice> lostStandIn_; ///< the clock once the stream is lost
};

} // namespace

Result<std::unique_ptr<AudioDevice>> OpenPulseAudioDevice(int sampleRate, int blockFrames) {
    auto device = std::make_unique<PulseAudioDevice>(sampleRate, blockFrames);
    if (Result<void> opened = device->Open(); !opened) {
        return Error{opened.Error()};
    }
    return std::unique_ptr<AudioDevice>(std::move(device));
}

} // namespace tamboro::platform
