#pragma once

#include "platform/sequencer.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace tamboro::platform::testing {

/// A kit map of keys 60..63 (62 and 63 in one choke group) and 70, with a "drums" sequencer
/// (16 steps, 4 per beat, empty) and a "quarter" sequencer (4 steps, 1 per beat, key 70
/// on every step). Master gain 1.
KitMap SyntheticKitMap();

/// A bank for every key of SyntheticKitMap(): one stroke of `strokeFrames` frames falling
/// linearly from `level` (so frame 0 is the attack and the stroke ends before silence).
std::shared_ptr<const SoundBank> SyntheticBank(int sampleRate, int strokeFrames = 64,
                                               float level = 0.25f);

AudioKit SyntheticKit(int sampleRate, int strokeFrames = 64, float level = 0.25f);

/// The shipped kit map with its sounds rendered from the default SoundFont at `sampleRate`.
AudioKit ShippedKit(int sampleRate);

/// Frames at which sound starts after silence: the first frame whose left or right
/// sample's magnitude exceeds `threshold`, after at least `silentFrames` frames (or the
/// start) that do not. Real strokes cross zero while they decay, hence the run.
std::vector<std::int64_t> OnsetsAfterSilence(const std::vector<float>& stereo,
                                             float threshold = 0.0f, int silentFrames = 1);

/// Share (0..1) of a signal's energy that a second-order Butterworth low-pass (`below`
/// true) or high-pass at `cutoffHz` lets through.
double BandEnergyShare(const std::vector<float>& mono, int sampleRate, double cutoffHz, bool below);

/// Seconds from a stroke's start until its 5 ms RMS envelope stays `dropDb` below its
/// loudest 5 ms.
double DecaySeconds(const std::vector<float>& mono, int sampleRate, double dropDb);

/// Peak of interleaved stereo in dB relative to full scale.
double PeakDbfs(const std::vector<float>& stereo);

/// Energy of the right channel over the left, in dB (0: centred).
double PanDb(const std::vector<float>& stereo);

/// The samples of the events in `events`.
std::vector<std::int64_t> EventSamples(const std::vector<NoteEvent>& events);

} // namespace tamboro::platform::testing
