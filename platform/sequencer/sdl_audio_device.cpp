#include "platform/sequencer/sdl_audio_device.h"

#include "platform/sequencer/audio_engine.h"
#include "platform/sequencer/null_audio_device.h"

#include <SDL.h>
#include <algorithm>
#include <chrono>
#include <fmt/format.h>
#include <span>

namespace tamboro::platform {
namespace {

class SdlAudioDevice final : public AudioDevice {
public:
    SdlAudioDevice() = default;
    ~SdlAudioDevice() override {
        standIn_.reset();
        if (device_ != 0) {
            SDL_CloseAudioDevice(device_); // waits for a callback under way, then stops them
        }
        if (subsystemUp_) {
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
        }
    }
    SdlAudioDevice(const SdlAudioDevice&) = delete;
    SdlAudioDevice& operator=(const SdlAudioDevice&) = delete;

    Result<void> Open(int sampleRate, int blockFrames, const std::string& driver) {
        if (!driver.empty()) {
            SDL_SetHint(SDL_HINT_AUDIODRIVER, driver.c_str());
        }
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            return Error{
                fmt::format("audio device: expected an audio system (SDL: {})", SDL_GetError())};
        }
        subsystemUp_ = true;
        SDL_AudioSpec desired{};
        desired.freq = sampleRate;
        desired.format = AUDIO_F32SYS;
        desired.channels = 2;
        desired.samples = static_cast<Uint16>(blockFrames);
        desired.callback = &SdlAudioDevice::Callback;
        desired.userdata = this;
        // No allowed changes: SDL converts if the hardware differs, so the engine runs at
        // the rate and block size asked for.
        desired_ = desired;
        device_ = SDL_OpenAudioDevice(nullptr, 0, &desired, &obtained_, 0);
        if (device_ == 0) {
            return Error{
                fmt::format("audio device: expected an output device (SDL: {})", SDL_GetError())};
        }
        const char* current = SDL_GetCurrentAudioDriver();
        driver_ = current != nullptr ? current : "?";
        return Success();
    }

    int SampleRate() const override { return obtained_.freq; }
    int BlockFrames() const override { return obtained_.samples; }
    /// The block just rendered waits in SDL's buffer while the one before it plays from
    /// the device's own buffer; SDL2 reports neither, and both hold one block.
    int OutputLatencyFrames() const override { return 2 * obtained_.samples; }
    std::string Description() const override {
        return fmt::format("SDL {}, {} Hz, {} frames", driver_, obtained_.freq, obtained_.samples);
    }

    void Start(AudioEngine& engine) override {
        SDL_LockAudioDevice(device_);
        engine_ = &engine;
        SDL_UnlockAudioDevice(device_);
        SDL_PauseAudioDevice(device_, 0);
    }

    // SDL keeps feeding a paused device silence, so the sound server would go on mixing:
    // the device is closed instead, and opened again as it was. Meanwhile a silent stand-in
    // keeps the engine's clock moving in wall time, in long blocks (a few wakeups a
    // second), so whatever waits for a beat still sees it come.
    void Suspend() override {
        if (device_ == 0 || engine_ == nullptr) {
            return;
        }
        SDL_CloseAudioDevice(device_); // waits for a callback under way
        device_ = 0;
        standIn_ = MakeNullAudioDevice(obtained_.freq, kStandInBlocks * obtained_.samples);
        standIn_->Start(*engine_);
    }

    bool Resume() override {
        if (device_ != 0) {
            return true;
        }
        standIn_.reset(); // stops its calls before SDL's begin
        SDL_AudioSpec obtained{};
        device_ = SDL_OpenAudioDevice(nullptr, 0, &desired_, &obtained, 0);
        if (device_ == 0) {
            standIn_ = MakeNullAudioDevice(obtained_.freq, kStandInBlocks * obtained_.samples);
            standIn_->Start(*engine_);
            return false;
        }
        SDL_PauseAudioDevice(device_, 0);
        return true;
    }

    bool Suspended() const override { return device_ == 0; }

private:
    /// Runs on SDL's audio thread and renders straight into SDL's buffer.
    static void Callback(void* userdata, Uint8* stream, int length) {
        const auto now = std::chrono::steady_clock::now().time_since_epoch();
        const auto* self = static_cast<const SdlAudioDevice*>(userdata);
        const std::span<float> out(reinterpret_cast<float*>(stream),
                                   static_cast<std::size_t>(length) / sizeof(float));
        if (self->engine_ == nullptr) {
            std::fill(out.begin(), out.end(), 0.0f);
            return;
        }
        self->engine_->Process(out,
                               std::chrono::duration_cast<std::chrono::nanoseconds>(now).count());
    }

    static constexpr int kStandInBlocks = 20;

    SDL_AudioDeviceID device_ = 0;
    std::unique_ptr<AudioDevice> standIn_; // the clock while the output is let go
    bool subsystemUp_ = false;
    SDL_AudioSpec desired_{};
    SDL_AudioSpec obtained_{};
    std::string driver_;
    AudioEngine* engine_ = nullptr;
};

} // namespace

Result<std::unique_ptr<AudioDevice>> OpenSdlAudioDevice(int sampleRate, int blockFrames,
                                                        const std::string& driver) {
    auto device = std::make_unique<SdlAudioDevice>();
    if (Result<void> opened = device->Open(sampleRate, blockFrames, driver); !opened) {
        return Error{opened.Error()};
    }
    return std::unique_ptr<AudioDevice>(std::move(device));
}

} // namespace tamboro::platform
