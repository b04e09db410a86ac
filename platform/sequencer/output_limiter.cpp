#include "platform/sequencer/output_limiter.h"

#include <bit>
#include <cmath>

namespace tamboro::platform {

std::uint64_t LimitOutput(std::span<float> interleaved) {
    // Nearly every block stays below the knee: find that out with a loop the compiler can
    // vectorise before bending anything.
    // The magnitudes compared as integers (their order is the same for floats of one
    // sign): float comparisons would keep the loop scalar.
    constexpr std::uint32_t kKneeBits = std::bit_cast<std::uint32_t>(kLimiterKnee);
    std::uint32_t over = 0;
    for (const float sample : interleaved) {
        over |= static_cast<std::uint32_t>((std::bit_cast<std::uint32_t>(sample) & 0x7fffffffu) >
                                           kKneeBits);
    }
    if (over == 0) {
        return 0;
    }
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
