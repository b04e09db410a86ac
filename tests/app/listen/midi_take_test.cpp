/*
 * Feeds byte strings to ReadMidiTake and checks the take or the fault that comes back. Good files
 * are built by MidiTakeFile from tempos and hits given in seconds, and the reader has to turn the
 * file's ticks back into those seconds. Broken files are spelled out byte by byte, and their
 * faults must match word for word.
 */
#include "app/listen/midi_take.h"
#include "tests/support/midi_take_writer.h"

#include <gtest/gtest.h>
#include <string>

namespace tamboro {
namespace {

using test_support::MidiTakeFile;
using test_support::TakeHit;
using test_support::TakeTempo;

TEST(MidiTake, NotesArePlacedThroughTheTempoMap) {
    // 100 bpm for two seconds, then 150 bpm.
    const std::string file =
        MidiTakeFile({{0.0, 100.0}, {2.0, 150.0}}, {{0.5, 36, 90}, {1.9, 38, 100}, {2.4, 42, 64}});
    const MidiTakeResult result = ReadMidiTake(file);
    ASSERT_TRUE(result.take) << result.fault;
    ASSERT_EQ(result.take->notes.size(), 3u);
    const double tick100 = 60.0 / 100.0 / 960.0;
    const double tick150 = 60.0 / 150.0 / 960.0;
    EXPECT_NEAR(result.take->notes[0].seconds, 0.5, tick100);
    EXPECT_NEAR(result.take->notes[1].seconds, 1.9, tick100);
    // At 960 ticks a quarter, 2.0 s at 100 bpm is 3200 ticks and the next 0.4 s at 150 bpm is 960
    // more. Reading all 4160 at 100 bpm would give 2.6 s, so this note proves the tempo change.
    // One tick of tolerance allows for times stored as whole ticks.
    EXPECT_NEAR(result.take->notes[2].seconds, 2.4, tick150);
    EXPECT_EQ(result.take->notes[0].note, 36);
    EXPECT_EQ(result.take->notes[0].velocity, 90);
    EXPECT_EQ(result.take->notes[2].channel, 9);
    EXPECT_GT(result.take->endSeconds, 2.4);
}

TEST(MidiTake, WithoutATempoTheFilePlaysAt120) {
    std::string file = MidiTakeFile({{0.0, 120.0}}, {{1.0, 38, 100}}, 480);
    const MidiTakeResult result = ReadMidiTake(file);
    ASSERT_TRUE(result.take) << result.fault;
    EXPECT_NEAR(result.take->notes[0].seconds, 1.0, 1e-9);
}

struct BadFile {
    std::string name;
    std::string bytes;
    std::string fault;
};

class MidiTakeFaults : public testing::TestWithParam<BadFile> {};

TEST_P(MidiTakeFaults, NameTheByte) {
    const MidiTakeResult result = ReadMidiTake(GetParam().bytes);
    EXPECT_FALSE(result.take);
    EXPECT_EQ(result.fault, GetParam().fault);
}

// Builds 14 bytes, so the chunk after it starts at byte 14. The explicit length 11 is needed
// because the literal holds zero bytes, at which a plain C string would end. The track count must
// fit in one byte.
std::string Header(int tracks) {
    return std::string("MThd\0\0\0\x06\0\x01\0", 11) + static_cast<char>(tracks) +
           std::string("\x01\xE0", 2);
}

// Offsets count from the start of the file: 14 bytes of header and 8 for the chunk's tag and
// length put the first track event at byte 22. EventPastItsTrack announces 3 bytes, 22 to 24, so
// its fourth at 25 is out of bounds although the file still holds it.
INSTANTIATE_TEST_SUITE_P(
    Files, MidiTakeFaults,
    testing::Values(
        BadFile{"NotMidi", "RIFF....WAVEfmt ",
                "byte 0: not a Standard MIDI File (no \"MThd\" header)"},
        BadFile{"MissingTrack", Header(2) + std::string("MTrk\0\0\0\x04\0\xFF\x2F\0", 12),
                "byte 26: 2 tracks announced, 1 found"},
        BadFile{"ChunkPastTheEnd", Header(1) + std::string("MTrk\0\0\0\x40\0\xFF", 10),
                "byte 14: a chunk of 64 bytes, 2 left"},
        BadFile{"DataWithoutStatus", Header(1) + std::string("MTrk\0\0\0\x03\0\x26\x40", 11),
                "byte 23: a data byte with no status before it"},
        BadFile{"EventPastItsTrack", Header(1) + std::string("MTrk\0\0\0\x03\0\x99\x26\x40", 12),
                "byte 25: an event runs past the end of its track"},
        BadFile{"ZeroTempo", Header(1) + std::string("MTrk\0\0\0\x07\0\xFF\x51\x03\0\0\0", 15),
                "byte 26: a tempo of zero microseconds per quarter"}),
    [](const auto& testCase) { return testCase.param.name; });

} // namespace
} // namespace tamboro
