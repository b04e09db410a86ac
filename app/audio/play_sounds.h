#pragma once

#include "platform/audio_source.h"
#include "platform/component.h"

namespace tamboro {

class SoundManager;

/// Plays a fixed groove from the BpmClock's sixteenth-of-a-beat ticks through a
/// SoundManager. With c the tick count: hi-hat when c is even, kick when c is a multiple
/// of 8, snare when c mod 16 is 4 or 12. So every eight ticks give kick with hi-hat,
/// hi-hat, hi-hat with snare, hi-hat, and one clock beat holds two such cycles.
class PlaySounds : public platform::Component {
public:
    // Authored.
    platform::Ref<SoundManager> soundManager;
    platform::AudioClip hihat;
    platform::AudioClip snare;
    platform::AudioClip kick;

protected:
    void Update() override;
};

} // namespace tamboro
