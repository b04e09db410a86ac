/*
 * Holds the rendered strokes by key and does the arithmetic for playing one: its level, its pan
 * and the layer that fits its velocity.
 */
#include "platform/sequencer/sound_bank.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace tamboro::platform {

float VelocityGain(float velocity, float exponent) {
    return std::pow(std::clamp(velocity, 0.0f, 1.0f), exponent);
}

PanGains PanFor(float pan) {
    // Maps pan -1..1 to an angle of 0..pi/2; pan 0 gives pi/4, so both gains are about 0.707.
    const float angle = (std::clamp(pan, -1.0f, 1.0f) + 1.0f) * std::numbers::pi_v<float> / 4.0f;
    // Clamped at zero: cos(pi / 2) comes out a hair below it in float.
    return PanGains{std::max(0.0f, std::cos(angle)), std::max(0.0f, std::sin(angle))};
}

const SoundLayer& NearestLayer(const BankSound& sound, float midiVelocity) {
    // The sound must have at least one layer.
    const SoundLayer* best = &sound.layers.front();
    for (const SoundLayer& layer : sound.layers) {
        // With <= the later layer wins a tie: between 60 and 100, velocity 80 picks 100, given
        // ascending layers.
        if (std::fabs(static_cast<float>(layer.velocity) - midiVelocity) <=
            std::fabs(static_cast<float>(best->velocity) - midiVelocity)) {
            best = &layer;
        }
    }
    return *best;
}

void SoundBank::Add(BankSound sound) {
    const auto same = std::find_if(sounds_.begin(), sounds_.end(),
                                   [&](const BankSound& other) { return other.key == sound.key; });
    if (same != sounds_.end()) {
        *same = std::move(sound);
    } else {
        // May move the stored sounds, so pointers from an earlier Find do not outlast it.
        sounds_.push_back(std::move(sound));
    }
}

const BankSound* SoundBank::Find(int key) const {
    const auto found = std::find_if(sounds_.begin(), sounds_.end(),
                                    [key](const BankSound& sound) { return sound.key == key; });
    return found == sounds_.end() ? nullptr : &*found;
}

} // namespace tamboro::platform
