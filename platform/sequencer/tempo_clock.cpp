/*
 * Stages tempo changes and resets for the audio thread, and turns the engine's snapshots back into
 * a beat for the main thread. BeatTime first compares the snapshot's reset epoch with the resets
 * requested here, then takes or interpolates the beat and holds it from falling within one epoch.
 * Although const, it updates the remembered beat and epoch.
 */
#include "platform/sequencer/tempo_clock.h"

#include "platform/log.h"
#include "platform/sequencer/audio_engine.h"
#include "platform/tempo_range.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <fmt/format.h>

namespace tamboro::platform {

double InterpolateBeat(const BeatSnapshot& snapshot, std::int64_t nowNanos, int sampleRate) {
    const double blockSeconds =
        static_cast<double>(snapshot.blockFrames) / static_cast<double>(sampleRate);
    // With 480 frames at 48000 Hz the limit is 20 ms, or 0.04 beats at 120 bpm. A callback time
    // later than now counts as zero elapsed.
    const double elapsed = std::clamp(static_cast<double>(nowNanos - snapshot.callbackNanos) * 1e-9,
                                      0.0, 2.0 * blockSeconds);
    return snapshot.startBeat + elapsed * snapshot.tempo / 60.0;
}

double HeardBeat(const BeatSnapshot& snapshot, std::int64_t nowNanos, int sampleRate,
                 int latencyFrames) {
    const double latencySeconds =
        static_cast<double>(latencyFrames) / static_cast<double>(sampleRate);
    return std::max(-1.0, InterpolateBeat(snapshot, nowNanos, sampleRate) -
                              latencySeconds * snapshot.tempo / 60.0);
}

TempoClock::TempoClock(const AudioEngine& engine, BeatReadout readout, double tempo)
    : engine_(engine), readout_(readout), tempo_(tempo), stagedTempo_(tempo) {}

namespace {

bool CheckTempo(double bpm) {
    // Written as a negated range so that NaN is refused too.
    if (!(bpm >= MIN_CLOCK_TEMPO && bpm <= MAX_CLOCK_TEMPO)) {
        Log::Warning(fmt::format("tempo clock: tempo [{}] is outside {}..{} bpm; tempo unchanged",
                                 bpm, MIN_CLOCK_TEMPO, MAX_CLOCK_TEMPO));
        return false;
    }
    return true;
}

} // namespace

bool TempoClock::SetTempo(double bpm) {
    if (!CheckTempo(bpm)) {
        return false;
    }
    tempo_ = bpm;
    stagedTempo_ = bpm;
    tempoChanged_ = true;
    // Drops a scheduled change that has not been flushed yet, so it cannot override this tempo.
    scheduleChanged_ = false;
    return true;
}

bool TempoClock::SetTempoAtBeat(double bpm, double beat) {
    if (!CheckTempo(bpm)) {
        return false;
    }
    if (!std::isfinite(beat)) {
        Log::Warning("tempo clock: the beat of a tempo change is not a number; tempo unchanged");
        return false;
    }
    // Tempo() reports the new value at once, but stagedTempo_ keeps the immediate one:
    // SetTempo(100) followed by SetTempoAtBeat(120, 8) stages both.
    tempo_ = bpm;
    scheduledTempo_ = bpm;
    scheduledBeat_ = beat;
    scheduleChanged_ = true;
    return true;
}

void TempoClock::Reset() {
    // The count lets BeatTime recognise snapshots taken before this reset.
    ++resetsRequested_;
    resetStaged_ = true;
    scheduleChanged_ = false;
}

double TempoClock::BeatTime() const {
    const BeatSnapshot snapshot = engine_.Snapshot();
    if (snapshot.resetEpoch < resetsRequested_) {
        return -1.0;
    }
    double beat = snapshot.endBeat;
    if (readout_ == BeatReadout::Interpolated) {
        const auto now = std::chrono::steady_clock::now().time_since_epoch();
        beat =
            HeardBeat(snapshot, std::chrono::duration_cast<std::chrono::nanoseconds>(now).count(),
                      engine_.SampleRate(), engine_.OutputLatencyFrames());
    }
    // Small timing differences between snapshots could move the beat back, so the last value is
    // held. A new epoch skips this, letting the beat restart from -1.
    if (snapshot.resetEpoch == lastEpoch_ && beat < lastBeat_) {
        beat = lastBeat_;
    }
    lastEpoch_ = snapshot.resetEpoch;
    lastBeat_ = beat;
    return beat;
}

} // namespace tamboro::platform
