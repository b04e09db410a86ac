#pragma once

#include <span>
#include <vector>

namespace tamboro::platform {

/// Level (relative to a stroke's own peak) below which leading material is cut, so the
/// attack lands on frame 0. Interpolation pre-ringing of the SoundFont lies below it.
inline constexpr float kLeadThresholdDb = -60.0f;
/// Level below which the decaying tail is cut.
inline constexpr float kTailThresholdDb = -72.0f;

/// Largest absolute sample.
float Peak(std::span<const float> samples);

/// Trims a rendered mono stroke in place: drops the leading frames whose level stays below
/// kLeadThresholdDb of the peak, drops the tail after the last frame above
/// kTailThresholdDb, and fades the last `fadeFrames` linearly to exact zero. Returns false
/// (and leaves `mono` empty) when the stroke is silent.
bool TrimStroke(std::vector<float>& mono, int fadeFrames);

} // namespace tamboro::platform
