#pragma once

#include <cstdint>
#include <span>

namespace tamboro::platform {

/// Level (linear, -1.9 dBFS) up to which the mix passes the limiter untouched.
inline constexpr float kLimiterKnee = 0.8f;

/// The last stage of the mix, sample by sample: below the knee a sample passes as it is;
/// above it a tanh curve with matching slope bends the rare coincident peaks (kick,
/// snare, hi-hat and accent on one sample) smoothly towards full scale instead of
/// clipping them. Never goes above full scale. Returns how many samples it bent.
std::uint64_t LimitOutput(std::span<float> interleaved);

} // namespace tamboro::platform
