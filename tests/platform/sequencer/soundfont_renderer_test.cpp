#include "platform/log.h"
#include "platform/sequencer/audio_kit.h"
#include "platform/sequencer/soundfont_renderer.h"
#include "tests/support/temporary_folder.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace tamboro::platform {
namespace {

constexpr int kRate = 48000;

KitMap OneSoundKit(int gmNote, std::vector<int> layers = {127}) {
    KitMap kit;
    kit.source = "test kit";
    KitSound sound;
    sound.key = 60;
    sound.name = "test sound";
    sound.gmNote = gmNote;
    sound.layers = std::move(layers);
    sound.variants = {0};
    sound.seconds = 0.5;
    kit.sounds.push_back(sound);
    return kit;
}

std::string SoundFont() {
    return std::string(kDefaultSoundFontPath);
}

TEST(SoundFontRenderer, ShippedKitRendersEveryStrokeTrimmedAndNormalised) {
    const AudioResult<KitMap> kit = LoadKitMap(DefaultKitMapPath());
    ASSERT_TRUE(kit) << kit.Error();
    LogCapture log;
    const AudioResult<SoundBank> bank = RenderSoundBank(kit.Value(), SoundFont(), kRate);
    ASSERT_TRUE(bank) << bank.Error();
    EXPECT_TRUE(log.Lines().empty()) << "the synthesiser's own lines stay out of the log";
    EXPECT_EQ(bank.Value().SampleRate(), kRate);
    for (const KitSound& kitSound : kit.Value().sounds) {
        const BankSound* sound = bank.Value().Find(kitSound.key);
        ASSERT_NE(sound, nullptr) << kitSound.name;
        ASSERT_EQ(sound->layers.size(), kitSound.layers.size());
        float loudest = 0.0f;
        float previousLayerPeak = 0.0f;
        for (const SoundLayer& layer : sound->layers) {
            ASSERT_EQ(layer.variants.size(), kitSound.variants.size());
            float layerPeak = 0.0f;
            for (const SoundSample& stroke : layer.variants) {
                ASSERT_GT(stroke.Frames(), kRate / 100) << kitSound.name;
                float peak = 0.0f;
                for (const float sample : stroke.stereo) {
                    peak = std::max(peak, std::fabs(sample));
                }
                const float attack =
                    std::max(std::fabs(stroke.stereo[0]), std::fabs(stroke.stereo[1]));
                EXPECT_GE(attack, peak * 0.001f) << kitSound.name << ": attack at frame 0";
                EXPECT_EQ(stroke.stereo[stroke.stereo.size() - 1], 0.0f) << "faded to zero";
                EXPECT_EQ(stroke.stereo[stroke.stereo.size() - 2], 0.0f) << "faded to zero";
                layerPeak = std::max(layerPeak, peak);
            }
            EXPECT_GT(layerPeak, previousLayerPeak) << kitSound.name << ": louder layers";
            previousLayerPeak = layerPeak;
            loudest = std::max(loudest, layerPeak);
        }
        EXPECT_FLOAT_EQ(loudest, 1.0f) << kitSound.name;
    }
    const BankSound* evenHat = bank.Value().Find(62);
    const BankSound* oddHat = bank.Value().Find(63);
    ASSERT_TRUE(evenHat && oddHat);
    EXPECT_GE(evenHat->chokeGroup, 0);
    EXPECT_EQ(evenHat->chokeGroup, oddHat->chokeGroup);
    EXPECT_NE(evenHat->layers.back().variants[0].stereo, oddHat->layers.back().variants[0].stereo)
        << "alternate hi-hat strokes differ";
    EXPECT_EQ(bank.Value().Find(60)->chokeGroup, -1);
}

TEST(SoundFontRenderer, MissingSoundFontIsAClearError) {
    const AudioResult<SoundBank> bank =
        RenderSoundBank(OneSoundKit(36), "/nonexistent/drums.sf2", kRate);
    ASSERT_FALSE(bank);
    EXPECT_EQ(bank.Error(), "/nonexistent/drums.sf2: expected a readable SoundFont 2 file (No "
                            "such file or directory)");
}

TEST(SoundFontRenderer, FileThatIsNoSoundFontIsAClearError) {
    const std::string path = ::testing::TempDir() + "/tamboro_not_a_soundfont.sf2";
    std::ofstream(path) << "RIFF but not really a SoundFont";
    LogCapture log;
    const AudioResult<SoundBank> bank = RenderSoundBank(OneSoundKit(36), path, kRate);
    std::filesystem::remove(path);
    ASSERT_FALSE(bank);
    EXPECT_EQ(bank.Error(),
              path + ": expected a SoundFont 2 file (RIFF \"sfbk\" header), found none");
}

TEST(SoundFontRenderer, DamagedSoundFontIsAClearError) {
    // A valid header over garbage: the synthesiser's own loader refuses it.
    const std::string path = ::testing::TempDir() + "/tamboro_damaged.sf2";
    std::ofstream(path, std::ios::binary)
        << std::string("RIFF\x10\0\0\0sfbkLIST", 16) << std::string(64, '\x7f');
    LogCapture log;
    const AudioResult<SoundBank> bank = RenderSoundBank(OneSoundKit(36), path, kRate);
    std::filesystem::remove(path);
    ASSERT_FALSE(bank);
    EXPECT_EQ(bank.Error().rfind(path + ": expected a SoundFont 2 file (", 0), 0U) << bank.Error();
    EXPECT_TRUE(log.Lines().empty());
}

TEST(SoundFontRenderer, FolderIsAClearError) {
    const AudioResult<SoundBank> bank =
        RenderSoundBank(OneSoundKit(36), ::testing::TempDir(), kRate);
    ASSERT_FALSE(bank);
    EXPECT_NE(bank.Error().find("(it is a folder, not a file)"), std::string::npos) << bank.Error();
}

TEST(SoundFontRenderer, DevicesAndPipesAreRefusedWithoutReadingThem) {
    const test_support::TemporaryFolder folder;
    const std::string pipe = (folder.Path() / "drums.sf2").string();
    ::mkfifo(pipe.c_str(), 0600); // no writer: opening it for the synthesiser would block
    for (const std::string& path : {std::string("/dev/zero"), pipe}) {
        const AudioResult<SoundBank> bank = RenderSoundBank(OneSoundKit(36), path, kRate);
        ASSERT_FALSE(bank);
        EXPECT_EQ(bank.Error(),
                  path + ": expected a readable SoundFont 2 file (it is not a regular file)");
    }
}

// The command line offers exactly the rates the synthesiser renders at.
TEST(SoundFontRenderer, RendersAtEachEndOfTheSampleRateRangeAndNoFurther) {
    for (const int rate : {MIN_SAMPLE_RATE, MAX_SAMPLE_RATE}) {
        const AudioResult<SoundBank> bank = RenderSoundBank(OneSoundKit(36), SoundFont(), rate);
        EXPECT_TRUE(bank) << rate << ": " << bank.Error();
    }
    for (const int rate : {MIN_SAMPLE_RATE - 1, MAX_SAMPLE_RATE + 1}) {
        EXPECT_FALSE(RenderSoundBank(OneSoundKit(36), SoundFont(), rate)) << rate;
    }
}

TEST(SoundFontRenderer, DrumNoteWithoutSoundIsAClearError) {
    // The default SoundFont's drum kit has nothing above note 87.
    const AudioResult<SoundBank> bank = RenderSoundBank(OneSoundKit(100), SoundFont(), kRate);
    ASSERT_FALSE(bank);
    EXPECT_EQ(bank.Error(), SoundFont() +
                                ": expected a sound for General MIDI drum note 100 at velocity "
                                "127 (key 60 \"test sound\" of test kit), got silence");
}

TEST(SoundFontRenderer, SampleRateOutsideTheSynthesisersRangeIsAnError) {
    const AudioResult<SoundBank> bank = RenderSoundBank(OneSoundKit(36), SoundFont(), 400000);
    ASSERT_FALSE(bank);
    EXPECT_NE(bank.Error().find("expected a sample rate"), std::string::npos) << bank.Error();
}

TEST(SoundFontRenderer, RendersAtTheRequestedRate) {
    for (const int rate : {22050, 44100, 96000}) {
        const AudioResult<SoundBank> bank = RenderSoundBank(OneSoundKit(38), SoundFont(), rate);
        ASSERT_TRUE(bank) << bank.Error();
        EXPECT_EQ(bank.Value().SampleRate(), rate);
    }
}

} // namespace
} // namespace tamboro::platform
