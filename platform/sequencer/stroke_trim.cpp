/*
 * Cuts a rendered stroke down to its audible part and fades its end, with both cut levels taken
 * relative to the stroke's own peak.
 */
#include "platform/sequencer/stroke_trim.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace tamboro::platform {
namespace {

/// Below this absolute peak a stroke counts as silence (about -100 dBFS).
constexpr float kSilentPeak = 1e-5f;

// Amplitude scale, 20 dB per factor of ten: -60 dB gives 0.001.
float DbToLinear(float db) {
    return std::pow(10.0f, db / 20.0f);
}

} // namespace

float Peak(std::span<const float> samples) {
    float peak = 0.0f;
    for (const float sample : samples) {
        peak = std::max(peak, std::fabs(sample));
    }
    return peak;
}

bool TrimStroke(std::vector<float>& mono, int fadeFrames) {
    const float peak = Peak(mono);
    if (peak < kSilentPeak || mono.empty()) {
        mono.clear();
        return false;
    }
    const float leadLevel = peak * DbToLinear(kLeadThresholdDb);
    const float tailLevel = peak * DbToLinear(kTailThresholdDb);
    std::size_t first = 0;
    // Needs no bounds check, because the peak sample itself lies above the threshold and stops the
    // loop.
    while (std::fabs(mono[first]) < leadLevel) {
        ++first;
    }
    std::size_t last = mono.size() - 1;
    while (last > first && std::fabs(mono[last]) < tailLevel) {
        --last;
    }
    // The tail goes first; erasing the front would shift the frame that last refers to.
    mono.erase(mono.begin() + static_cast<std::ptrdiff_t>(last + 1), mono.end());
    mono.erase(mono.begin(), mono.begin() + static_cast<std::ptrdiff_t>(first));

    const std::size_t kept = mono.size();
    // A single kept frame gets no fade. A fade of 4 scales the last frames by 0.75, 0.5, 0.25 and
    // 0.
    const std::size_t fade = std::min(kept - 1, static_cast<std::size_t>(std::max(fadeFrames, 0)));
    // Frame 0 keeps its attack; the fade ends on an exact zero at the last frame.
    for (std::size_t i = 0; i < fade; ++i) {
        mono[kept - fade + i] *= static_cast<float>(fade - 1 - i) / static_cast<float>(fade);
    }
    return true;
}

} // namespace tamboro::platform
