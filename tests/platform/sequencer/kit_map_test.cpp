/*
 * Checks that kit map JSON becomes sounds and sequencers, with defaults filled in, or else a
 * single error line. LoadKitMap reads a file, while ParseKitMap takes the text and the name to put
 * in errors; both return a Result, so each test asserts success or failure before it touches the
 * value or the error. A table of bad documents drives one parameterised test, and the helpers
 * beside it derive the printed form and the test name of a case from its expected message. The
 * last tests cover errors met through the file system.
 */
#include "platform/sequencer/kit_map.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <ostream>
#include <string>
#include <string_view>

namespace tamboro::platform {
namespace {

TEST(KitMap, ShippedKitMapHoldsTheDrumKeysAndFourOneBarSequencers) {
    const Result<KitMap> kit = LoadKitMap(DefaultKitMapPath());
    // This has to be an ASSERT, since the checks below call Value(), which throws on a failed
    // Result.
    ASSERT_TRUE(kit) << kit.Error();
    for (const int key : {60, 61, 62, 63, 64, 65, 66, 67, 68, 69, 72, 73, 74}) {
        EXPECT_NE(kit.Value().FindSound(key), nullptr) << key;
    }
    // The open hi-hat rings until a closed or foot stroke chokes it; the cymbals ring out.
    for (const int key : {62, 63, 64, 65}) {
        ASSERT_NE(kit.Value().FindSound(key), nullptr) << key;
        EXPECT_EQ(kit.Value().FindSound(key)->chokeGroup, "hi-hat") << key;
    }
    for (const int key : {67, 68, 69}) {
        ASSERT_NE(kit.Value().FindSound(key), nullptr) << key;
        EXPECT_EQ(kit.Value().FindSound(key)->chokeGroup, "") << key;
        EXPECT_GE(kit.Value().FindSound(key)->seconds, 3.0) << key;
    }
    struct Expected {
        const char* name;
        int length;
        int stepsPerBeat;
        std::size_t clicks;
    };
    // The numbers are the length in steps, the steps per beat and the count of notes: "eighth" has
    // 8 / 2 = 4 beats and one note on each of its 8 steps, while "drums" must come without notes.
    for (const Expected& e : {Expected{"drums", 16, 4, 0}, Expected{"quarter", 4, 1, 4},
                              Expected{"eighth", 8, 2, 8}, Expected{"sixteenth", 16, 4, 16}}) {
        const KitSequencer* sequencer = kit.Value().FindSequencer(e.name);
        ASSERT_NE(sequencer, nullptr) << e.name;
        EXPECT_EQ(sequencer->length, e.length) << e.name;
        EXPECT_EQ(sequencer->stepsPerBeat, e.stepsPerBeat) << e.name;
        EXPECT_EQ(sequencer->length / sequencer->stepsPerBeat, 4) << "one 4/4 bar";
        ASSERT_EQ(sequencer->notes.size(), e.clicks) << e.name;
        for (std::size_t i = 0; i < e.clicks; ++i) {
            EXPECT_EQ(sequencer->notes[i].startStep, static_cast<float>(i)) << e.name;
        }
        // The "drums" pattern has no notes to compare. The others have at least four, and the
        // ASSERT on the size has already stopped the test if they do not, so index 1 is in range.
        if (e.clicks > 0) {
            EXPECT_NE(sequencer->notes[0].key, sequencer->notes[1].key) << "accent on beat 1";
        }
    }
}

TEST(KitMap, DefaultsFillOptionalMembers) {
    const Result<KitMap> kit = ParseKitMap(
        R"({"version": 1, "sounds": [{"key": 5, "gmNote": 36}],
            "sequencers": [{"name": "s", "length": 4, "stepsPerBeat": 1,
                            "notes": [{"key": 5, "step": 2}]}]})",
        "mini.json");
    ASSERT_TRUE(kit) << kit.Error();
    const KitSound& sound = kit.Value().sounds[0];
    EXPECT_EQ(sound.name, "key 5");
    EXPECT_EQ(sound.layers, std::vector<int>{127});
    EXPECT_EQ(sound.variants, std::vector<int>{0});
    EXPECT_TRUE(sound.chokeGroup.empty());
    EXPECT_EQ(sound.gmNote, 36);
    EXPECT_FALSE(sound.click);
    EXPECT_EQ(sound.pan, 0.0f) << "centred";
    EXPECT_EQ(sound.velocityExponent, 2.0f) << "the square law";
    const SequencerNote& note = kit.Value().sequencers[0].notes[0];
    // A note without an end lasts one step: 2 + 1 = 3.
    EXPECT_EQ(note.endStep, 3.0f);
    EXPECT_EQ(note.velocity, 1.0f);
    EXPECT_EQ(kit.Value().masterGain, 1.0f);
}

TEST(KitMap, ClicksAndMixMembersAreRead) {
    const Result<KitMap> kit = ParseKitMap(
        R"({"version": 1, "sounds": [{"key": 70, "click": {"frequency": 1600, "decay": 0.008},
            "pan": 0.25, "velocityExponent": 1.5}], "sequencers": []})",
        "mini.json");
    ASSERT_TRUE(kit) << kit.Error();
    const KitSound& sound = kit.Value().sounds[0];
    ASSERT_TRUE(sound.click);
    EXPECT_EQ(sound.click->frequency, 1600.0);
    // 0.008 has no exact binary form, but the JSON text and this literal round to the same double,
    // so exact equality is a fair test.
    EXPECT_EQ(sound.click->decay, 0.008);
    // -1 stands for no gmNote, which is accepted here because the sound has a click.
    EXPECT_EQ(sound.gmNote, -1);
    EXPECT_EQ(sound.pan, 0.25f);
    EXPECT_EQ(sound.velocityExponent, 1.5f);
}

struct BadKitMap {
    const char* json;
    // The complete error line, compared character for character. The part between its first two ":
    // " also goes into the test's name, so rewording a place renames the test.
    const char* message;
};

// The place the error names ("sounds[0].gain").
std::string_view PlaceOf(const BadKitMap& tested) {
    std::string_view place = tested.message;
    // Drops the file name: in "kit.json: sounds[0].gain: expected" the first ": " is at 8, so 10
    // characters go. With no separator npos + 2 wraps round to 1, and the clamp keeps even that
    // within an empty text.
    place.remove_prefix(std::min(place.find(": ") + 2, place.size()));
    // If no second ": " follows, find returns npos and substr keeps the rest. The view points into
    // the text behind message, not into a local copy, so it outlives this call.
    return place.substr(0, place.find(": "));
}

// GoogleTest finds this by argument-dependent lookup. Without it a case would be printed as the
// raw bytes of the struct, which are just two pointers.
void PrintTo(const BadKitMap& tested, std::ostream* out) {
    *out << PlaceOf(tested);
}

// "3_sounds_0_gain": numbered, since two cases may fault at one place.
std::string CaseName(const ::testing::TestParamInfo<BadKitMap>& tested) {
    // GoogleTest wants unique names made of letters, digits and underscores, so each run of other
    // characters becomes one underscore: "sounds[0].layers[1]" as case 13 gives
    // "13_sounds_0_layers_1", with the trailing underscore cut off at the end.
    std::string name = std::to_string(tested.index) + "_";
    for (const char c : PlaceOf(tested.param)) {
        // The cast matters because isalnum is undefined for a negative char.
        const bool plain = std::isalnum(static_cast<unsigned char>(c)) != 0;
        if (plain || !name.ends_with('_')) {
            name += plain ? c : '_';
        }
    }
    return name.ends_with('_') ? name.substr(0, name.size() - 1) : name;
}

class KitMapErrors : public ::testing::TestWithParam<BadKitMap> {};

TEST_P(KitMapErrors, NameTheFileThePlaceAndWhatWasExpected) {
    const Result<KitMap> kit = ParseKitMap(GetParam().json, "kit.json");
    ASSERT_FALSE(kit);
    EXPECT_EQ(kit.Error(), GetParam().message);
}

constexpr const char* kSound = R"({"key": 60, "gmNote": 36})";

// The order of the table gives the numbers in the test names, so a case added in the middle
// renumbers the later ones. The two version cases also hold an empty sounds list, which the case
// after them shows to be an error itself, so they fix that the version is reported first. The step
// case shows that the upper bound is excluded: with length 4, step 4 is refused.
INSTANTIATE_TEST_SUITE_P(
    Table, KitMapErrors,
    ::testing::Values(
        BadKitMap{"{\"version\": 1,\n  \"sounds\": [}",
                  "kit.json: line 2, column 14: expected valid JSON (syntax error while parsing "
                  "value - unexpected '}'; expected '[', '{', or a literal)"},
        BadKitMap{"[]", "kit.json: top level: expected an object, got []"},
        BadKitMap{R"({"sounds": [], "sequencers": []})",
                  "kit.json: version: expected an integer 1..1, got nothing (member missing)"},
        BadKitMap{R"({"version": 2, "sounds": [], "sequencers": []})",
                  "kit.json: version: expected an integer 1..1, got 2"},
        BadKitMap{R"({"version": 1, "sounds": [], "sequencers": []})",
                  "kit.json: sounds: expected at least one sound, got []"},
        BadKitMap{R"({"version": 1, "sounds": [{"key": 60, "gmNote": "kick"}], "sequencers": []})",
                  "kit.json: sounds[0].gmNote: expected an integer 0..127, got \"kick\""},
        BadKitMap{
            R"({"version": 1, "sounds": [{"key": 60, "gmnote": 36}], "sequencers": []})",
            "kit.json: sounds[0].gmnote: expected one of the members key, name, gmNote, click, "
            "gain, velocityExponent, pan, layers, variants, choke, seconds, got unknown member "
            "\"gmnote\""},
        BadKitMap{R"({"version": 1, "sounds": [{"key": 60}], "sequencers": []})",
                  "kit.json: sounds[0].gmNote: expected an integer 0..127, got nothing (member "
                  "missing)"},
        BadKitMap{R"({"version": 1, "sounds": [{"key": 70, "gmNote": 76,
                      "click": {"frequency": 1600, "decay": 0.01}}], "sequencers": []})",
                  "kit.json: sounds[0].gmNote: expected no gmNote beside a click, got 76"},
        BadKitMap{R"({"version": 1, "sounds": [{"key": 70,
                      "click": {"frequency": 20, "decay": 0.01}}], "sequencers": []})",
                  "kit.json: sounds[0].click.frequency: expected a number 200..12000, got 20"},
        BadKitMap{R"({"version": 1, "sounds": [{"key": 70, "click": {"frequency": 900}}],
                      "sequencers": []})",
                  "kit.json: sounds[0].click.decay: expected a number 0.001..0.1, got nothing "
                  "(member missing)"},
        BadKitMap{R"({"version": 1, "sounds": [{"key": 60, "gmNote": 36, "pan": -1.5}],
                      "sequencers": []})",
                  "kit.json: sounds[0].pan: expected a number -1..1, got -1.5"},
        BadKitMap{R"({"version": 1, "sounds": [{"key": 60, "gmNote": 36, "velocityExponent": 0}],
                      "sequencers": []})",
                  "kit.json: sounds[0].velocityExponent: expected a number 0.5..4, got 0"},
        BadKitMap{R"({"version": 1, "sounds": [{"key": 60, "gmNote": 36, "layers": [90, 60]}],
                      "sequencers": []})",
                  "kit.json: sounds[0].layers[1]: expected a velocity above 90 (layers ascend), "
                  "got 60"},
        BadKitMap{R"({"version": 1, "sounds": [{"key": 60, "gmNote": 36, "gain": -1}],
                      "sequencers": []})",
                  "kit.json: sounds[0].gain: expected a number 0..4, got -1"},
        BadKitMap{R"({"version": 1, "sounds": [{"key": 60, "gmNote": 36}, {"key": 60,
                      "gmNote": 38}], "sequencers": []})",
                  "kit.json: sounds[1].key: expected a key not used by an earlier sound, got 60"},
        BadKitMap{R"({"version": 1, "sounds": [{"key": 60, "gmNote": 36}]})",
                  "kit.json: sequencers: expected an array, got nothing (member missing)"},
        BadKitMap{R"({"version": 1, "sounds": [{"key": 60, "gmNote": 36}],
                      "sequencers": [{"name": "d", "length": 0, "stepsPerBeat": 4}]})",
                  "kit.json: sequencers[0].length: expected an integer 1..64, got 0"},
        BadKitMap{R"({"version": 1, "sounds": [{"key": 60, "gmNote": 36}],
                      "sequencers": [{"name": "d", "length": 4, "stepsPerBeat": 1,
                                      "notes": [{"key": 60, "step": 4}]}]})",
                  "kit.json: sequencers[0].notes[0].step: expected a number 0..4 (below the "
                  "length), got 4"},
        BadKitMap{R"({"version": 1, "sounds": [{"key": 60, "gmNote": 36}],
                      "sequencers": [{"name": "d", "length": 4, "stepsPerBeat": 1,
                                      "notes": [{"key": 61, "step": 0}]}]})",
                  "kit.json: sequencers[0].notes[0].key: expected the key of one of the sounds, "
                  "got 61"},
        BadKitMap{R"({"version": 1, "sounds": [{"key": 60, "gmNote": 36}],
                      "sequencers": [{"name": "d", "length": 4, "stepsPerBeat": 1},
                                     {"name": "d", "length": 4, "stepsPerBeat": 1}]})",
                  "kit.json: sequencers[1].name: expected a name not used by an earlier "
                  "sequencer, got \"d\""}),
    CaseName);

TEST(KitMap, MissingFileIsAnError) {
    const Result<KitMap> kit = LoadKitMap("/nonexistent/kit_map.json");
    ASSERT_FALSE(kit);
    EXPECT_EQ(kit.Error(), "/nonexistent/kit_map.json: expected a readable kit map file (No "
                           "such file or directory)");
}

// On Linux a folder can be opened as a stream and fails only when read, so a check of the open
// alone would not lead to this message.
TEST(KitMap, FolderIsAnError) {
    const std::string folder = ::testing::TempDir();
    const Result<KitMap> kit = LoadKitMap(folder);
    ASSERT_FALSE(kit);
    EXPECT_NE(kit.Error().find("expected a readable kit map file (it is a folder, not a file)"),
              std::string::npos)
        << kit.Error();
}

TEST(KitMap, FileErrorsNameThePath) {
    const std::string path = ::testing::TempDir() + "/tamboro_bad_kit_map.json";
    // The temporary stream is destroyed at the end of this statement, so the text is flushed and
    // the file closed before LoadKitMap reads it. The document also lacks sequencers, so the error
    // for the key must be the one reported.
    std::ofstream(path) << R"({"version": 1, "sounds": [{"key": 300, "gmNote": 36}]})";
    const Result<KitMap> kit = LoadKitMap(path);
    // Removed before the assertions, because a failing ASSERT returns at once and would leave the
    // file behind.
    std::filesystem::remove(path);
    ASSERT_FALSE(kit);
    EXPECT_EQ(kit.Error(), path + ": sounds[0].key: expected an integer 0..127, got 300");
}

} // namespace
} // namespace tamboro::platform
