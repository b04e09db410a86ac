#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tamboro::platform {

/// One rendered stroke: interleaved stereo float PCM whose attack is at frame 0.
struct SoundSample {
    std::vector<float> stereo; ///< L, R, L, R, ...

    std::int64_t Frames() const { return static_cast<std::int64_t>(stereo.size() / 2); }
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
    float gain = 1.0f;              ///< linear gain applied to every stroke
    int chokeGroup = -1;            ///< -1: chokes nothing
    std::vector<SoundLayer> layers; ///< ascending velocity, at least one, none empty
};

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
