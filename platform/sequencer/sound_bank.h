#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tamboro::platform {

/// One rendered stroke: mono float PCM whose attack is at frame 0, scaled to the bank's
/// reference loudness (kReferenceLoudness). The sampler pans it when it plays it.
struct SoundSample {
    std::vector<float> samples;

    std::int64_t Frames() const { return static_cast<std::int64_t>(samples.size()); }
};

/// The strokes rendered at one MIDI velocity, cycled round robin.
struct SoundLayer {
    int velocity = 127; ///< MIDI velocity 1..127 the layer was rendered at
    std::vector<SoundSample> variants;
};

/// Everything the sampler plays for one key.
struct BankSound {
    int key = 0;
    std::string name;
    float gain = 1.0f;              ///< linear gain at velocity 1
    float velocityExponent = 2.0f;  ///< see VelocityGain()
    float pan = 0.0f;               ///< -1 left .. 1 right, see PanGains()
    int chokeGroup = -1;            ///< -1: chokes nothing
    std::vector<SoundLayer> layers; ///< ascending velocity, at least one, none empty
};

/// The one velocity curve of the sampler: a note of velocity 0..1 plays at
/// velocity ^ exponent of its sound's gain (exponent 2, the usual MIDI square law, gives
/// -6 dB at velocity 0.71 and -12 dB at 0.5). Monotonic, so a softer note is always quieter.
float VelocityGain(float velocity, float exponent);

/// Left and right gains of a mono stroke at `pan` (-1 left, 0 centre, 1 right), by the
/// constant-power law: both -3 dB at the centre, so a stroke's loudness does not depend on
/// where it sits.
struct PanGains {
    float left = 0.0f;
    float right = 0.0f;
};
PanGains PanFor(float pan);

/// The layer whose velocity is nearest to `midiVelocity` (the louder one on a tie).
const SoundLayer& NearestLayer(const BankSound& sound, float midiVelocity);

/// The sampler's PCM: one entry per key, all at one sample rate. Built once at start (by
/// the SoundFont renderer, or directly by tests) and then only read, also by the audio thread.
class SoundBank {
public:
    explicit SoundBank(int sampleRate) : sampleRate_(sampleRate) {}

    int SampleRate() const { return sampleRate_; }
    /// Adds `sound`, replacing a sound of the same key.
    void Add(BankSound sound);
    /// The sound of `key`, or nullptr.
    const BankSound* Find(int key) const;
    const std::vector<BankSound>& Sounds() const { return sounds_; }

private:
    int sampleRate_;
    std::vector<BankSound> sounds_;
};

} // namespace tamboro::platform
