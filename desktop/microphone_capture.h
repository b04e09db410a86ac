#pragma once

#include "desktop/microphone_onsets.h"

#include <memory>
#include <string>

namespace tamboro::desktop {

/// SDL's default capture device, mono at 48 kHz. Its audio thread queues what it records
/// without locks; the main thread hands it to a MicrophoneOnsets with the age of its last
/// sample, so a stroke keeps the time it sounded whichever frame finds it. SDL's disk driver
/// (SDL_AUDIODRIVER=disk) records from the raw float file SDL_DISKAUDIOFILEIN names.
class MicrophoneCapture {
public:
    /// The opened device, or null with `error` saying why.
    static std::unique_ptr<MicrophoneCapture> Open(std::string& error);
    ~MicrophoneCapture();
    MicrophoneCapture(const MicrophoneCapture&) = delete;
    MicrophoneCapture& operator=(const MicrophoneCapture&) = delete;

    int SampleRate() const;
    /// Feeds everything recorded since the last call to `onsets` and queues its strokes and
    /// level on `input`. Main thread.
    void Drain(MicrophoneOnsets& onsets, platform::Input& input);
    /// Samples lost because the main thread fell behind, since the device opened.
    std::uint64_t Dropped() const;

    struct State; ///< what the audio thread and the main thread share
    explicit MicrophoneCapture(std::unique_ptr<State> state);

private:
    std::unique_ptr<State> state_;
};

} // namespace tamboro::desktop
