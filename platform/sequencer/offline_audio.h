#pragma once

#include "platform/result.h"
#include "platform/sequencer/audio_kit.h"
#include "platform/sequencer/audio_system.h"
#include "platform/sequencer/note_event.h"
#include "platform/sequencer/wav_writer.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tamboro::platform {

/// The audio engine rendering on the calling thread, for tests, the headless runner and
/// `render`: the same engine as in real time, driven by frame counts instead of a device.
/// Staged changes are flushed before each render, so they apply exactly at the current
/// render position. Keeps the log of note starts, and the rendered audio unless told not
/// to; a block sink receives every block as it is rendered (a WAV file being streamed).
/// @code
///   auto audio = OfflineAudio::Create(AudioSettings{});
///   audio.Value()->Clock().Reset();
///   audio.Value()->RenderFrames(48000);
/// @endcode
class OfflineAudio {
public:
    /// Loads the kit and renders its sounds at settings.sampleRate.
    static Result<std::unique_ptr<OfflineAudio>> Create(const AudioSettings& settings);

    /// An engine on an already loaded kit (the bank's sample rate), rendering blocks of
    /// `blockFrames`.
    OfflineAudio(const AudioKit& kit, int blockFrames, int voices = 32);

    AudioSystem& System() { return system_; }
    StepSequencer* Sequencer(std::string_view name) { return system_.Sequencer(name); }
    TempoClock& Clock() { return system_.Clock(); }
    int SampleRate() const { return system_.SampleRate(); }

    /// Flushes the staged changes, then renders `frames` more frames.
    void RenderFrames(std::int64_t frames);
    /// Renders the frames of `seconds` more wall time; the fraction of a frame left over
    /// carries to the next call, so stepping with a frame clock never drifts.
    void AdvanceSeconds(double seconds);
    std::int64_t FramesRendered() const { return framesRendered_; }

    /// Interleaved stereo rendered since creation or the last ClearAudio().
    const std::vector<float>& Audio() const { return audio_; }
    void ClearAudio() { audio_.clear(); }
    /// Off: rendered audio is not kept (long headless runs, streaming).
    void KeepAudio(bool keep) { keepAudio_ = keep; }

    /// Receives each rendered block of interleaved stereo, in order, as it is rendered.
    using BlockSink = std::function<void(std::span<const float> interleaved)>;
    /// Hands every later block to `sink` (an empty sink: none).
    void SetBlockSink(BlockSink sink) { sink_ = std::move(sink); }

    /// Every note start rendered so far (sample index since creation, sequencer, key,
    /// velocity), in order.
    const std::vector<NoteEvent>& Events() const { return events_; }
    void ClearEvents() { events_.clear(); }
    /// The event log as text, one line per start: "sample seconds sequencer key velocity".
    std::string EventLogText() const;

    /// Writes the kept audio as a stereo WAV file.
    Result<void> WriteWav(const std::string& path, WavFormat format) const;

private:
    void ProcessBlock(int frames);

    AudioSystem system_;
    int blockFrames_;
    std::vector<float> block_;
    std::vector<float> audio_;
    std::vector<NoteEvent> events_;
    BlockSink sink_;
    std::int64_t framesRendered_ = 0;
    double owedFrames_ = 0.0; ///< in -0.5..0.5: frames AdvanceSeconds still owes
    bool keepAudio_ = true;
};

} // namespace tamboro::platform
