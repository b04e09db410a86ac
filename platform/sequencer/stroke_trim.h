#pragma once

#include <vector>

namespace tamboro::platform {

/// Level (relative to a stroke's own peak) below which leading material is cut, so the
/// attack lands on frame 0. Interpolation pre-ringing of the SoundFont lies below it.
inline constexpr float kLeadThresholdDb = -60.0f;
/// Level below which the decaying tail is cut.
inline constexpr float kTailThresholdDb = -72.0f;

/// Largest absolute sample of interleaved stereo PCM.
float StereoPeak(const std::vector<float>& stereo);

/// Trims a rendered stroke in place: drops the leading frames whose level stays below
/// kLeadThresholdDb of the peak, drops the tail after the last frame above
/// kTailThresholdDb, and fades the last `fadeFrames` linearly to exact zero. Returns false
/// (and leaves `stereo` empty) when the stroke is silent.
bool TrimStroke(std::vector<float>& stereo, int fadeFrames);

} // namespace tamboro::platform
