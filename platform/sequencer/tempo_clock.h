#pragma once

#include "platform/sequencer/beat_snapshot.h"

#include <cstdint>

namespace tamboro::platform {

class AudioEngine;

/// How the main thread reads the beat time.
enum class BeatReadout {
    /// Real time: from the last block's start beat, its tempo and the wall time since its
    /// callback, so the beat moves smoothly between blocks.
    Interpolated,
    /// Offline: exactly the beat at the render position.
    Exact,
};

/// Beat time `nowNanos` (steady_clock) from a real-time snapshot: the block's start beat
/// advanced at its tempo for the time since its callback, never more than two blocks
/// (the next block's start plus one block).
double InterpolateBeat(const BeatSnapshot& snapshot, std::int64_t nowNanos, int sampleRate);

/// The beat of the sample leaving the output at `nowNanos`: InterpolateBeat moved back by
/// the `latencyFrames` the output holds queued, and never before the -1 of a reset.
double HeardBeat(const BeatSnapshot& snapshot, std::int64_t nowNanos, int sampleRate,
                 int latencyFrames);

/// The main thread's handle of the one tempo clock that every sequencer plays on.
/// Beat time is in quarter-note beats; a reset sets it to -1, from where it advances at the
/// tempo. Tempo and reset are staged like every change and take effect at the next
/// AudioSystem::Flush(), at one sample.
/// @code
///   clock.Reset();        // BeatTime() reads -1 from here on until the clock moves again
///   clock.SetTempo(97.5); // from the sample it arrives at, without a reset
/// @endcode
class TempoClock {
public:
    TempoClock(const AudioEngine& engine, BeatReadout readout, double tempo);

    /// Quarter-note beats per minute, MIN_CLOCK_TEMPO..MAX_CLOCK_TEMPO (platform/tempo_range.h);
    /// other values are logged and ignored. Returns whether the tempo was taken.
    bool SetTempo(double bpm);
    double Tempo() const { return tempo_; }
    /// Changes the tempo to `bpm` at the sample on which beat `beat` falls, so that a change
    /// lands on a bar line exactly however the audio is cut into blocks; a beat already
    /// passed when it arrives takes effect at once. A later SetTempo, SetTempoAtBeat or
    /// Reset replaces a change still waiting. Returns whether the tempo was taken.
    bool SetTempoAtBeat(double bpm, double beat);
    /// Restarts the beat time at -1 for all sequencers together.
    void Reset();
    /// The shared beat time now: in real time the beat of the sample the player hears now
    /// (HeardBeat), offline the beat at the render position. Reads -1 while a reset is
    /// staged or on its way to the audio thread, and never runs backwards between two
    /// resets.
    double BeatTime() const;

private:
    friend class AudioSystem;

    const AudioEngine& engine_;
    BeatReadout readout_;
    double tempo_;
    std::uint64_t resetsRequested_ = 0;
    bool tempoChanged_ = false;
    double stagedTempo_;
    bool scheduleChanged_ = false;
    double scheduledTempo_ = 120.0;
    double scheduledBeat_ = 0.0;
    bool resetStaged_ = false;
    mutable double lastBeat_ = -1.0;
    mutable std::uint64_t lastEpoch_ = 0;
};

} // namespace tamboro::platform
