#include "platform/sequencer/click_synth.h"

#include "platform/sequencer/stroke_trim.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace tamboro::platform {

std::vector<float> SynthesizeClick(const ClickTone& tone, double maxSeconds, int sampleRate) {
    // exp(-t / decay) reaches the tail level after decay × ln(10 ^ (72 / 20)).
    const double audible = tone.decay * std::log(std::pow(10.0, -kTailThresholdDb / 20.0));
    const auto frames = std::max<long>(1, std::lround(std::min(audible, maxSeconds) * sampleRate));
    const double omega = 2.0 * std::numbers::pi * tone.frequency / sampleRate;
    // At low sample rates the octave would fold back below the Nyquist frequency.
    const double octave = 2.0 * tone.frequency < 0.45 * sampleRate ? 0.5 : 0.0;
    std::vector<float> click(static_cast<std::size_t>(frames));
    for (long i = 0; i < frames; ++i) {
        const double t = static_cast<double>(i) / sampleRate;
        const double envelope = std::exp(-t / tone.decay);
        // Cosine phase: both partials start at their peak, so the click opens on an edge.
        const double value =
            envelope * (std::cos(omega * static_cast<double>(i)) +
                        octave * envelope * std::cos(2.0 * omega * static_cast<double>(i)));
        click[static_cast<std::size_t>(i)] = static_cast<float>(value);
    }
    return click;
}

} // namespace tamboro::platform
