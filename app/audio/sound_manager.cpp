/*
 * Start fills the pool with bankSize sources; PlaySound then reuses the first idle one or has
 * AddSource append another.
 */
#include "app/audio/sound_manager.h"

#include <algorithm>

namespace tamboro {

void SoundManager::Start() {
    for (std::int32_t i = 0; i < bankSize; ++i) {
        AddSource();
    }
}

void SoundManager::PlaySound(platform::AudioClip clip, float volume) {
    const auto free = std::find_if(soundClips.begin(), soundClips.end(),
                                   [](const platform::Ref<platform::AudioSource>& source) {
                                       // A reference whose source is gone is passed over; its
                                       // entry stays in the pool.
                                       return source && !source->IsPlaying();
                                   });
    // AddSource appends to soundClips and may invalidate `free`, so `free` must not be used after
    // this line.
    platform::AudioSource& source = free != soundClips.end() ? **free : AddSource();
    source.clip = clip;
    source.volume = volume;
    source.Play();
}

platform::AudioSource& SoundManager::AddSource() {
    platform::SceneObject& child = Object().CreateChild("sound");
    auto& source = child.AddComponent<platform::AudioSource>();
    source.output = output;
    soundClips.push_back(source.SelfRef<platform::AudioSource>());
    return source;
}

} // namespace tamboro
