#pragma once

#include <string>

namespace tamboro::platform {

class AudioEngine;

/// Something that asks the engine for blocks in real time: the SDL output, or the silent
/// device that keeps the clock moving when there is none.
class AudioDevice {
public:
    virtual ~AudioDevice() = default;

    virtual int SampleRate() const = 0;
    virtual int BlockFrames() const = 0;
    /// Frames from the first sample of a block the device asks for to the moment that
    /// sample leaves the output: what the device holds queued ahead of the speaker.
    virtual int OutputLatencyFrames() const { return 0; }
    /// Begins calling engine.Process() from the device's thread. The engine must outlive
    /// the device; destroying the device stops the calls first.
    virtual void Start(AudioEngine& engine) = 0;
    /// Lets the output go, so silence costs nothing (the sound server mixes no stream); the
    /// engine's clock goes on in wall time, in longer blocks. No-op by default.
    virtual void Suspend() {}
    /// Takes the output back and calls engine.Process() again; false (still suspended)
    /// when the output cannot be had.
    virtual bool Resume() { return true; }
    virtual bool Suspended() const { return false; }
    /// Whether Resume() plays again at once. An output opened anew can start late (a sound
    /// server's idle sink may take up to two seconds to ask for it), so only an output that
    /// resumes at once is let go in silence unless the settings say always.
    virtual bool ResumesAtOnce() const { return false; }
    /// One line for logs, e.g. "SDL pulseaudio, 48000 Hz, 256 frames".
    virtual std::string Description() const = 0;
};

} // namespace tamboro::platform
