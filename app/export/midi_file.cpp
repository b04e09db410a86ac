/*
 * Serializes drum strokes into the bytes of a Standard MIDI File held in a string. The header
 * chunk comes first, then a conductor track and a drum track. Each track collects events at
 * absolute ticks in a TrackEvents, whose Chunk sorts them and converts the ticks to deltas. Both
 * tracks are given the same end tick, derived from the bar count.
 */
#include "app/export/midi_file.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <tuple>
#include <vector>

namespace tamboro {
namespace {

constexpr int TICKS_PER_STEP = MIDI_TICKS_PER_QUARTER / 4;
constexpr std::uint8_t DRUM_CHANNEL = 9; // channel 10, counted from 0
constexpr std::uint8_t NOTE_ON = 0x90;
constexpr std::uint8_t NOTE_OFF = 0x80;
constexpr std::uint8_t META = 0xFF;
constexpr std::uint8_t TRACK_NAME = 0x03;
constexpr std::uint8_t END_OF_TRACK = 0x2F;
constexpr std::uint8_t TEMPO = 0x51;
constexpr std::uint8_t TIME_SIGNATURE = 0x58;

void AppendBigEndian(std::string& out, std::uint32_t value, int bytes) {
    for (int shift = 8 * (bytes - 1); shift >= 0; shift -= 8) {
        out.push_back(static_cast<char>((value >> shift) & 0xFFu));
    }
}

// Seven bits go in each byte, most significant group first, with the high bit set on every byte
// but the last: 480 = 3 * 128 + 96 becomes 0x83 0x60. Five groups are enough for 32 bits.
void AppendVariableLength(std::string& out, std::uint32_t value) {
    std::uint8_t groups[5];
    int count = 0;
    do {
        groups[count++] = static_cast<std::uint8_t>(value & 0x7Fu);
        value >>= 7U;
    } while (value != 0);
    while (count > 1) {
        out.push_back(static_cast<char>(groups[--count] | 0x80u));
    }
    out.push_back(static_cast<char>(groups[0]));
}

// A track's events, each with its absolute tick; written with delta times.
class TrackEvents {
public:
    void Add(std::uint32_t tick, int order, std::string bytes) {
        events.push_back({tick, order, std::move(bytes)});
    }
    void AddMeta(std::uint32_t tick, std::uint8_t type, const std::string& data) {
        std::string bytes{static_cast<char>(META), static_cast<char>(type)};
        AppendVariableLength(bytes, static_cast<std::uint32_t>(data.size()));
        bytes += data;
        Add(tick, 0, std::move(bytes));
    }

    // The "MTrk" chunk, closed by an end-of-track event at `endTick`.
    std::string Chunk(std::uint32_t endTick) {
        // Deltas are unsigned, so ticks must ascend before they are subtracted. The stable sort
        // keeps events of equal tick and order as they were added, so the track name stays ahead
        // of the tempo.
        std::stable_sort(events.begin(), events.end(), [](const Event& a, const Event& b) {
            return std::tie(a.tick, a.order) < std::tie(b.tick, b.order);
        });
        std::string body;
        std::uint32_t last = 0;
        for (const Event& event : events) {
            AppendVariableLength(body, event.tick - last);
            body += event.bytes;
            last = event.tick;
        }
        // A note that ends after endTick pushes the track's end back; without the max, the
        // subtraction would wrap to a huge delta.
        AppendVariableLength(body, std::max(endTick, last) - last);
        // The braced list keeps the zero length byte, which appending a C string would drop.
        body += {static_cast<char>(META), static_cast<char>(END_OF_TRACK), '\0'};
        std::string chunk = "MTrk";
        AppendBigEndian(chunk, static_cast<std::uint32_t>(body.size()), 4);
        return chunk + body;
    }

private:
    struct Event {
        std::uint32_t tick;
        int order; // at one tick: meta events, then notes off, then notes on
        std::string bytes;
    };
    std::vector<Event> events;
};

std::string ConductorTrack(const MidiFileHeading& heading, std::uint32_t endTick) {
    TrackEvents track;
    track.AddMeta(0, TRACK_NAME, heading.title);
    std::string tempo;
    const auto microsecondsPerQuarter =
        static_cast<std::uint32_t>(std::lround(60'000'000.0 / heading.bpm));
    // The tempo event holds three bytes, so the value is capped at 0xFFFFFF, reached just below
    // 3.6 bpm. At 120 bpm it is 500000.
    AppendBigEndian(tempo, std::min<std::uint32_t>(microsecondsPerQuarter, 0xFFFFFFu), 3);
    track.AddMeta(0, TEMPO, tempo);
    // 4/4: numerator 4, denominator 2^2, a click every 24 MIDI clocks, 8 32nds per quarter.
    track.AddMeta(0, TIME_SIGNATURE, std::string{4, 2, 24, 8});
    return track.Chunk(endTick);
}

// A step is 120 ticks, so a triplet's second note at step 4/3 lands on tick 160. Negative
// positions become 0 before the unsigned cast.
std::uint32_t Ticks(float steps) {
    return static_cast<std::uint32_t>(std::lround(std::max(steps, 0.0f) * TICKS_PER_STEP));
}

std::string DrumTrack(std::span<const DrumStroke> strokes, std::uint32_t endTick) {
    TrackEvents track;
    track.AddMeta(0, TRACK_NAME, "Drums");
    for (const DrumStroke& stroke : strokes) {
        const auto start = Ticks(stroke.start);
        // MIDI data bytes must keep the high bit clear, or a reader would take them for a status
        // byte.
        const auto note = static_cast<char>(stroke.gmNote & 0x7F);
        // The clamp's lower bound matters: a note-on with velocity 0 is read as a note-off.
        track.Add(start, 2,
                  {static_cast<char>(NOTE_ON | DRUM_CHANNEL), note,
                   static_cast<char>(std::clamp(stroke.velocity, 1, 127))});
        track.Add(std::max(Ticks(stroke.end), start), 1,
                  {static_cast<char>(NOTE_OFF | DRUM_CHANNEL), note, static_cast<char>(64)});
    }
    return track.Chunk(endTick);
}

} // namespace

std::string DrumMidiFile(std::span<const DrumStroke> strokes, const MidiFileHeading& heading) {
    // Four quarters to the bar: 2 bars end at tick 2 * 4 * 480 = 3840. A negative bar count is
    // treated as 0.
    const auto endTick =
        static_cast<std::uint32_t>(std::max(heading.bars, 0) * 4 * MIDI_TICKS_PER_QUARTER);
    std::string file = "MThd";
    // The header's length, 6, covers the three two-byte fields that follow: format, track count
    // and ticks per quarter. The track count must match the chunks appended below.
    AppendBigEndian(file, 6, 4);
    AppendBigEndian(file, 1, 2); // type 1: tracks played together
    AppendBigEndian(file, 2, 2);
    AppendBigEndian(file, MIDI_TICKS_PER_QUARTER, 2);
    file += ConductorTrack(heading, endTick);
    file += DrumTrack(strokes, endTick);
    return file;
}

} // namespace tamboro
