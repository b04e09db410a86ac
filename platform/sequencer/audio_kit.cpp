/*
 * Loads a kit map and renders its sounds into a shareable bank, stopping at the first failure and
 * passing on its error line.
 */
#include "platform/sequencer/audio_kit.h"

namespace tamboro::platform {

Result<AudioKit> LoadAudioKit(const std::string& kitMapPath, const std::string& soundFontPath,
                              int sampleRate) {
    Result<KitMap> map = LoadKitMap(kitMapPath);
    if (!map) {
        return Error{map.Error()};
    }
    Result<SoundBank> bank = RenderSoundBank(map.Value(), soundFontPath, sampleRate);
    if (!bank) {
        return Error{bank.Error()};
    }
    // The map is moved out only after rendering has read it.
    return AudioKit{std::move(map.Value()),
                    std::make_shared<const SoundBank>(std::move(bank.Value()))};
}

} // namespace tamboro::platform
