/*
 * Opens an audio output, loads the kit at that output's rate and ties the two to an engine that
 * plays from then on. Open and OpenSilent check the settings, obtain a device and hand it to
 * StartOn, whose RealtimeAudio constructor starts the device on the engine. After that the frame
 * loop drives everything through Flush, which sends staged changes, takes a suspended device back
 * when there is something to send, and suspends it after a long enough quiet spell. The device
 * calls into the engine owned by system_, so it has to stop before system_ is destroyed.
 */
#include "platform/sequencer/realtime_audio.h"

#include "platform/log.h"
#include "platform/sequencer/audio_device.h"
#include "platform/sequencer/audio_engine.h"
#include "platform/sequencer/null_audio_device.h"
#include "platform/sequencer/pulse_audio_device.h"
#include "platform/sequencer/sdl_audio_device.h"

#include <algorithm>
#include <cstdlib>
#include <fmt/format.h>
#include <string_view>

namespace tamboro::platform {
namespace {

Result<void> CheckSettings(const AudioSettings& settings) {
    // Both bounds are allowed: 16 and 8192 pass, 15 and 8193 are errors.
    if (settings.blockFrames < 16 || settings.blockFrames > 8192) {
        return Error{fmt::format("audio device: expected 16..8192 frames per block, got {}",
                                 settings.blockFrames)};
    }
    return Success();
}

Result<std::unique_ptr<RealtimeAudio>> StartOn(std::unique_ptr<AudioDevice> device,
                                               const AudioSettings& settings, bool silent) {
    // The kit is rendered at the rate the opened device reports, which is why the device has to
    // exist first. If loading fails, returning destroys the device and so closes the output.
    Result<AudioKit> kit =
        LoadAudioKit(settings.kitMapPath, settings.soundFontPath, device->SampleRate());
    if (!kit) {
        return Error{kit.Error()};
    }
    return std::make_unique<RealtimeAudio>(std::move(device), kit.Value(), settings.voices, silent,
                                           settings.suspendAfterSeconds, settings.letGo);
}

// PulseAudio's own stream unless an SDL driver is named (in the settings or SDL's
// environment variable): it wakes the machine a sixth as often as SDL's and is let go by
// corking, which takes it back at once.
bool WantsPulseAudio(const std::string& driver) {
    // The setting outranks the environment: with driver "dummy" the result is false even if
    // SDL_AUDIODRIVER says "pulseaudio".
    if (!driver.empty()) {
        return driver == "pulseaudio";
    }
    const char* named = std::getenv("SDL_AUDIODRIVER");
    return named == nullptr || *named == '\0' || std::string_view(named) == "pulseaudio";
}

Result<std::unique_ptr<AudioDevice>> OpenOutput(const AudioSettings& settings) {
    if (WantsPulseAudio(settings.driver)) {
        Result<std::unique_ptr<AudioDevice>> pulse =
            OpenPulseAudioDevice(settings.sampleRate, settings.blockFrames);
        if (pulse) {
            return pulse;
        }
        Log::Info(pulse.Error() + "; trying SDL's outputs");
    }
    // Also reached when PulseAudio was wanted but failed; a driver named "pulseaudio" is then
    // passed on, so SDL tries its own output of that name.
    return OpenSdlAudioDevice(settings.sampleRate, settings.blockFrames, settings.driver);
}

} // namespace

Result<std::unique_ptr<RealtimeAudio>> RealtimeAudio::Open(const AudioSettings& settings,
                                                           DeviceFallback fallback) {
    // Checked before the fallback is considered, so a bad block size is an error even with
    // DeviceFallback::Silent.
    if (Result<void> valid = CheckSettings(settings); !valid) {
        return Error{valid.Error()};
    }
    Result<std::unique_ptr<AudioDevice>> device = OpenOutput(settings);
    if (!device) {
        if (fallback == DeviceFallback::None) {
            return Error{device.Error()};
        }
        Log::Warning(device.Error() + "; running without sound");
        return OpenSilent(settings);
    }
    return StartOn(std::move(device.Value()), settings, false);
}

Result<std::unique_ptr<RealtimeAudio>> RealtimeAudio::OpenSilent(const AudioSettings& settings) {
    if (Result<void> valid = CheckSettings(settings); !valid) {
        return Error{valid.Error()};
    }
    return StartOn(MakeNullAudioDevice(settings.sampleRate, settings.blockFrames), settings, true);
}

// The initialisers read device_ because the parameter has already been moved from; this relies on
// device_ being declared before description_ and suspendAfter_. A suspendAfter_ of zero means the
// device is never let go, which is also what a negative setting becomes.
RealtimeAudio::RealtimeAudio(std::unique_ptr<AudioDevice> device, const AudioKit& kit, int voices,
                             bool silent, double suspendAfterSeconds, OutputLetGo letGo)
    : system_(std::make_unique<AudioSystem>(kit.map, kit.bank, EngineOptions{.voices = voices},
                                            BeatReadout::Interpolated)),
      device_(std::move(device)), silent_(silent), description_(device_->Description()),
      suspendAfter_(letGo == OutputLetGo::Always || device_->ResumesAtOnce()
                        ? std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                              std::chrono::duration<double>(std::max(0.0, suspendAfterSeconds)))
                        : std::chrono::steady_clock::duration::zero()),
      lastSound_(std::chrono::steady_clock::now()) {
    // Set before Start, after which the device may call the engine from its own thread.
    system_->Engine().SetOutputLatencyFrames(device_->OutputLatencyFrames());
    device_->Start(system_->Engine());
}

bool RealtimeAudio::Flush() {
    const auto now = std::chrono::steady_clock::now();
    const bool staged = system_->HasStagedChanges();
    // On failure nothing is flushed, so the changes remain staged and the next call tries again.
    // The flag limits the warning to one per run of failures, and a successful resume rearms it.
    if (staged && device_->Suspended()) {
        if (!device_->Resume()) {
            if (!resumeFailureReported_) {
                Log::Warning("audio: the output device cannot be opened again; changes stay "
                             "staged until it can");
                resumeFailureReported_ = true;
            }
            return false;
        }
        resumeFailureReported_ = false;
        Log::Info(fmt::format(
            "audio: output taken back in {:.1f} ms",
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - now)
                .count()));
    }
    const bool sent = system_->Flush();
    // Staged changes count as activity even if nothing sounds yet. With suspendAfter_ at 5 s and
    // the last activity at 10 s, the first quiet call at 15 s or later suspends the device.
    if (staged || system_->Engine().Sounding()) {
        lastSound_ = now;
    } else if (suspendAfter_.count() > 0 && !device_->Suspended() &&
               now - lastSound_ >= suspendAfter_) {
        device_->Suspend();
    }
    return sent;
}

bool RealtimeAudio::Suspended() const {
    return device_->Suspended();
}

RealtimeAudio::~RealtimeAudio() {
    device_.reset();
}

} // namespace tamboro::platform
