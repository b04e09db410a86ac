/*
 * Hands a one-shot sound to the output and stores when it will end, so playing checks only compare
 * clocks.
 */
#include "platform/audio_source.h"

#include "platform/log.h"
#include "platform/sequencer/audio_system.h"

#include <string>

namespace tamboro::platform {

void AudioSource::Play() {
    if (output == nullptr) {
        Log::Error("AudioSource on '" + Object().Name() + "' has no output");
        return;
    }
    if (!output->PlayOneShot(clip.key, volume)) {
        return; // the audio system has said why
    }
    // At real time 10.0, a 0.5-second sound gives 10.5; a replay overwrites this.
    playingUntil_ = GetEngine().RealTime() + output->SoundSeconds(clip.key);
}

bool AudioSource::IsPlaying() const {
    // Strict, so the end time itself already reads as finished.
    return GetEngine().RealTime() < playingUntil_;
}

} // namespace tamboro::platform
