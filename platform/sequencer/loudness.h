#pragma once

#include <span>
#include <vector>

namespace tamboro::platform {

/// The loudness window of a stroke: ITU-R BS.1770's momentary window, counted from the
/// attack (a stroke shorter than the window counts as padded with silence).
inline constexpr double kLoudnessWindowSeconds = 0.4;

/// The loudness every stroke is scaled to, in LUFS: a sound at gain 1 and velocity 1,
/// panned anywhere, reaches this momentary loudness over its first 400 ms.
inline constexpr double kReferenceLoudness = -20.0;

/// K-weighted loudness (LUFS, BS.1770 without gating) of the first 400 ms of a mono stroke
/// played through both channels at equal power; -infinity for silence.
double StrokeLoudness(std::span<const float> mono, int sampleRate);

/// K-weighted loudness (LUFS, BS.1770 without gating) of interleaved stereo, all of it
/// taken as one window; -infinity for silence.
double StereoLoudness(std::span<const float> interleaved, int sampleRate);

/// Scales a stroke so its StrokeLoudness() is kReferenceLoudness; a silent stroke is left
/// as it is.
void NormaliseLoudness(std::vector<float>& mono, int sampleRate);

} // namespace tamboro::platform
