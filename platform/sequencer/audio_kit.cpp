/*
 * Loads the kit map first, then renders the sounds it describes, stopping at the first failure.
 */
#include "platform/sequencer/audio_kit.h"

namespace tamboro::platform {

AudioResult<AudioKit> LoadAudioKit(const std::string& kitMapPath, const std::string& soundFontPath,
                                   int sampleRate) {
    AudioResult<KitMap> map = LoadKitMap(kitMapPath);
    if (!map) {
        // Only the message carries over: the two AudioResult types are unrelated, so the error is
        // wrapped again.
        return AudioError{map.Error()};
    }
    AudioResult<SoundBank> bank = RenderSoundBank(map.Value(), soundFontPath, sampleRate);
    if (!bank) {
        return AudioError{bank.Error()};
    }
    return AudioKit{std::move(map.Value()),
                    std::make_shared<const SoundBank>(std::move(bank.Value()))};
}

} // namespace tamboro::platform
