#pragma once

// One-shot audio sources: scene components that play a sound of the kit once, through the
// sampler of platform/sequencer.h, outside every step sequencer.

#include "platform/engine.h"

namespace tamboro::platform {

class AudioSystem;

/// A sound of the kit, named by its sampler key (60 kick, 61 snare, 62 hi-hat, ...).
struct AudioClip {
    int key = -1; ///< -1: no clip

    bool operator==(const AudioClip&) const = default;
};

/// Plays `clip` once at `volume` on `output`. The stroke starts on the first sample of the
/// next audio block after the frame's flush (offline, stepped with the frame clock: on
/// the sample of the frame in which Play was called), on a voice of its own that nothing
/// chokes or mutes. The source reads as playing until the clip's longest stroke has had
/// time to end on the frame clock's unscaled time.
/// @code
///   auto& source = object.AddComponent<AudioSource>();
///   source.output = &audio.System();
///   source.clip = AudioClip{61};
///   source.Play(); // IsPlaying() until the snare has rung out
/// @endcode
class AudioSource : public Component {
public:
    AudioSystem* output = nullptr; ///< authored: where the strokes play
    AudioClip clip;
    float volume = 1.0f; ///< linear gain, 0..1 (outside values are clamped when played)

    /// Starts the clip; a source that is still playing starts it again, and the earlier
    /// stroke rings out beside the new one. No output or no sound for the clip: logged,
    /// nothing plays, and the source stays as it was.
    void Play();
    bool IsPlaying() const;

private:
    double playingUntil_ = -1.0; ///< unscaled engine time at which the stroke has ended
};

} // namespace tamboro::platform
