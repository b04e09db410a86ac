/*
 * Checks the mapping between MIDI note numbers and drum voice names in both directions, for the
 * built-in General MIDI map and for maps parsed from text. Parsing gives back either a map or a
 * list of faults, so the tests look at result.map before reading through it. A lookup that finds
 * nothing answers nullopt. Drum keys are looked up apart from a map, through the free function
 * VoiceOfDrumKey.
 */
#include "app/listen/drum_note_map.h"

#include <gtest/gtest.h>
#include <string>

namespace tamboro {
namespace {

TEST(DrumNoteMap, GeneralMidiNotesPlayTheirVoices) {
    const DrumNoteMap map = DrumNoteMap::GeneralMidi();
    const std::pair<int, const char*> cases[] = {
        {35, "kick"},  {36, "kick"},  {37, "snare"}, {38, "snare"}, {40, "snare"},
        {42, "hihat"}, {44, "hihat"}, {46, "hihat"}, {51, "ride"},  {59, "ride"},
        {49, "crash"}, {57, "crash"}, {41, "tom"},   {50, "tom"}};
    for (const auto& [note, voice] : cases) {
        EXPECT_EQ(map.VoiceOf(note), std::optional<std::string>(voice)) << "note " << note;
    }
    EXPECT_EQ(map.VoiceOf(60), std::nullopt);
    // Several notes share a voice, so the way back has to settle on one: kick is played by 35 and
    // 36 but answers 36, and snare answers 38 out of 37, 38 and 40. The lowest note would be the
    // wrong pick.
    EXPECT_EQ(map.NoteOf("kick"), std::optional<int>(36));
    EXPECT_EQ(map.NoteOf("snare"), std::optional<int>(38));
    EXPECT_EQ(map.NoteOf("hihat"), std::optional<int>(42));
    EXPECT_EQ(map.NoteOf("cowbell"), std::nullopt);
    EXPECT_EQ(map.VoiceOf(-1), std::nullopt);
    EXPECT_EQ(map.VoiceOf(128), std::nullopt);
}

TEST(DrumNoteMap, AFileMapsItsNotesAndTakesComments) {
    const auto result =
        DrumNoteMap::Parse("# my pads\n\n 24 kick   # big pad\n25\tcowbell\n", "pads.txt");
    ASSERT_TRUE(result.map) << testing::PrintToString(result.faults);
    EXPECT_EQ(result.map->VoiceOf(24), std::optional<std::string>("kick"));
    EXPECT_EQ(result.map->VoiceOf(25), std::optional<std::string>("cowbell"));
    // A parsed file stands alone and is not laid over the General MIDI map, where 36 is the kick.
    EXPECT_EQ(result.map->VoiceOf(36), std::nullopt);
}

TEST(DrumNoteMap, FaultsNameTheFileAndLine) {
    const auto result = DrumNoteMap::Parse(
        "36 kick\n36 snare\n200 tom\nx tom\n38\n38 Snare!\n38 snare extra\n", "map.txt");
    EXPECT_FALSE(result.map);
    const std::vector<std::string> expected = {
        "map.txt:2: note 36 is mapped twice (\"kick\" before)",
        "map.txt:3: the note \"200\" is not a MIDI note 0..127",
        "map.txt:4: the note \"x\" is not a MIDI note 0..127",
        "map.txt:5: expected \"NOTE VOICE\", got 1 words",
        "map.txt:6: the voice \"Snare!\" is not a name of a-z, 0-9 and -",
        "map.txt:7: expected \"NOTE VOICE\", got 3 words",
    };
    EXPECT_EQ(result.faults, expected);
}

TEST(DrumNoteMap, EveryDrumKeyOfTheKitHasTheVoiceOfItsGeneralMidiNote) {
    // A drum key is not a note number: key 60 is the kick here, while note 60 has no voice in the
    // General MIDI map.
    EXPECT_EQ(VoiceOfDrumKey(60), std::optional<std::string>("kick"));
    EXPECT_EQ(VoiceOfDrumKey(61), std::optional<std::string>("snare"));
    EXPECT_EQ(VoiceOfDrumKey(62), std::optional<std::string>("hihat"));
    EXPECT_EQ(VoiceOfDrumKey(63), std::optional<std::string>("hihat"));
    EXPECT_EQ(VoiceOfDrumKey(64), std::optional<std::string>("hihat"));
    EXPECT_EQ(VoiceOfDrumKey(65), std::optional<std::string>("hihat"));
    EXPECT_EQ(VoiceOfDrumKey(66), std::optional<std::string>("snare"));
    EXPECT_EQ(VoiceOfDrumKey(67), std::optional<std::string>("ride"));
    EXPECT_EQ(VoiceOfDrumKey(68), std::optional<std::string>("ride"));
    EXPECT_EQ(VoiceOfDrumKey(69), std::optional<std::string>("crash"));
    for (const int tom : {72, 73, 74}) {
        EXPECT_EQ(VoiceOfDrumKey(tom), std::optional<std::string>("tom")) << tom;
    }
    EXPECT_EQ(VoiceOfDrumKey(70), std::nullopt);
    EXPECT_EQ(VoiceOfDrumKey(71), std::nullopt);
}

} // namespace
} // namespace tamboro
