/*
 * Registers a scene builder that creates a clock, a sound manager and a groove player under one
 * root, then gives the player its manager and its three clips. The settings supply the tempo, bank
 * size and output.
 */
#include "app/scenes/groove_scene.h"

#include "app/audio/bpm_clock.h"
#include "app/audio/play_sounds.h"
#include "app/audio/sound_manager.h"

#include <string>

namespace tamboro {
namespace {

// Sampler keys of the kit map.
constexpr platform::AudioClip KICK{60};
constexpr platform::AudioClip SNARE{61};
constexpr platform::AudioClip HI_HAT{62};

void BuildGroove(platform::Scene& scene, const GrooveSettings& settings) {
    platform::SceneObject& root = scene.CreateRoot("Groove");

    auto& clock = root.CreateChild("BpmClock").AddComponent<BpmClock>();
    clock.bpm = settings.bpm;

    auto& manager = root.CreateChild("SoundManager").AddComponent<SoundManager>();
    manager.bankSize = settings.bankSize;
    manager.output = settings.output;

    auto& groove = root.CreateChild("PlaySounds").AddComponent<PlaySounds>();
    groove.soundManager = manager.SelfRef<SoundManager>();
    groove.hihat = HI_HAT;
    groove.snare = SNARE;
    groove.kick = KICK;
}

} // namespace

void RegisterGrooveScene(platform::Engine& engine, const GrooveSettings& settings) {
    // The settings are captured by value, so the caller's object may go away after registration.
    // The output pointer inside is copied as a pointer, so the audio system must still exist
    // whenever the scene is built.
    engine.RegisterScene(std::string(GROOVE_SCENE_NAME),
                         [settings](platform::Scene& scene) { BuildGroove(scene, settings); });
}

} // namespace tamboro
