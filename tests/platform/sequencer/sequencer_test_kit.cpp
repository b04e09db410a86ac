/*
 * Builds small kits with predictable sound and measures audio as plain numbers, so that tests can
 * compare timing, spectrum, decay and level. The synthetic kit pairs a parsed map with a bank made
 * for the same keys, while the shipped kit is loaded from the default paths. Both kit builders
 * throw when loading fails, since they return a value and have no other way to report it. The
 * measuring functions keep no state and work on either interleaved stereo or a single channel.
 */
#include "tests/platform/sequencer/sequencer_test_kit.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <stdexcept>

namespace tamboro::platform::testing {

KitMap SyntheticKitMap() {
    const Result<KitMap> kit = ParseKitMap(R"({
        "version": 1, "masterGain": 1,
        "sounds": [
            {"key": 60, "name": "kick", "gmNote": 36},
            {"key": 61, "name": "snare", "gmNote": 38},
            {"key": 62, "name": "hat even", "gmNote": 42, "choke": "hat"},
            {"key": 63, "name": "hat odd", "gmNote": 42, "choke": "hat"},
            {"key": 70, "name": "click", "gmNote": 77}
        ],
        "sequencers": [
            {"name": "drums", "length": 16, "stepsPerBeat": 4},
            {"name": "quarter", "length": 4, "stepsPerBeat": 1, "notes": [
                {"key": 70, "step": 0}, {"key": 70, "step": 1},
                {"key": 70, "step": 2}, {"key": 70, "step": 3}]}
        ]})",
                                           "synthetic kit");
    if (!kit) {
        throw std::runtime_error(kit.Error());
    }
    return kit.Value();
}

std::shared_ptr<const SoundBank> SyntheticBank(int sampleRate, int strokeFrames, float level) {
    auto bank = std::make_shared<SoundBank>(sampleRate);
    // These keys must match the sounds in SyntheticKitMap(), or a note could name a key that the
    // bank lacks.
    for (const int key : {60, 61, 62, 63, 70}) {
        SoundSample stroke;
        for (int i = 0; i < strokeFrames; ++i) {
            // With 64 frames from 0.25, frame 32 is 0.125 and frame 63 is about 0.0039, so the
            // last frame is still above zero.
            const float value = level * (1.0f - static_cast<float>(i) / strokeFrames);
            stroke.samples.push_back(value);
        }
        BankSound sound;
        sound.key = key;
        sound.name = "synthetic";
        // Repeats the map's "hat" choke group by hand: 62 and 63 share group 0, and -1 means no
        // group.
        sound.chokeGroup = key == 62 || key == 63 ? 0 : -1;
        sound.layers.push_back(SoundLayer{127, {stroke}});
        bank->Add(std::move(sound));
    }
    return bank;
}

AudioKit SyntheticKit(int sampleRate, int strokeFrames, float level) {
    return AudioKit{SyntheticKitMap(), SyntheticBank(sampleRate, strokeFrames, level)};
}

AudioKit ShippedKit(int sampleRate) {
    Result<AudioKit> kit = LoadAudioKit(DefaultKitMapPath(), DefaultSoundFontPath(), sampleRate);
    if (!kit) {
        throw std::runtime_error(kit.Error());
    }
    return std::move(kit.Value());
}

std::vector<std::int64_t> OnsetsAfterSilence(const std::vector<float>& stereo, float threshold,
                                             int silentFrames) {
    std::vector<std::int64_t> onsets;
    std::int64_t quiet = silentFrames; // the start counts as silence
    for (std::size_t frame = 0; frame < stereo.size() / 2; ++frame) {
        const bool loud = std::fabs(stereo[2 * frame]) > threshold ||
                          std::fabs(stereo[2 * frame + 1]) > threshold;
        if (loud && quiet >= silentFrames) {
            onsets.push_back(static_cast<std::int64_t>(frame));
        }
        // With silentFrames 3, a loud frame after only one quiet frame resets the count and adds
        // no onset.
        quiet = loud ? 0 : quiet + 1;
    }
    return onsets;
}

double BandEnergyShare(const std::vector<float>& mono, int sampleRate, double cutoffHz,
                       bool below) {
    // The low- and high-pass biquads of the audio EQ cookbook, Q = 1/sqrt(2).
    const double w = 2.0 * std::numbers::pi * cutoffHz / sampleRate;
    // The cookbook's alpha is sin(w) / (2Q), and 2Q is sqrt(2) here.
    const double alpha = std::sin(w) / std::sqrt(2.0);
    const double c = std::cos(w);
    const double a0 = 1.0 + alpha;
    const double b1 = (below ? 1.0 - c : -(1.0 + c)) / a0;
    const double b0 = (below ? (1.0 - c) / 2.0 : (1.0 + c) / 2.0) / a0;
    const double a1 = -2.0 * c / a0;
    const double a2 = (1.0 - alpha) / a0;
    double x1 = 0.0, x2 = 0.0, y1 = 0.0, y2 = 0.0, passed = 0.0, total = 0.0;
    for (const float sample : mono) {
        // b0 also weights x2 because the cookbook's b2 equals b0 in both filters.
        const double y = b0 * sample + b1 * x1 + b0 * x2 - a1 * y1 - a2 * y2;
        x2 = x1;
        x1 = sample;
        y2 = y1;
        y1 = y;
        passed += y * y;
        total += static_cast<double>(sample) * sample;
    }
    return total > 0.0 ? passed / total : 0.0;
}

double DecaySeconds(const std::vector<float>& mono, int sampleRate, double dropDb) {
    // Five milliseconds: 240 samples at 48000 Hz. The rate must be at least 200, or the hop would
    // be zero and the loop below would not advance.
    const std::size_t hop = static_cast<std::size_t>(sampleRate) / 200;
    std::vector<double> envelope;
    for (std::size_t start = 0; start + hop <= mono.size(); start += hop) {
        double energy = 0.0;
        for (std::size_t i = start; i < start + hop; ++i) {
            energy += static_cast<double>(mono[i]) * mono[i];
        }
        envelope.push_back(std::sqrt(energy / static_cast<double>(hop)));
    }
    if (envelope.empty()) {
        return 0.0;
    }
    const double level =
        *std::max_element(envelope.begin(), envelope.end()) * std::pow(10.0, -dropDb / 20.0);
    std::size_t last = 0;
    for (std::size_t i = 0; i < envelope.size(); ++i) {
        if (envelope[i] > level) {
            // Later windows overwrite earlier ones, so a dip that recovers does not end the
            // stroke. If window 7 is the last above the level, the result at 48000 Hz is 8 * 240 /
            // 48000 = 0.04 s.
            last = i + 1;
        }
    }
    return static_cast<double>(last * hop) / sampleRate;
}

double PeakDbfs(const std::vector<float>& stereo) {
    float peak = 0.0f;
    for (const float sample : stereo) {
        peak = std::max(peak, std::fabs(sample));
    }
    // The floor keeps the logarithm finite: silence reads as -240 dB.
    return 20.0 * std::log10(std::max(peak, 1e-12f));
}

double PanDb(const std::vector<float>& stereo) {
    double left = 0.0;
    double right = 0.0;
    for (std::size_t i = 0; i + 1 < stereo.size(); i += 2) {
        left += static_cast<double>(stereo[i]) * stereo[i];
        right += static_cast<double>(stereo[i + 1]) * stereo[i + 1];
    }
    // Both sides are floored, so silence in both channels gives 0 dB.
    return 10.0 * std::log10(std::max(right, 1e-30) / std::max(left, 1e-30));
}

std::vector<std::int64_t> EventSamples(const std::vector<NoteEvent>& events) {
    std::vector<std::int64_t> samples;
    for (const NoteEvent& event : events) {
        samples.push_back(event.sample);
    }
    return samples;
}

} // namespace tamboro::platform::testing
