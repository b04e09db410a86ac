#include "platform/sequencer/output_limiter.h"

#include <cmath>

namespace tamboro::platform {

std::uint64_t LimitOutput(std::span<float> interleaved) {
    constexpr float kRoom = 1.0f - kLimiterKnee;
    std::uint64_t limited = 0;
    for (float& sample : interleaved) {
        const float level = std::fabs(sample);
        if (level > kLimiterKnee) {
            const float bent = kLimiterKnee + kRoom * std::tanh((level - kLimiterKnee) / kRoom);
            sample = std::copysign(bent, sample);
            ++limited;
        }
    }
    return limited;
}

} // namespace tamboro::platform
