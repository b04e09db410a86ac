#pragma once

#include "platform/result.h"
#include "platform/sequencer/audio_kit.h"
#include "platform/sequencer/audio_system.h"

#include <chrono>
#include <memory>
#include <string>

namespace tamboro::platform {

class AudioDevice;

/// What to do when no audio output can be opened.
enum class DeviceFallback {
    None,   ///< report the error
    Silent, ///< log a warning and run on a silent device that keeps the clock moving
};

/// The audio engine playing in real time through SDL2 (or silently). The main thread uses
/// System(): it stages changes, calls Flush() once per frame and reads the beat time.
/// @code
///   auto audio = RealtimeAudio::Open(AudioSettings{}, DeviceFallback::Silent);
///   if (!audio) { Log::Error(audio.Error()); }
/// @endcode
class RealtimeAudio {
public:
    /// Opens the SDL output, renders the kit's sounds at its rate and starts playing. A kit
    /// map or SoundFont that cannot be read is an error whatever `fallback` says.
    static Result<std::unique_ptr<RealtimeAudio>> Open(const AudioSettings& settings,
                                                       DeviceFallback fallback);
    /// Runs on the silent device from the start.
    static Result<std::unique_ptr<RealtimeAudio>> OpenSilent(const AudioSettings& settings);

    RealtimeAudio(std::unique_ptr<AudioDevice> device, const AudioKit& kit, int voices, bool silent,
                  double suspendAfterSeconds = 0.0,
                  OutputLetGo letGo = OutputLetGo::WhenResumedAtOnce);
    ~RealtimeAudio();
    RealtimeAudio(const RealtimeAudio&) = delete;
    RealtimeAudio& operator=(const RealtimeAudio&) = delete;

    AudioSystem& System() { return *system_; }
    /// The frame loop's flush: sends the staged changes, taking the output device back
    /// first when it was let go, and lets the device go once nothing has sounded or been
    /// sent for the settings' suspendAfterSeconds (an output that does not resume at once
    /// only when the settings let every output go).
    bool Flush();
    /// Whether the output device is let go for now.
    bool Suspended() const;
    /// True when running on the silent device.
    bool IsSilent() const { return silent_; }
    /// The output in use, for the log.
    const std::string& Description() const { return description_; }

private:
    std::unique_ptr<AudioSystem> system_;
    std::unique_ptr<AudioDevice> device_; ///< declared last: stops before the engine goes
    bool silent_;
    std::string description_;
    std::chrono::steady_clock::duration suspendAfter_;
    std::chrono::steady_clock::time_point lastSound_;
    bool resumeFailureReported_ = false;
};

} // namespace tamboro::platform
