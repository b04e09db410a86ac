/*
 * Drives the engine on the caller's thread and gathers what each block yields. RenderFrames
 * flushes staged changes and cuts the request into blocks; ProcessBlock renders each one, then
 * feeds the kept audio, the sink and the event log in that order. AdvanceSeconds only converts
 * time to frames. Audio and events grow until their clear calls.
 */
#include "platform/sequencer/offline_audio.h"

#include "platform/sequencer/audio_engine.h"

#include <algorithm>
#include <cmath>
#include <fmt/format.h>

namespace tamboro::platform {

Result<std::unique_ptr<OfflineAudio>> OfflineAudio::Create(const AudioSettings& settings) {
    if (settings.blockFrames < 1 || settings.blockFrames > 16384) {
        return Error{fmt::format("offline audio: expected 1..16384 frames per block, got {}",
                                 settings.blockFrames)};
    }
    Result<AudioKit> kit =
        LoadAudioKit(settings.kitMapPath, settings.soundFontPath, settings.sampleRate);
    if (!kit) {
        return Error{kit.Error()};
    }
    return std::make_unique<OfflineAudio>(kit.Value(), settings.blockFrames, settings.voices);
}

// Callers can come here without passing Create's range check. The clamp to 1 matters because a
// block size of 0 would keep the loop in RenderFrames from ever advancing.
OfflineAudio::OfflineAudio(const AudioKit& kit, int blockFrames, int voices)
    : system_(kit.map, kit.bank, EngineOptions{.voices = voices}, BeatReadout::Exact),
      blockFrames_(std::max(blockFrames, 1)), block_(2 * static_cast<std::size_t>(blockFrames_)) {}

// The count may not exceed blockFrames_, since the output is a view into block_. With 0 frames the
// engine still runs and its events are logged, but the sink is not called.
void OfflineAudio::ProcessBlock(int frames) {
    const std::span<float> out(block_.data(), 2 * static_cast<std::size_t>(frames));
    AudioEngine& engine = system_.Engine();
    engine.Process(out, 0);
    if (keepAudio_) {
        audio_.insert(audio_.end(), out.begin(), out.end());
    }
    if (sink_ && !out.empty()) {
        sink_(out);
    }
    const std::span<const NoteEvent> events = engine.BlockEvents();
    events_.insert(events_.end(), events.begin(), events.end());
    framesRendered_ += frames;
}

void OfflineAudio::RenderFrames(std::int64_t frames) {
    if (!system_.Flush()) {
        // The queue is full of earlier batches: apply them here (an empty block), so the
        // rest also lands at this render position.
        ProcessBlock(0);
        system_.Flush();
    }
    if (frames <= 0) {
        ProcessBlock(0);
        return;
    }
    for (std::int64_t done = 0; done < frames;) {
        // The last block may be short: 1000 frames in blocks of 512 render as 512 and 488. The
        // minimum is taken in 64 bits, so narrowing to int loses nothing.
        const auto count = static_cast<int>(std::min<std::int64_t>(blockFrames_, frames - done));
        ProcessBlock(count);
        done += count;
    }
}

void OfflineAudio::AdvanceSeconds(double seconds) {
    const double owed = owedFrames_ + std::max(seconds, 0.0) * SampleRate();
    // Rounding to nearest lets the carry go negative. Steps of 1/144 s at 48000 Hz owe 333.33
    // frames each and render 333, 334 and 333, exactly 1000 in total.
    const double frames = std::round(owed);
    owedFrames_ = owed - frames;
    RenderFrames(static_cast<std::int64_t>(frames));
}

std::string OfflineAudio::EventLogText() const {
    std::string text;
    for (const NoteEvent& event : events_) {
        // The range check must come before SequencerAt, because one-shots carry index -1.
        const bool known = event.sequencer >= 0 && event.sequencer < system_.SequencerCount();
        const std::string name = known ? system_.SequencerAt(event.sequencer).Name()
                                 : event.sequencer == kOneShotSequencer ? "one-shot"
                                                                        : "?";
        text += fmt::format("{} {:.6f} {} {} {:.3f}\n", event.sample,
                            static_cast<double>(event.sample) / SampleRate(), name, event.key,
                            event.velocity);
    }
    return text;
}

Result<void> OfflineAudio::WriteWav(const std::string& path, WavFormat format) const {
    // The qualifier is needed because the member's own name hides the free function.
    return platform::WriteWav(path, audio_, 2, SampleRate(), format);
}

} // namespace tamboro::platform
