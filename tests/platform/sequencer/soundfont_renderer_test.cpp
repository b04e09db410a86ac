/*
 * Tests the path from a SoundFont file to a bank of rendered strokes, at two levels.
 * FindKitSampleData is checked for the byte ranges it picks and for refusing damaged structure,
 * mostly on a tiny SoundFont built in memory. RenderSoundBank is checked for loudness, trimming,
 * spectrum, sample rates and exact error texts, on the installed acoustic and General MIDI fonts
 * and on files made unfit on purpose. Several tests also capture the log and standard error, which
 * must be in place before the render starts. The installed fonts and the shipped kit map must be
 * present for many of these tests to pass.
 */
#include "platform/log.h"
#include "platform/sequencer/audio_kit.h"
#include "platform/sequencer/loudness.h"
#include "platform/sequencer/sound_font_samples.h"
#include "platform/sequencer/soundfont_renderer.h"
#include "platform/sequencer/stroke_trim.h"
#include "tests/platform/sequencer/sequencer_test_kit.h"
#include "tests/platform/sequencer/sound_font_fixture.h"
#include "tests/support/temporary_folder.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <fmt/format.h>
#include <fstream>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tamboro::platform {
namespace {

// The usual rate for renders and measurements here. Limits derived from it are times: kRate / 100
// is 480 samples, or 10 ms.
constexpr int kRate = 48000;

using testing::BandEnergyShare;
using testing::DecaySeconds;

// The sound sits on key 60 whatever `gmNote` is, so tests look it up with Find(60). The source,
// key and name reappear in the expected error text of DrumNoteWithoutSoundIsAClearError, so
// changing them here breaks that test.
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

std::string AcousticKit() {
    return std::string(kAcousticKitSoundFontPath);
}

std::string GeneralMidi() {
    return std::string(kGeneralMidiSoundFontPath);
}

// ASSERT_ macros need a function returning void, so a failure is recorded with ADD_FAILURE and a
// bank without sounds is returned. The calling test goes on from there, which is why lookups in it
// are best checked for null before use.
SoundBank RenderShippedKit(const std::string& soundFont,
                           SampleLoading loading = SampleLoading::KitSamplesOnly) {
    const Result<KitMap> kit = LoadKitMap(DefaultKitMapPath());
    if (!kit) {
        ADD_FAILURE() << kit.Error();
        return SoundBank(kRate);
    }
    Result<SoundBank> bank = RenderSoundBank(kit.Value(), soundFont, kRate, loading);
    if (!bank) {
        ADD_FAILURE() << bank.Error();
        return SoundBank(kRate);
    }
    return std::move(bank.Value());
}

TEST(SoundFontRenderer, EveryStrokeStartsOnItsAttackEndsInSilenceAndHasTheReferenceLoudness) {
    const Result<KitMap> kit = LoadKitMap(DefaultKitMapPath());
    ASSERT_TRUE(kit) << kit.Error();
    for (const std::string& soundFont : {AcousticKit(), GeneralMidi()}) {
        SCOPED_TRACE(soundFont);
        // Must exist before the render, so that lines logged during it are captured.
        LogCapture log;
        const SoundBank bank = RenderShippedKit(soundFont);
        EXPECT_TRUE(log.Lines().empty()) << "the synthesiser's own lines stay out of the log";
        for (const KitSound& kitSound : kit.Value().sounds) {
            const BankSound* sound = bank.Find(kitSound.key);
            ASSERT_NE(sound, nullptr) << kitSound.name;
            // A click has one layer, whatever layer list its kit sound carries.
            ASSERT_EQ(sound->layers.size(), kitSound.click ? 1U : kitSound.layers.size());
            for (const SoundLayer& layer : sound->layers) {
                for (const SoundSample& stroke : layer.variants) {
                    // More than 480 samples, so a stroke trimmed down to a stub fails here.
                    ASSERT_GT(stroke.Frames(), kRate / 100) << kitSound.name;
                    const float peak = Peak(stroke.samples);
                    // The first sample must reach a thousandth of the peak, which is 60 dB below
                    // it. Silence left in front of the attack would fail this.
                    EXPECT_GE(std::fabs(stroke.samples.front()), peak * 0.001f)
                        << kitSound.name << ": attack at frame 0";
                    EXPECT_EQ(stroke.samples.back(), 0.0f) << kitSound.name << ": faded to zero";
                    // Checked for each layer and variant, so soft and hard layers alike are held
                    // to the same reference.
                    EXPECT_NEAR(StrokeLoudness(stroke.samples, kRate), kReferenceLoudness, 0.01)
                        << kitSound.name << " at velocity " << layer.velocity;
                }
            }
        }
    }
}

// Loading only the kit's samples must not change a single rendered sample.
TEST(SoundFontRenderer, LoadingOnlyTheKitsSamplesRendersTheSameStrokes) {
    for (const std::string& soundFont : {AcousticKit(), GeneralMidi()}) {
        SCOPED_TRACE(soundFont);
        // The whole-file load is the reference that the reduced load must reproduce.
        const SoundBank whole = RenderShippedKit(soundFont, SampleLoading::Whole);
        const SoundBank kitOnly = RenderShippedKit(soundFont, SampleLoading::KitSamplesOnly);
        ASSERT_EQ(whole.Sounds().size(), kitOnly.Sounds().size());
        for (const BankSound& sound : whole.Sounds()) {
            const BankSound* same = kitOnly.Find(sound.key);
            ASSERT_NE(same, nullptr);
            ASSERT_EQ(same->layers.size(), sound.layers.size());
            for (std::size_t i = 0; i < sound.layers.size(); ++i) {
                // Compares the vectors exactly, length and each float, with no tolerance. Only the
                // first variant of each layer is compared.
                EXPECT_EQ(same->layers[i].variants[0].samples, sound.layers[i].variants[0].samples)
                    << sound.name << " layer " << i;
            }
        }
    }
}

TEST(SoundFontSamples, TheKitNeedsAFewOfTheSamples) {
    const int notes[] = {36, 38, 42};
    for (const std::string& soundFont : {AcousticKit(), GeneralMidi()}) {
        const Result<KitSampleData> data = FindKitSampleData(soundFont, notes);
        ASSERT_TRUE(data) << data.Error();
        ASSERT_FALSE(data.Value().chunks.empty());
        std::int64_t chunkBytes = 0;
        for (const ByteRange& chunk : data.Value().chunks) {
            // Ranges are half-open, so the length is end minus begin with no extra one.
            chunkBytes += chunk.end - chunk.begin;
        }
        std::int64_t neededBytes = 0;
        for (const ByteRange& needed : data.Value().needed) {
            neededBytes += needed.end - needed.begin;
            // One chunk must hold the whole range. A range that straddles two chunks fails even if
            // both ends lie in sample data.
            EXPECT_TRUE(std::any_of(data.Value().chunks.begin(), data.Value().chunks.end(),
                                    [&](const ByteRange& chunk) {
                                        return chunk.begin <= needed.begin &&
                                               needed.end <= chunk.end;
                                    }))
                << soundFont << ": needed bytes lie in a sample chunk";
        }
        EXPECT_GT(neededBytes, 0) << soundFont;
        // Doubling the needed bytes keeps the comparison in whole numbers.
        EXPECT_LT(neededBytes * 2, chunkBytes) << soundFont << ": less than half of the samples";
    }
    // A note without any sample is a success with nothing needed at this level. The renderer is
    // the one that turns it into an error, as DrumNoteWithoutSoundIsAClearError shows.
    const Result<KitSampleData> none = FindKitSampleData(AcousticKit(), std::vector<int>{100});
    ASSERT_TRUE(none);
    EXPECT_TRUE(none.Value().needed.empty()) << "the acoustic kit has nothing at note 100";
}

TEST(SoundFontSamples, AFileThatIsNoSoundFontIsAClearError) {
    const int notes[] = {36};
    const Result<KitSampleData> missing = FindKitSampleData("/nonexistent.sf2", notes);
    ASSERT_FALSE(missing);
    EXPECT_EQ(missing.Error(), "/nonexistent.sf2: expected a readable SoundFont 2 file");
    // The kit map is an existing file of another format, so it gets past opening and must fail on
    // its content. The message therefore lacks the word "readable" that the missing file's error
    // has.
    const Result<KitSampleData> kitMap = FindKitSampleData(DefaultKitMapPath(), notes);
    ASSERT_FALSE(kitMap);
    EXPECT_NE(kitMap.Error().find("expected a SoundFont 2 file"), std::string::npos)
        << kitMap.Error();
}

TEST(SoundFontSamples, TheSmallSoundFontNeedsBothHalvesOfItsStereoPair) {
    const test_support::TemporaryFolder folder;
    const std::string path = (folder.Path() / "small.sf2").string();
    test_support::WriteFile(path, test_support::SmallSoundFont());
    const int notes[] = {36};
    const Result<KitSampleData> data = FindKitSampleData(path, notes);
    ASSERT_TRUE(data) << data.Error();
    // Building the font a second time is fine for finding the offset, since SmallSoundFont()
    // returns the same bytes on each call.
    const std::int64_t smpl =
        static_cast<std::int64_t>(test_support::ChunkData(test_support::SmallSoundFont(), "smpl"));
    // Both samples with their silence: one range, as they touch.
    EXPECT_EQ(data.Value().needed, (std::vector<ByteRange>{{smpl, smpl + 2 * (246 + 46)}}));
}

// Both zones play the left half: its partner comes along while the link names a sample.
TEST(SoundFontSamples, AStereoPartnerIsLoadedWhenItExistsAndNeverFollowedPastTheSamples) {
    std::string bytes = test_support::SmallSoundFont();
    // Generator record 3 is the second zone's sample number. Setting it from 1 to 0 leaves the
    // right sample reachable only through the left one's link.
    test_support::SetRecordWord(bytes, "igen", 4, 3, 2, 0);
    // Fields are overwritten in place, so this offset stays valid for the later edits too.
    const auto smpl = static_cast<std::int64_t>(test_support::ChunkData(bytes, "smpl"));
    const test_support::TemporaryFolder folder;
    const std::string path = (folder.Path() / "linked.sf2").string();
    const int notes[] = {36};
    test_support::WriteFile(path, bytes);
    const Result<KitSampleData> linked = FindKitSampleData(path, notes);
    ASSERT_TRUE(linked) << linked.Error();
    // Sample 0 links to sample 1, so the full 584 bytes are still needed although no zone names
    // sample 1.
    EXPECT_EQ(linked.Value().needed, (std::vector<ByteRange>{{smpl, smpl + 2 * (246 + 46)}}));
    // Far past the list, just past it, and its terminal record.
    for (const std::uint16_t partner : {65535, 3, 2}) {
        // Offset 42 of a sample header is the link. The list has three records, 0 to 2, with the
        // terminal one at 2, so none of these values names a real partner. Each pass overwrites
        // the same field.
        test_support::SetRecordWord(bytes, "shdr", 46, 0, 42, partner);
        test_support::WriteFile(path, bytes);
        const Result<KitSampleData> alone = FindKitSampleData(path, notes);
        ASSERT_TRUE(alone) << alone.Error();
        // Only the left sample and its silence remain: 2 * 146 = 292 bytes.
        EXPECT_EQ(alone.Value().needed, (std::vector<ByteRange>{{smpl, smpl + 2 * (100 + 46)}}))
            << "partner " << partner;
    }
}

// One field of the small SoundFont's structure, damaged.
struct DamagedField {
    // Becomes part of the test's name, so it must be unique and hold only letters, digits and
    // underscores.
    const char* name;
    const char* chunk;
    // Together with `record` and `offset` this locates the field: the chunk's data start plus
    // record * recordSize + offset. It must match the record size of `chunk`, for instance 38 for
    // "phdr" or 4 for "pgen", or another field is damaged instead.
    std::size_t recordSize;
    std::size_t record;
    std::size_t offset;
    // Written as a 16-bit little-endian word over the original one, so the file's size and its
    // chunk sizes do not change.
    std::uint16_t value;
    const char* error; // what the reader expected
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// DamagedField. Without it, a failure would print the struct's raw bytes.
void PrintTo(const DamagedField& field, std::ostream* out) {
    *out << field.name;
}

class DamagedSoundFontTest : public ::testing::TestWithParam<DamagedField> {};

// Every index the file holds is checked before it is followed: no read past a record list.
// The synthesiser then reads the file itself and says what it makes of it.
TEST_P(DamagedSoundFontTest, IsAClearErrorNamingTheFile) {
    const DamagedField field = GetParam();
    std::string bytes = test_support::SmallSoundFont();
    // Exactly one field differs from the font that TheSmallSoundFontNeedsBothHalvesOfItsStereoPair
    // accepts, so the error can only come from that field.
    test_support::SetRecordWord(bytes, field.chunk, field.recordSize, field.record, field.offset,
                                field.value);
    const test_support::TemporaryFolder folder;
    const std::string path = (folder.Path() / "damaged.sf2").string();
    test_support::WriteFile(path, bytes);
    const int notes[] = {36};
    const Result<KitSampleData> data = FindKitSampleData(path, notes);
    ASSERT_FALSE(data);
    EXPECT_EQ(data.Error(), path + ": " + field.error);
}

// The values are chosen against the small font's record counts. For "PresetBagsDescending", preset
// 0 starts at zone 2 while the terminal preset says 1. For "InstrumentGeneratorsDescending", zone
// 1 starts at generator 5 while the next says 4. The last two name index 1 of the instruments and
// index 2 of the samples, which are the terminal records and so not usable entries. A change to
// SmallSoundFont() means working these numbers out again.
INSTANTIATE_TEST_SUITE_P(
    Faults, DamagedSoundFontTest,
    ::testing::Values(
        DamagedField{"PresetBagsPastTheirChunk", "phdr", 38, 1, 24, 500,
                     "expected zone records inside their chunk, in ascending order"},
        DamagedField{"PresetBagsDescending", "phdr", 38, 0, 24, 2,
                     "expected zone records inside their chunk, in ascending order"},
        DamagedField{"PresetGeneratorsPastTheirChunk", "pbag", 4, 1, 0, 500,
                     "expected generator records inside their chunk, in ascending order"},
        DamagedField{"InstrumentGeneratorsDescending", "ibag", 4, 1, 0, 5,
                     "expected generator records inside their chunk, in ascending order"},
        DamagedField{"InstrumentBagsPastTheirChunk", "inst", 22, 1, 20, 9,
                     "expected zone records inside their chunk, in ascending order"},
        DamagedField{"PresetZoneNamesNoInstrument", "pgen", 4, 1, 2, 1,
                     "expected preset zones to name existing instruments"},
        DamagedField{"InstrumentZoneNamesNoSample", "igen", 4, 3, 2, 2,
                     "expected instrument zones to name existing samples"}),
    [](const ::testing::TestParamInfo<DamagedField>& tested) {
        return std::string(tested.param.name);
    });

// The shipped kit with its first kick sample marked as the left half of a pair whose partner
// does not exist: the kit still loads (the synthesiser reads the whole file itself).
TEST(SoundFontRenderer, ABadStereoLinkInTheKitIsNoCrash) {
    const test_support::TemporaryFolder folder;
    const std::string path = (folder.Path() / "bad-link.sf2").string();
    std::string bytes = test_support::ReadFile(AcousticKit());
    // Stops here if the font could not be read, before the edits below look for a chunk in it.
    ASSERT_FALSE(bytes.empty());
    test_support::SetRecordWord(bytes, "shdr", 46, 0, 42, 65535); // partner
    test_support::SetRecordWord(bytes, "shdr", 46, 0, 44, 4);     // left sample
    test_support::WriteFile(path, bytes);
    LogCapture log;
    const Result<SoundBank> bank = RenderSoundBank(OneSoundKit(36), path, kRate);
    ASSERT_TRUE(bank) << bank.Error();
    const Result<SoundBank> intact = RenderSoundBank(OneSoundKit(36), AcousticKit(), kRate);
    ASSERT_TRUE(intact) << intact.Error();
    // The comparison is exact, so the damaged link must not alter even one sample of the kick.
    EXPECT_EQ(bank.Value().Find(60)->layers[0].variants[0].samples,
              intact.Value().Find(60)->layers[0].variants[0].samples)
        << "the kick sounds as in the intact kit";
}

// What the process writes to its standard error while this lives (the libraries behind the
// synthesiser write there directly).
class StandardErrorCapture {
public:
    // Redirects the file descriptor and not just the C stream, so output that bypasses stdio is
    // caught as well. Flushing first sends text already buffered to its old destination.
    StandardErrorCapture() : path_(folder_.Path() / "stderr") {
        std::fflush(stderr);
        // Keeps a second descriptor for the original standard error, which Restore() puts back.
        saved_ = ::dup(STDERR_FILENO);
        const int file = ::open(path_.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        ::dup2(file, STDERR_FILENO);
        ::close(file);
    }
    // Puts standard error back even when a failed ASSERT_ leaves the test before Text() is called.
    ~StandardErrorCapture() { Restore(); }
    // A copy would hold the same saved descriptor, and both objects would restore and close it.
    StandardErrorCapture(const StandardErrorCapture&) = delete;
    StandardErrorCapture& operator=(const StandardErrorCapture&) = delete;

    // Ends the capture: what is written after this call goes to the original standard error.
    // Restoring first also flushes the stream, so the file is complete when it is read.
    std::string Text() {
        Restore();
        return test_support::ReadFile(path_);
    }

private:
    // May run twice, from Text() and then from the destructor. The -1 in `saved_` makes the second
    // call do nothing.
    void Restore() {
        if (saved_ >= 0) {
            // Has to come before the descriptor is switched back, or buffered text would land in
            // the original standard error.
            std::fflush(stderr);
            ::dup2(saved_, STDERR_FILENO);
            ::close(saved_);
            saved_ = -1;
        }
    }
    // Declared before `path_`, whose initialiser uses it, since members are initialised in
    // declaration order.
    test_support::TemporaryFolder folder_;
    std::filesystem::path path_;
    int saved_ = -1;
};

// A SoundFont cut short (or with bytes past its end) is our one line naming it, before the
// synthesiser's loaders get to print anything.
TEST(SoundFontRenderer, ASoundFontOfTheWrongSizeIsOneLineOfOurs) {
    const std::string whole = test_support::ReadFile(GeneralMidi());
    // Makes sure the font is far larger than the shortest cut of 100 bytes, so each size below
    // really shortens the file.
    ASSERT_GT(whole.size(), 100000U);
    const test_support::TemporaryFolder folder;
    const std::string path = (folder.Path() / "cut.sf2").string();
    // The cuts leave the header intact, so it still states the full size. They range from almost
    // nothing to a single missing byte.
    for (const std::size_t size : {std::size_t{100}, whole.size() / 2, whole.size() - 1}) {
        test_support::WriteFile(path, whole.substr(0, size));
        // Created anew for each size, because Text() ends a capture.
        StandardErrorCapture standardError;
        LogCapture log;
        const Result<SoundBank> bank = RenderSoundBank(OneSoundKit(36), path, kRate);
        ASSERT_FALSE(bank);
        EXPECT_EQ(bank.Error(), fmt::format("{}: expected a SoundFont 2 file of {} bytes, as its "
                                            "header says, found {} (the file is cut short)",
                                            path, whole.size(), size));
        EXPECT_EQ(standardError.Text(), "") << size << " bytes";
        EXPECT_TRUE(log.Lines().empty());
    }
    // Adds 5 bytes, hence the `+ 5` below. The message for a file that is too long has no remark
    // about being cut short.
    test_support::WriteFile(path, whole + "extra");
    const Result<SoundBank> longer = RenderSoundBank(OneSoundKit(36), path, kRate);
    ASSERT_FALSE(longer);
    EXPECT_EQ(longer.Error(),
              fmt::format("{}: expected a SoundFont 2 file of {} bytes, as its header says, "
                          "found {}",
                          path, whole.size(), whole.size() + 5));
}

// The synthesiser reads the kit's samples under a name of our own; its refusal names the file.
TEST(SoundFontRenderer, TheSynthesisersRefusalNamesTheFile) {
    std::string bytes = test_support::SmallSoundFont();
    // The replacement has the same length, so sizes and offsets stay right and the file gets as
    // far as the synthesiser.
    bytes.replace(bytes.find("INFO"), 4, "JUNK"); // the synthesiser wants its INFO list first
    const test_support::TemporaryFolder folder;
    const std::string path = (folder.Path() / "no-info.sf2").string();
    test_support::WriteFile(path, bytes);
    const Result<SoundBank> bank = RenderSoundBank(OneSoundKit(36), path, kRate);
    ASSERT_FALSE(bank);
    // The path is expected twice: once as our prefix and once inside the synthesiser's own
    // message, where its internal name must not show.
    EXPECT_EQ(bank.Error(),
              path + ": expected a SoundFont 2 file (Failed to load SoundFont \"" + path + "\")");
}

TEST(SoundFontRenderer, AcousticKitLayersAreDistinctRecordings) {
    const SoundBank bank = RenderShippedKit(AcousticKit());
    for (const int key : {60, 61, 62}) {
        const BankSound* sound = bank.Find(key);
        ASSERT_NE(sound, nullptr);
        ASSERT_GE(sound->layers.size(), 3U) << sound->name;
        // Starts at 1 because each layer is compared with the one before it. Layers that differed
        // only in gain would be equal after loudness matching, apart from rounding.
        for (std::size_t i = 1; i < sound->layers.size(); ++i) {
            EXPECT_NE(sound->layers[i].variants[0].samples,
                      sound->layers[i - 1].variants[0].samples)
                << sound->name << ": each layer is its own stroke";
        }
    }
    const BankSound* evenHat = bank.Find(62);
    const BankSound* oddHat = bank.Find(63);
    // Both pointers are followed below, so a missing key must end the test here.
    ASSERT_TRUE(evenHat && oddHat);
    EXPECT_GE(evenHat->chokeGroup, 0);
    // Keys 62 and 63 are two sounds, so only an equal group number links them; -1, as on the kick,
    // means no group.
    EXPECT_EQ(evenHat->chokeGroup, oddHat->chokeGroup) << "a new hi-hat stroke damps the last";
    EXPECT_EQ(bank.Find(60)->chokeGroup, -1);
}

// The loudest layer of each drum, measured: the kick is low and long, the snare sits in the
// middle of the spectrum with a shorter ring, the closed hi-hat is bright and short.
TEST(SoundFontRenderer, AcousticKickSnareAndHiHatAreDistinctInDecayAndSpectrum) {
    const SoundBank bank = RenderShippedKit(AcousticKit());
    // The explicit return type avoids copying the samples. The references point into `bank`, which
    // must outlive them.
    const auto loudest = [&bank](int key) -> const std::vector<float>& {
        return bank.Find(key)->layers.back().variants[0].samples;
    };
    const std::vector<float>& kick = loudest(60);
    const std::vector<float>& snare = loudest(61);
    const std::vector<float>& hat = loudest(62);

    // The last argument picks the filter: true measures the share below the cutoff, false the
    // share above it.
    EXPECT_GT(BandEnergyShare(kick, kRate, 150.0, true), 0.8) << "kick: mostly below 150 Hz";
    // The General MIDI kit's snare has 0.47 of its energy through the 150 Hz low-pass.
    EXPECT_LT(BandEnergyShare(snare, kRate, 150.0, true), 0.35) << "snare: above the kick";
    EXPECT_LT(BandEnergyShare(snare, kRate, 2000.0, false), 0.5) << "snare: mostly below 2 kHz";
    EXPECT_GT(BandEnergyShare(hat, kRate, 2000.0, false), 0.8) << "hi-hat: mostly above 2 kHz";

    // A drop of 60 dB is a thousandth of the loudest 5 ms window's RMS level.
    const double kickDecay = DecaySeconds(kick, kRate, 60.0);
    const double snareDecay = DecaySeconds(snare, kRate, 60.0);
    const double hatDecay = DecaySeconds(hat, kRate, 60.0);
    EXPECT_GT(kickDecay, 1.0) << "a recorded kick rings on";
    EXPECT_GT(snareDecay, 0.4);
    EXPECT_GT(hatDecay, 0.2);
    // The order is checked apart from the minimum lengths above, which alone would let a hi-hat
    // outlast the snare.
    EXPECT_GT(kickDecay, snareDecay);
    EXPECT_GT(snareDecay, hatDecay);
}

// The font path names a file that does not exist, so the render can only succeed if a kit made of
// clicks does without one.
TEST(SoundFontRenderer, ClicksAreSynthesisedWithoutTheSoundFont) {
    const Result<KitMap> kit = ParseKitMap(
        R"({"version": 1, "sounds": [{"key": 70, "click": {"frequency": 2000, "decay": 0.005}}],
            "sequencers": []})",
        "click kit");
    ASSERT_TRUE(kit) << kit.Error();
    const Result<SoundBank> bank = RenderSoundBank(kit.Value(), "/nonexistent.sf2", kRate);
    ASSERT_TRUE(bank) << bank.Error();
    const std::vector<float>& click = bank.Value().Find(70)->layers[0].variants[0].samples;
    // Exact equality works because the peak is the magnitude of one of the samples, here the
    // first.
    EXPECT_EQ(Peak(click), std::fabs(click[0])) << "opens on its loudest sample";
    // Fewer than 4800 samples, which is a tenth of a second.
    EXPECT_LT(click.size(), static_cast<std::size_t>(kRate / 10)) << "short";
    // The click's 2000 Hz lies an octave above this cutoff, so nearly all its energy should pass
    // the high-pass.
    EXPECT_GT(BandEnergyShare(click, kRate, 1000.0, false), 0.9) << "bright";
    EXPECT_NEAR(StrokeLoudness(click, kRate), kReferenceLoudness, 0.01);
}

TEST(SoundFontRenderer, DefaultIsTheAcousticKitAndFallsBackToGeneralMidi) {
    // Depends on the machine: it holds only where the acoustic kit is installed.
    EXPECT_EQ(DefaultSoundFontPath(), AcousticKit()) << "avldrums.lv2-soundfont is installed";
    EXPECT_EQ(FirstInstalled({"/nonexistent/kit.sf2", GeneralMidi()}), GeneralMidi());
    EXPECT_EQ(FirstInstalled({"/nonexistent/a.sf2", "/nonexistent/b.sf2"}), "/nonexistent/b.sf2")
        << "names the last choice when none is installed";
    // The temporary folder exists, so a check for mere existence would wrongly choose it over the
    // font behind it.
    EXPECT_EQ(FirstInstalled({::testing::TempDir(), GeneralMidi()}), GeneralMidi())
        << "a folder is no SoundFont";
}

TEST(SoundFontRenderer, MissingSoundFontIsAClearError) {
    const Result<SoundBank> bank =
        RenderSoundBank(OneSoundKit(36), "/nonexistent/drums.sf2", kRate);
    ASSERT_FALSE(bank);
    // The system's reason in brackets tells a missing file from one of the wrong format.
    EXPECT_EQ(bank.Error(), "/nonexistent/drums.sf2: expected a readable SoundFont 2 file (No "
                            "such file or directory)");
}

TEST(SoundFontRenderer, FileThatIsNoSoundFontIsAClearError) {
    const std::string path = ::testing::TempDir() + "/tamboro_not_a_soundfont.sf2";
    // The unnamed stream closes at the end of this statement, so the text is on disk before the
    // render opens it. It starts with "RIFF" but has " not" where "sfbk" belongs, so checking the
    // first four bytes alone would not be enough.
    std::ofstream(path) << "RIFF but not really a SoundFont";
    LogCapture log;
    const Result<SoundBank> bank = RenderSoundBank(OneSoundKit(36), path, kRate);
    // Removed before the assertions, because a failing ASSERT_ returns at once and would leave the
    // file behind.
    std::filesystem::remove(path);
    ASSERT_FALSE(bank);
    EXPECT_EQ(bank.Error(),
              path + ": expected a SoundFont 2 file (RIFF \"sfbk\" header), found none");
}

TEST(SoundFontRenderer, DamagedSoundFontIsAClearError) {
    // A valid header of the right size over garbage: refused before the synthesiser's
    // loaders see it, so none of them prints anything.
    const test_support::TemporaryFolder folder;
    const std::string path = (folder.Path() / "damaged.sf2").string();
    // The explicit length of 16 is needed because the literal contains zero bytes. The size field
    // is 0x48, or 72, and with the 8 bytes before the form type that gives 80, exactly 16 + 64.
    // The file thus passes the size check, and it is the list's own size, read from the filler,
    // that reaches past the end.
    std::ofstream(path, std::ios::binary)
        << std::string("RIFF\x48\0\0\0sfbkLIST", 16) << std::string(64, '\x7f');
    StandardErrorCapture standardError;
    LogCapture log;
    const Result<SoundBank> bank = RenderSoundBank(OneSoundKit(36), path, kRate);
    ASSERT_FALSE(bank);
    EXPECT_EQ(bank.Error(), path + ": expected chunk \"LIST\" inside its list");
    EXPECT_EQ(standardError.Text(), "");
    EXPECT_TRUE(log.Lines().empty());
}

TEST(SoundFontRenderer, FolderIsAClearError) {
    const Result<SoundBank> bank = RenderSoundBank(OneSoundKit(36), ::testing::TempDir(), kRate);
    ASSERT_FALSE(bank);
    // Looks only for the reason, as the rest of the message is not the point here.
    EXPECT_NE(bank.Error().find("(it is a folder, not a file)"), std::string::npos) << bank.Error();
}

TEST(SoundFontRenderer, DevicesAndPipesAreRefusedWithoutReadingThem) {
    const test_support::TemporaryFolder folder;
    const std::string pipe = (folder.Path() / "drums.sf2").string();
    ::mkfifo(pipe.c_str(), 0600); // no writer: opening it for the synthesiser would block
    // Reading /dev/zero would not come to an end, and the pipe would block on opening. The file's
    // type therefore has to be checked first; if that check were lost, this test would hang and
    // not just fail.
    for (const std::string& path : {std::string("/dev/zero"), pipe}) {
        const Result<SoundBank> bank = RenderSoundBank(OneSoundKit(36), path, kRate);
        ASSERT_FALSE(bank);
        EXPECT_EQ(bank.Error(),
                  path + ": expected a readable SoundFont 2 file (it is not a regular file)");
    }
}

// The command line offers exactly the rates the synthesiser renders at.
TEST(SoundFontRenderer, RendersAtEachEndOfTheSampleRateRangeAndNoFurther) {
    // Both limits are inclusive, so each must render, and one hertz beyond either must be refused.
    for (const int rate : {MIN_SAMPLE_RATE, MAX_SAMPLE_RATE}) {
        const Result<SoundBank> bank = RenderSoundBank(OneSoundKit(36), AcousticKit(), rate);
        EXPECT_TRUE(bank) << rate << ": " << bank.Error();
    }
    for (const int rate : {MIN_SAMPLE_RATE - 1, MAX_SAMPLE_RATE + 1}) {
        EXPECT_FALSE(RenderSoundBank(OneSoundKit(36), AcousticKit(), rate)) << rate;
    }
}

TEST(SoundFontRenderer, DrumNoteWithoutSoundIsAClearError) {
    // Neither kit has a sound at note 100: the acoustic one stops at 61, the General MIDI
    // one at 87.
    for (const std::string& soundFont : {AcousticKit(), GeneralMidi()}) {
        const Result<SoundBank> bank = RenderSoundBank(OneSoundKit(100), soundFont, kRate);
        ASSERT_FALSE(bank);
        // The key, name, kit and velocity in this text come from OneSoundKit(), and 100 is the
        // note passed to it.
        EXPECT_EQ(bank.Error(),
                  soundFont + ": expected a sound for General MIDI drum note 100 at "
                              "velocity 127 (key 60 \"test sound\" of test kit), got silence");
    }
}

TEST(SoundFontRenderer, SampleRateOutsideTheSynthesisersRangeIsAnError) {
    const Result<SoundBank> bank = RenderSoundBank(OneSoundKit(36), AcousticKit(), 400000);
    ASSERT_FALSE(bank);
    // Checks only the start of the reason, so the wording of the allowed range is free to change.
    EXPECT_NE(bank.Error().find("expected a sample rate"), std::string::npos) << bank.Error();
}

TEST(SoundFontRenderer, RendersAtTheRequestedRate) {
    // None of these is kRate, so a bank that ignored the requested rate and used the usual one
    // would be noticed.
    for (const int rate : {22050, 44100, 96000}) {
        const Result<SoundBank> bank = RenderSoundBank(OneSoundKit(38), AcousticKit(), rate);
        ASSERT_TRUE(bank) << bank.Error();
        EXPECT_EQ(bank.Value().SampleRate(), rate);
    }
}

} // namespace
} // namespace tamboro::platform
