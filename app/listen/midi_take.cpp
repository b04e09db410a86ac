/*
 * Reads a Standard MIDI File held in memory into a list of struck notes with their times in
 * seconds. ReadMidiTake wraps the bytes in a ByteReader, whose position ReadFile and ReadTrack
 * share and move forward. Notes and tempo changes are first gathered per track in ticks; only when
 * all tracks are read are they merged and timed by a TickClock, as a tempo in one track governs
 * the notes of the others. A malformed byte throws a ReadFault, which ReadMidiTake turns into the
 * result's message.
 */
#include "app/listen/midi_take.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <fmt/format.h>
#include <stdexcept>

namespace tamboro {
namespace {

// Holds until the first tempo event: half a second per quarter, or 120 quarters per minute.
constexpr double DEFAULT_MICROS_PER_QUARTER = 500000.0;
constexpr std::uint8_t META_EVENT = 0xFF;
constexpr std::uint8_t TEMPO_META = 0x51;
constexpr std::uint32_t MAX_VAR_LENGTH_BYTES = 4;

// A fault at a byte of the file.
struct ReadFault : std::runtime_error {
    ReadFault(std::size_t at, const std::string& what)
        : std::runtime_error(fmt::format("byte {}: {}", at, what)) {}
};

// Keeps `at` at or below the size of the data, so Left() cannot wrap below zero; Byte and Skip
// check before they move. It does not own the bytes, and the views from Take point into them.
class ByteReader {
public:
    explicit ByteReader(std::string_view data) : bytes(data) {}

    std::size_t At() const { return at; }
    bool AtEnd() const { return at >= bytes.size(); }
    std::size_t Left() const { return bytes.size() - at; }

    std::uint8_t Byte() {
        if (AtEnd()) {
            throw ReadFault(at, "the file ends inside an event");
        }
        return static_cast<std::uint8_t>(bytes[at++]);
    }
    // Big-endian, first byte highest; `count` may be at most 4, or the top bytes are shifted out.
    std::uint32_t Big(int count) {
        std::uint32_t value = 0;
        for (int i = 0; i < count; ++i) {
            value = (value << 8U) | Byte();
        }
        return value;
    }
    // Seven bits per byte, highest group first, with the top bit set on all but the last. For
    // example 0x81 0x48 gives (1 << 7) | 0x48 = 200.
    std::uint32_t VarLength() {
        const std::size_t start = at;
        std::uint32_t value = 0;
        for (std::uint32_t i = 0; i < MAX_VAR_LENGTH_BYTES; ++i) {
            const std::uint8_t byte = Byte();
            value = (value << 7U) | (byte & 0x7FU);
            if ((byte & 0x80U) == 0) {
                return value;
            }
        }
        throw ReadFault(start, "a variable-length number runs past four bytes");
    }
    void Skip(std::size_t count) {
        // Compared with what is left rather than by adding to `at`, so a huge count cannot
        // overflow the sum.
        if (count > Left()) {
            throw ReadFault(at, fmt::format("{} bytes announced, {} left", count, Left()));
        }
        at += count;
    }
    std::string_view Take(std::size_t count) {
        const std::size_t from = at;
        Skip(count);
        return bytes.substr(from, count);
    }

private:
    std::string_view bytes;
    std::size_t at = 0;
};

struct TickNote {
    std::uint64_t tick = 0;
    int order = 0; // file order, to keep notes of one tick in place
    MidiTakeNote note;
};

struct TempoChange {
    std::uint64_t tick = 0;
    double microsPerQuarter = DEFAULT_MICROS_PER_QUARTER;
};

struct Track {
    std::vector<TickNote> notes;
    std::vector<TempoChange> tempos;
    std::uint64_t endTick = 0;
};

// Reads events until `length` bytes are used; no event type ends the loop. `order` runs on from
// track to track, giving each note a number that is unique in the file.
Track ReadTrack(ByteReader& file, std::size_t length, int& order) {
    const std::size_t end = file.At() + length;
    Track track;
    std::uint64_t tick = 0;
    std::uint8_t running = 0;
    while (file.At() < end) {
        // Each event starts with its distance in ticks from the one before, so the sum is the
        // absolute tick, also across events that are skipped.
        tick += file.VarLength();
        const std::size_t statusAt = file.At();
        std::uint8_t status = file.Byte();
        std::optional<std::uint8_t> firstData;
        if (status < 0x80U) {
            if (running == 0) {
                throw ReadFault(statusAt, "a data byte with no status before it");
            }
            firstData = status; // running status: the byte was the first data byte
            status = running;
        }
        if (status == META_EVENT) {
            const std::uint8_t type = file.Byte();
            const std::uint32_t size = file.VarLength();
            const std::size_t at = file.At();
            const std::string_view data = file.Take(size);
            if (type == TEMPO_META) {
                if (size != 3) {
                    throw ReadFault(at, "a tempo event holds three bytes");
                }
                const std::uint32_t micros =
                    (static_cast<std::uint32_t>(static_cast<std::uint8_t>(data[0])) << 16U) |
                    (static_cast<std::uint32_t>(static_cast<std::uint8_t>(data[1])) << 8U) |
                    static_cast<std::uint8_t>(data[2]);
                if (micros == 0) {
                    throw ReadFault(at, "a tempo of zero microseconds per quarter");
                }
                track.tempos.push_back({tick, static_cast<double>(micros)});
            }
            // Meta and system exclusive events cancel running status, so the next event must bring
            // its own status byte.
            running = 0;
            continue;
        }
        if (status == 0xF0U || status == 0xF7U) {
            file.Skip(file.VarLength());
            running = 0;
            continue;
        }
        if (status >= 0xF0U) {
            throw ReadFault(statusAt,
                            fmt::format("system message 0x{:02X} inside a track", status));
        }
        running = status;
        const std::uint8_t kind = status & 0xF0U;
        // Program change (0xC0) and channel pressure (0xD0) carry one data byte, the other channel
        // messages two. The count must be right even for ignored messages, or the next event is
        // read from the wrong byte.
        const int dataBytes = kind == 0xC0U || kind == 0xD0U ? 1 : 2;
        std::array<std::uint8_t, 2> data{};
        for (int i = 0; i < dataBytes; ++i) {
            data[static_cast<std::size_t>(i)] = i == 0 && firstData ? *firstData : file.Byte();
            if (data[static_cast<std::size_t>(i)] >= 0x80U) {
                throw ReadFault(file.At() - 1, "a status byte where a data byte belongs");
            }
        }
        // A note-on with velocity 0 means note-off in MIDI, so it is no stroke.
        if (kind == 0x90U && data[1] > 0) {
            MidiTakeNote note;
            note.note = data[0];
            note.velocity = data[1];
            note.channel = status & 0x0FU;
            track.notes.push_back({tick, order++, note});
        }
    }
    // The loop checks the end only between events, so the last one may have read into the bytes
    // after the track.
    if (file.At() != end) {
        throw ReadFault(end, "an event runs past the end of its track");
    }
    track.endTick = tick;
    return track;
}

// Seconds of each tick through a tempo map sorted by tick.
class TickClock {
public:
    // Builds one segment per tempo change, each with the seconds elapsed at its start. With 480
    // ticks per quarter and a change to 250000 at tick 960, the segment starts at 960 * 500000 /
    // 1e6 / 480 = 1.0 s, and tick 1440 falls at 1.25 s.
    TickClock(std::vector<TempoChange> tempos, std::uint16_t division) {
        std::stable_sort(
            tempos.begin(), tempos.end(),
            [](const TempoChange& a, const TempoChange& b) { return a.tick < b.tick; });
        if ((division & 0x8000U) != 0) {
            // SMPTE: frames per second (as a negative byte) times ticks per frame.
            const int framesPerSecond = 256 - (division >> 8U);
            const int ticksPerFrame = division & 0xFFU;
            secondsPerTick = 1.0 / (framesPerSecond * std::max(ticksPerFrame, 1));
            return;
        }
        ticksPerQuarter = division;
        double seconds = 0.0;
        std::uint64_t tick = 0;
        double micros = DEFAULT_MICROS_PER_QUARTER;
        for (const TempoChange& change : tempos) {
            seconds += SecondsOver(change.tick - tick, micros);
            tick = change.tick;
            micros = change.microsPerQuarter;
            segments.push_back({tick, seconds, micros});
        }
    }

    double Seconds(std::uint64_t tick) const {
        // Nonzero only when the constructor took the SMPTE branch, so it doubles as the mode flag.
        if (secondsPerTick > 0.0) {
            return static_cast<double>(tick) * secondsPerTick;
        }
        // Finds the first segment that starts after `tick`; the one before it applies. A change
        // thus counts from its own tick on, and of several at one tick the last wins.
        const auto after = std::upper_bound(
            segments.begin(), segments.end(), tick,
            [](std::uint64_t t, const Segment& segment) { return t < segment.tick; });
        if (after == segments.begin()) {
            return SecondsOver(tick, DEFAULT_MICROS_PER_QUARTER);
        }
        const Segment& segment = *(after - 1);
        return segment.seconds + SecondsOver(tick - segment.tick, segment.microsPerQuarter);
    }

private:
    struct Segment {
        std::uint64_t tick;
        double seconds;
        double microsPerQuarter;
    };
    double SecondsOver(std::uint64_t ticks, double micros) const {
        return static_cast<double>(ticks) * micros / 1e6 / ticksPerQuarter;
    }

    double ticksPerQuarter = 1.0;
    double secondsPerTick = 0.0;
    std::vector<Segment> segments;
};

MidiTake ReadFile(ByteReader& file) {
    // 14 bytes are the 4-byte id, the 4-byte length and the 6 bytes of fields read below.
    if (file.Left() < 14 || file.Take(4) != "MThd") {
        throw ReadFault(0, "not a Standard MIDI File (no \"MThd\" header)");
    }
    const std::uint32_t headerLength = file.Big(4);
    if (headerLength < 6) {
        throw ReadFault(4, fmt::format("a header of {} bytes, 6 expected", headerLength));
    }
    const std::uint32_t format = file.Big(2);
    const std::uint32_t trackCount = file.Big(2);
    const auto division = static_cast<std::uint16_t>(file.Big(2));
    if (format > 2) {
        throw ReadFault(8, fmt::format("format {} is not 0, 1 or 2", format));
    }
    if (division == 0) {
        throw ReadFault(12, "zero ticks per quarter note");
    }
    // A longer header is accepted and its extra bytes passed over, so the first chunk is read from
    // its true start.
    file.Skip(headerLength - 6);
    std::vector<Track> tracks;
    int order = 0;
    // Only MTrk chunks count towards the announced number; whatever follows the last announced
    // track is left unread.
    while (!file.AtEnd() && tracks.size() < trackCount) {
        const std::size_t chunkAt = file.At();
        const std::string_view id = file.Take(4);
        const std::uint32_t length = file.Big(4);
        if (length > file.Left()) {
            throw ReadFault(chunkAt,
                            fmt::format("a chunk of {} bytes, {} left", length, file.Left()));
        }
        if (id != "MTrk") {
            file.Skip(length); // unknown chunks are skipped, as the format asks
            continue;
        }
        tracks.push_back(ReadTrack(file, length, order));
    }
    if (tracks.size() < trackCount) {
        throw ReadFault(file.At(),
                        fmt::format("{} tracks announced, {} found", trackCount, tracks.size()));
    }
    std::vector<TempoChange> tempos;
    std::vector<TickNote> notes;
    std::uint64_t endTick = 0;
    for (const Track& track : tracks) {
        tempos.insert(tempos.end(), track.tempos.begin(), track.tempos.end());
        notes.insert(notes.end(), track.notes.begin(), track.notes.end());
        endTick = std::max(endTick, track.endTick);
    }
    // Merges the tracks into one timeline; notes on the same tick keep their file order, earlier
    // tracks first.
    std::stable_sort(notes.begin(), notes.end(), [](const TickNote& a, const TickNote& b) {
        return a.tick != b.tick ? a.tick < b.tick : a.order < b.order;
    });
    const TickClock clock(std::move(tempos), division);
    MidiTake take;
    for (TickNote& note : notes) {
        note.note.seconds = clock.Seconds(note.tick);
        take.notes.push_back(note.note);
    }
    // The end comes from the last event of the longest track, whatever its kind, so it can lie
    // after the last note.
    take.endSeconds = clock.Seconds(endTick);
    return take;
}

} // namespace

// Gives either a take or a message, never a partial take. Only ReadFault is caught; other
// exceptions, such as a failed allocation, pass to the caller.
MidiTakeResult ReadMidiTake(std::string_view bytes) {
    ByteReader file(bytes);
    try {
        return {ReadFile(file), {}};
    } catch (const ReadFault& fault) {
        return {std::nullopt, fault.what()};
    }
}

} // namespace tamboro
