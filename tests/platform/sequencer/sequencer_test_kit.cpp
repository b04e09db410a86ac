#include "tests/platform/sequencer/sequencer_test_kit.h"

#include <cmath>
#include <stdexcept>

namespace tamboro::platform::testing {

KitMap SyntheticKitMap() {
    const AudioResult<KitMap> kit = ParseKitMap(R"({
        "version": 1, "masterGain": 1,
        "sounds": [
            {"key": 60, "name": "kick", "gmNote": 36},
            {"key": 61, "name": "snare", "gmNote": 38},
            {"key": 62, "name": "hat even", "gmNote": 42, "choke": "hat"},
            {"key": 63, "name": "hat odd", "gmNote": 42, "choke": "hat"},
            {"key": 70, "name": "click", "gmNote": 77}
        ],
        "sequencers": [
            {"name": "drums", "length": 16, "stepsPerBeat": 4},
            {"name": "quarter", "length": 4, "stepsPerBeat": 1, "notes": [
                {"key": 70, "step": 0}, {"key": 70, "step": 1},
                {"key": 70, "step": 2}, {"key": 70, "step": 3}]}
        ]})",
                                                "synthetic kit");
    if (!kit) {
        throw std::runtime_error(kit.Error());
    }
    return kit.Value();
}

std::shared_ptr<const SoundBank> SyntheticBank(int sampleRate, int strokeFrames, float level) {
    auto bank = std::make_shared<SoundBank>(sampleRate);
    for (const int key : {60, 61, 62, 63, 70}) {
        SoundSample stroke;
        for (int i = 0; i < strokeFrames; ++i) {
            const float value = level * (1.0f - static_cast<float>(i) / strokeFrames);
            stroke.stereo.push_back(value);
            stroke.stereo.push_back(value);
        }
        BankSound sound;
        sound.key = key;
        sound.name = "synthetic";
        sound.chokeGroup = key == 62 || key == 63 ? 0 : -1;
        sound.layers.push_back(SoundLayer{127, {stroke}});
        bank->Add(std::move(sound));
    }
    return bank;
}

AudioKit SyntheticKit(int sampleRate, int strokeFrames, float level) {
    return AudioKit{SyntheticKitMap(), SyntheticBank(sampleRate, strokeFrames, level)};
}

AudioKit ShippedKit(int sampleRate) {
    AudioResult<AudioKit> kit =
        LoadAudioKit(DefaultKitMapPath(), std::string(kDefaultSoundFontPath), sampleRate);
    if (!kit) {
        throw std::runtime_error(kit.Error());
    }
    return std::move(kit.Value());
}

std::vector<std::int64_t> OnsetsAfterSilence(const std::vector<float>& stereo, float threshold,
                                             int silentFrames) {
    std::vector<std::int64_t> onsets;
    std::int64_t quiet = silentFrames; // the start counts as silence
    for (std::size_t frame = 0; frame < stereo.size() / 2; ++frame) {
        const bool loud = std::fabs(stereo[2 * frame]) > threshold ||
                          std::fabs(stereo[2 * frame + 1]) > threshold;
        if (loud && quiet >= silentFrames) {
            onsets.push_back(static_cast<std::int64_t>(frame));
        }
        quiet = loud ? 0 : quiet + 1;
    }
    return onsets;
}

std::vector<std::int64_t> EventSamples(const std::vector<NoteEvent>& events) {
    std::vector<std::int64_t> samples;
    for (const NoteEvent& event : events) {
        samples.push_back(event.sample);
    }
    return samples;
}

} // namespace tamboro::platform::testing
