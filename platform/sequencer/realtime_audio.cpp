/*
 * Turns audio settings into a playing engine, on an SDL output or on a silent device. Both ways
 * check the settings, open a device and meet in StartOn, which renders the kit at the rate the
 * device reports, so the device has to be open before the kit is loaded. The constructor then
 * builds the system and starts the device.
 */
#include "platform/sequencer/realtime_audio.h"

#include "platform/log.h"
#include "platform/sequencer/audio_device.h"
#include "platform/sequencer/audio_engine.h"
#include "platform/sequencer/null_audio_device.h"
#include "platform/sequencer/sdl_audio_device.h"

#include <fmt/format.h>

namespace tamboro::platform {
namespace {

// Both limits are accepted. The upper one also keeps the count within the 16-bit field the SDL
// device casts it to.
AudioStatus CheckSettings(const AudioSettings& settings) {
    if (settings.blockFrames < 16 || settings.blockFrames > 8192) {
        return AudioError{fmt::format("audio device: expected 16..8192 frames per block, got {}",
                                      settings.blockFrames)};
    }
    return AudioOk();
}

AudioResult<std::unique_ptr<RealtimeAudio>> StartOn(std::unique_ptr<AudioDevice> device,
                                                    const AudioSettings& settings, bool silent) {
    // If the kit fails to load, the device is still owned here and is destroyed on return.
    AudioResult<AudioKit> kit =
        LoadAudioKit(settings.kitMapPath, settings.soundFontPath, device->SampleRate());
    if (!kit) {
        return AudioError{kit.Error()};
    }
    return std::make_unique<RealtimeAudio>(std::move(device), kit.Value(), settings.voices, silent);
}

} // namespace

AudioResult<std::unique_ptr<RealtimeAudio>> RealtimeAudio::Open(const AudioSettings& settings,
                                                                DeviceFallback fallback) {
    if (AudioStatus valid = CheckSettings(settings); !valid) {
        return AudioError{valid.Error()};
    }
    AudioResult<std::unique_ptr<AudioDevice>> device =
        OpenSdlAudioDevice(settings.sampleRate, settings.blockFrames, settings.driver);
    if (!device) {
        if (fallback == DeviceFallback::None) {
            return AudioError{device.Error()};
        }
        // Only a device failure falls back; a kit error from OpenSilent is still returned.
        Log::Warning(device.Error() + "; running without sound");
        return OpenSilent(settings);
    }
    return StartOn(std::move(device.Value()), settings, false);
}

AudioResult<std::unique_ptr<RealtimeAudio>>
RealtimeAudio::OpenSilent(const AudioSettings& settings) {
    if (AudioStatus valid = CheckSettings(settings); !valid) {
        return AudioError{valid.Error()};
    }
    return StartOn(MakeNullAudioDevice(settings.sampleRate, settings.blockFrames), settings, true);
}

RealtimeAudio::RealtimeAudio(std::unique_ptr<AudioDevice> device, const AudioKit& kit, int voices,
                             bool silent)
    : system_(std::make_unique<AudioSystem>(kit.map, kit.bank, EngineOptions{.voices = voices},
                                            BeatReadout::Interpolated)),
      device_(std::move(device)), silent_(silent), description_(device_->Description()) {
    // Set before Start, since the audio thread may call the engine from then on.
    system_->Engine().SetOutputLatencyFrames(device_->OutputLatencyFrames());
    device_->Start(system_->Engine());
}

RealtimeAudio::~RealtimeAudio() {
    // Explicit, so the device goes before the engine even if the members are reordered.
    device_.reset();
}

} // namespace tamboro::platform
