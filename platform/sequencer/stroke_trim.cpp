#include "platform/sequencer/stroke_trim.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace tamboro::platform {
namespace {

/// Below this absolute peak a stroke counts as silence (about -100 dBFS).
constexpr float kSilentPeak = 1e-5f;

float FrameLevel(const std::vector<float>& stereo, std::size_t frame) {
    return std::max(std::fabs(stereo[2 * frame]), std::fabs(stereo[2 * frame + 1]));
}

float DbToLinear(float db) {
    return std::pow(10.0f, db / 20.0f);
}

} // namespace

float StereoPeak(const std::vector<float>& stereo) {
    float peak = 0.0f;
    for (const float sample : stereo) {
        peak = std::max(peak, std::fabs(sample));
    }
    return peak;
}

bool TrimStroke(std::vector<float>& stereo, int fadeFrames) {
    const float peak = StereoPeak(stereo);
    const std::size_t frames = stereo.size() / 2;
    if (peak < kSilentPeak || frames == 0) {
        stereo.clear();
        return false;
    }
    const float leadLevel = peak * DbToLinear(kLeadThresholdDb);
    const float tailLevel = peak * DbToLinear(kTailThresholdDb);
    std::size_t first = 0;
    while (FrameLevel(stereo, first) < leadLevel) {
        ++first;
    }
    std::size_t last = frames - 1;
    while (last > first && FrameLevel(stereo, last) < tailLevel) {
        --last;
    }
    stereo.erase(stereo.begin() + static_cast<std::ptrdiff_t>(2 * (last + 1)), stereo.end());
    stereo.erase(stereo.begin(), stereo.begin() + static_cast<std::ptrdiff_t>(2 * first));

    const std::size_t kept = stereo.size() / 2;
    const std::size_t fade = std::min(kept - 1, static_cast<std::size_t>(std::max(fadeFrames, 0)));
    // Frame 0 keeps its attack; the fade ends on an exact zero at the last frame.
    for (std::size_t i = 0; i < fade; ++i) {
        const std::size_t frame = kept - fade + i;
        const float gain = static_cast<float>(fade - 1 - i) / static_cast<float>(fade);
        stereo[2 * frame] *= gain;
        stereo[2 * frame + 1] *= gain;
    }
    return true;
}

} // namespace tamboro::platform
