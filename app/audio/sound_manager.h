#pragma once

#include "platform/audio_source.h"
#include "platform/component.h"

#include <cstdint>
#include <vector>

namespace tamboro {

/// Plays one-shot sounds from a pool of audio sources that grows by one source whenever
/// every source is busy, and never shrinks. Each source sits on its own child object named
/// "sound".
class SoundManager : public platform::Component {
public:
    std::int32_t bankSize = 0; ///< authored: sources created up front (none when <= 0)
    /// The pool, in creation order.
    std::vector<platform::Ref<platform::AudioSource>> soundClips;
    /// Authored: where the sources play.
    platform::AudioSystem* output = nullptr;

    /// Plays `clip` once at `volume` (0 to 1) on the first source that is not playing, or
    /// on a new one when all are.
    void PlaySound(platform::AudioClip clip, float volume);

protected:
    void Start() override;

private:
    platform::AudioSource& AddSource();
};

} // namespace tamboro
