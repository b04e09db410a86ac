/*
 * Measures loudness and scales strokes to one level. Samples pass in order through a two-stage
 * weighting filter, their squares are averaged, and ToLufs turns the mean into decibels. The
 * filter remembers earlier samples, so each measurement builds fresh ones, one per channel.
 * NormaliseLoudness applies the stroke measurement and changes its buffer in place.
 */
#include "platform/sequencer/loudness.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

namespace tamboro::platform {
namespace {

/// A second-order section in direct form I, normalised so a0 = 1.
struct Biquad {
    double b0, b1, b2, a1, a2;
    double x1 = 0.0, x2 = 0.0, y1 = 0.0, y2 = 0.0;

    double Step(double x) {
        const double y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
        // The older value of each pair moves before the newer one is overwritten; swapped, both
        // would hold the same sample.
        x2 = x1;
        x1 = x;
        y2 = y1;
        y1 = y;
        return y;
    }
};

/// BS.1770's K-weighting at any sample rate: a +4 dB shelf above about 1.7 kHz (the head's
/// effect) followed by a high-pass at about 38 Hz, designed from their analogue prototypes
/// with the bilinear transform.
class KWeighting {
public:
    explicit KWeighting(int sampleRate)
        : shelf_(Shelf(sampleRate)), highPass_(HighPass(sampleRate)) {}

    double Step(double x) { return highPass_.Step(shelf_.Step(x)); }

private:
    static Biquad Shelf(int sampleRate) {
        constexpr double f0 = 1681.974450955533;
        constexpr double gainDb = 3.999843853973347;
        constexpr double q = 0.7071752369554196;
        const double k = std::tan(std::numbers::pi * f0 / sampleRate);
        const double vh = std::pow(10.0, gainDb / 20.0);
        const double vb = std::pow(vh, 0.4996667741545416);
        const double a0 = 1.0 + k / q + k * k;
        // At 0 Hz the b and a sums are both 4k²/a0, so low frequencies pass unchanged; at half the
        // sample rate the gain is vh, about 1.585.
        return Biquad{(vh + vb * k / q + k * k) / a0, 2.0 * (k * k - vh) / a0,
                      (vh - vb * k / q + k * k) / a0, 2.0 * (k * k - 1.0) / a0,
                      (1.0 - k / q + k * k) / a0};
    }
    static Biquad HighPass(int sampleRate) {
        constexpr double f0 = 38.13547087602444;
        constexpr double q = 0.5003270373238773;
        const double k = std::tan(std::numbers::pi * f0 / sampleRate);
        const double a0 = 1.0 + k / q + k * k;
        // The numerator sums to zero, which blocks a constant offset.
        return Biquad{1.0, -2.0, 1.0, 2.0 * (k * k - 1.0) / a0, (1.0 - k / q + k * k) / a0};
    }

    Biquad shelf_;
    Biquad highPass_;
};

double ToLufs(double meanSquare) {
    return meanSquare > 0.0 ? -0.691 + 10.0 * std::log10(meanSquare)
                            : -std::numeric_limits<double>::infinity();
}

} // namespace

double StrokeLoudness(std::span<const float> mono, int sampleRate) {
    const auto window = static_cast<std::size_t>(std::lround(kLoudnessWindowSeconds * sampleRate));
    KWeighting weighting(sampleRate);
    double energy = 0.0;
    for (const float sample : mono.first(std::min(window, mono.size()))) {
        const double weighted = weighting.Step(sample);
        energy += weighted * weighted;
    }
    // Divides by the full window even for a shorter stroke: 9600 samples at 48 kHz are averaged
    // over 19200. Equal power puts half the energy in each channel, so the mono sum already equals
    // both together.
    return ToLufs(energy / static_cast<double>(window));
}

double StereoLoudness(std::span<const float> interleaved, int sampleRate) {
    const std::size_t frames = interleaved.size() / 2;
    if (frames == 0) {
        return ToLufs(0.0);
    }
    KWeighting left(sampleRate);
    KWeighting right(sampleRate);
    double energy = 0.0;
    for (std::size_t i = 0; i < frames; ++i) {
        const double l = left.Step(interleaved[2 * i]);
        const double r = right.Step(interleaved[2 * i + 1]);
        energy += l * l + r * r;
    }
    return ToLufs(energy / static_cast<double>(frames));
}

void NormaliseLoudness(std::vector<float>& mono, int sampleRate) {
    const double loudness = StrokeLoudness(mono, sampleRate);
    // Silence measures -infinity, which would make the scale infinite and turn zero samples into
    // NaN.
    if (!std::isfinite(loudness)) {
        return;
    }
    // The filter is linear, so one gain reaches the target: from -26 LUFS it is 10^(6/20), about
    // 1.995.
    const auto scale = static_cast<float>(std::pow(10.0, (kReferenceLoudness - loudness) / 20.0));
    for (float& sample : mono) {
        sample *= scale;
    }
}

} // namespace tamboro::platform
