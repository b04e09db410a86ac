/*
 * Parses the bytes DrumMidiFile returns back into events and compares whole tracks with lists
 * written by hand. Read checks the chunk headers and adds up the delta times, so expected events
 * carry absolute ticks. With 480 ticks to a quarter, a sixteenth is 120 ticks and a 4/4 bar 1920.
 * The first track holds title, tempo and meter, the second the drum strokes.
 */
#include "app/export/midi_file.h"

#include <cstdint>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace tamboro {
namespace {

// A reader of just enough of the Standard MIDI File format to check what was written.
class MidiReader {
public:
    explicit MidiReader(const std::string& bytes) : bytes_(bytes) {}

    // Big-endian, as the format stores its fixed-size numbers: 0x01 0xE0 gives 1 * 256 + 224 =
    // 480. Up to four bytes fit the result.
    std::uint32_t Number(int size) {
        std::uint32_t value = 0;
        for (int i = 0; i < size; ++i) {
            value = (value << 8U) | Byte();
        }
        return value;
    }
    // Seven bits per byte, high group first, with the top bit set on all but the last byte: 0x8F
    // 0x00 gives 15 * 128 + 0 = 1920.
    std::uint32_t VariableLength() {
        std::uint32_t value = 0;
        std::uint8_t byte = 0;
        do {
            byte = Byte();
            value = (value << 7U) | (byte & 0x7Fu);
        } while ((byte & 0x80u) != 0);
        return value;
    }
    std::string Text(std::size_t size) {
        std::string text = bytes_.substr(position_, size);
        position_ += size;
        return text;
    }
    // Reading past the end throws from at(). The cast keeps bytes such as 0xFF from turning
    // negative where char is signed.
    std::uint8_t Byte() { return static_cast<std::uint8_t>(bytes_.at(position_++)); }
    bool AtEnd() const { return position_ >= bytes_.size(); }

private:
    // Only a reference, so the string must outlive the reader, as the named `body` does in Read.
    const std::string& bytes_;
    std::size_t position_ = 0;
};

struct MidiEvent {
    std::uint32_t tick = 0;
    std::uint8_t status = 0;
    std::string data; // the bytes after the status; for meta events the type, then the data

    bool operator==(const MidiEvent&) const = default;
};

struct MidiFile {
    std::uint32_t format = 0;
    std::uint32_t division = 0;
    std::vector<std::vector<MidiEvent>> tracks;
};

MidiFile Read(const std::string& bytes) {
    MidiReader reader(bytes);
    MidiFile file;
    EXPECT_EQ(reader.Text(4), "MThd");
    EXPECT_EQ(reader.Number(4), 6u);
    file.format = reader.Number(2);
    const std::uint32_t tracks = reader.Number(2);
    file.division = reader.Number(2);
    for (std::uint32_t t = 0; t < tracks; ++t) {
        EXPECT_EQ(reader.Text(4), "MTrk");
        const std::string body = reader.Text(reader.Number(4));
        MidiReader track(body);
        std::vector<MidiEvent> events;
        std::uint32_t tick = 0;
        while (!track.AtEnd()) {
            // The file stores the distance from the previous event; the sum gives the absolute
            // tick.
            tick += track.VariableLength();
            MidiEvent event{tick, track.Byte(), {}};
            // A meta event has a type byte and a length before its data. The length is consumed
            // but not kept, so a title reads as "\x03Groove".
            if (event.status == 0xFF) {
                event.data.push_back(static_cast<char>(track.Byte()));
                event.data += track.Text(track.VariableLength());
            } else {
                // Other events are taken to have two data bytes, as note-on and note-off do. A
                // status byte is read for each event, so running status is not understood.
                event.data = track.Text(2);
            }
            events.push_back(event);
        }
        file.tracks.push_back(events);
    }
    EXPECT_TRUE(reader.AtEnd());
    return file;
}

std::string Bytes(std::initializer_list<int> values) {
    std::string bytes;
    for (const int value : values) {
        bytes.push_back(static_cast<char>(value));
    }
    return bytes;
}

TEST(DrumMidiFile, ConductorTrackHoldsTitleTempoAndFourFour) {
    struct Case {
        double bpm;
        std::string tempo; // microseconds per quarter, three bytes
    };
    // The tempo is 60,000,000 / bpm, rounded: 92 bpm gives 652173.9, written as 652174.
    for (const Case& c : {Case{120.0, Bytes({0x07, 0xA1, 0x20})},   // 500000
                          Case{92.0, Bytes({0x09, 0xF3, 0x8E})},    // 652174
                          Case{40.0, Bytes({0x16, 0xE3, 0x60})}}) { // 1500000
        SCOPED_TRACE(c.bpm);
        const MidiFile file = Read(DrumMidiFile({}, {"Groove", c.bpm, 3}));
        EXPECT_EQ(file.format, 1u);
        EXPECT_EQ(file.division, 480u);
        ASSERT_EQ(file.tracks.size(), 2u);
        // In the meter event the second number is a power of two, so 4 and 2 mean 4 over 2^2.
        const std::vector<MidiEvent> expected = {
            {0, 0xFF, "\x03Groove"},
            {0, 0xFF, "\x51" + c.tempo},
            {0, 0xFF, "\x58" + Bytes({4, 2, 24, 8})},
            {3 * 1920, 0xFF, Bytes({0x2F})}, // the end of track closes the last bar
        };
        EXPECT_EQ(file.tracks[0], expected);
    }
}

TEST(DrumMidiFile, StrokesAreSixteenthNotesOnChannelTen) {
    const std::vector<DrumStroke> strokes = {
        {0, 1, 42, 118}, {0, 1, 36, 127}, {1, 2, 42, 104}, {15, 16, 38, 99}};
    const MidiFile file = Read(DrumMidiFile(strokes, {"Groove", 100.0, 1}));
    ASSERT_EQ(file.tracks.size(), 2u);
    // Tick is step times 120, so step 15 starts at 1800. At an equal tick the note-offs come
    // before the note-ons. "\x03" stands apart from "Drums" because D is a hex digit and would be
    // read as part of the escape.
    const std::vector<MidiEvent> expected = {
        {0, 0xFF,
         "\x03"
         "Drums"},
        {0, 0x99, Bytes({42, 118})},
        {0, 0x99, Bytes({36, 127})},
        {120, 0x89, Bytes({42, 64})}, // the hi-hat ends before it is struck again
        {120, 0x89, Bytes({36, 64})},
        {120, 0x99, Bytes({42, 104})},
        {240, 0x89, Bytes({42, 64})},
        {1800, 0x99, Bytes({38, 99})},
        {1920, 0x89, Bytes({38, 64})},
        {1920, 0xFF, Bytes({0x2F})},
    };
    EXPECT_EQ(file.tracks[1], expected);
}

// Swung strokes keep their place to the tick, and end where the next stroke starts.
TEST(DrumMidiFile, SwungStrokesLandOnTheirTicks) {
    const std::vector<DrumStroke> strokes = {{0.0f, 4.0f / 3.0f, 42, 100},
                                             {4.0f / 3.0f, 8.0f / 3.0f, 42, 90}};
    const MidiFile file = Read(DrumMidiFile(strokes, {"Swing", 100.0, 1}));
    ASSERT_EQ(file.tracks.size(), 2u);
    // A third of a beat is 160 ticks: 4/3 of a step times 120. The second stroke ends at 8/3 * 120
    // = 320.
    const std::vector<MidiEvent> expected = {
        {0, 0xFF,
         "\x03"
         "Drums"},
        {0, 0x99, Bytes({42, 100})},
        {160, 0x89, Bytes({42, 64})},
        {160, 0x99, Bytes({42, 90})},
        {320, 0x89, Bytes({42, 64})},
        {1920, 0xFF, Bytes({0x2F})},
    };
    EXPECT_EQ(file.tracks[1], expected);
}

} // namespace
} // namespace tamboro
