#pragma once

// Standard MIDI Files of drum hits placed in seconds through a tempo map of their own, for
// the tests that score recorded takes.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace tamboro::test_support {

struct TakeTempo {
    double seconds = 0.0; ///< where the tempo starts (the first at 0)
    double bpm = 120.0;
};

struct TakeHit {
    double seconds = 0.0;
    int note = 38;
    int velocity = 100;
};

inline void PutVarLength(std::string& out, std::uint32_t value) {
    std::string bytes(1, static_cast<char>(value & 0x7FU));
    while ((value >>= 7U) != 0) {
        bytes.insert(bytes.begin(), static_cast<char>(0x80U | (value & 0x7FU)));
    }
    out += bytes;
}

inline void PutBig(std::string& out, std::uint32_t value, int bytes) {
    for (int i = bytes - 1; i >= 0; --i) {
        out += static_cast<char>((value >> (8 * i)) & 0xFFU);
    }
}

/// A type-1 file: a conductor track of `tempos` and a drum track (channel 10) of `hits`
/// with running status, at `ticksPerQuarter`. Each hit lands on the tick nearest its time.
inline std::string MidiTakeFile(const std::vector<TakeTempo>& tempos, std::vector<TakeHit> hits,
                                int ticksPerQuarter = 960) {
    struct Point {
        std::uint32_t tick;
        double seconds;
        double bpm;
    };
    std::vector<Point> map;
    for (const TakeTempo& tempo : tempos) {
        std::uint32_t tick = 0;
        if (!map.empty()) {
            const Point& last = map.back();
            tick = last.tick +
                   static_cast<std::uint32_t>(std::lround((tempo.seconds - last.seconds) *
                                                          last.bpm / 60.0 * ticksPerQuarter));
        }
        // The tempo starts on a whole tick: its time is that tick's.
        const double seconds = map.empty()
                                   ? 0.0
                                   : map.back().seconds + (tick - map.back().tick) * 60.0 /
                                                              map.back().bpm / ticksPerQuarter;
        map.push_back({tick, seconds, tempo.bpm});
    }
    // A hit before 0 s is placed at 0.
    const auto tickOf = [&](double seconds) {
        seconds = std::max(seconds, 0.0);
        const auto after = std::upper_bound(map.begin(), map.end(), seconds,
                                            [](double s, const Point& p) { return s < p.seconds; });
        const Point& point = *(after - 1);
        return point.tick + static_cast<std::uint32_t>(std::lround(
                                (seconds - point.seconds) * point.bpm / 60.0 * ticksPerQuarter));
    };
    std::string conductor;
    std::uint32_t at = 0;
    for (const Point& point : map) {
        PutVarLength(conductor, point.tick - at);
        at = point.tick;
        conductor += "\xFF\x51\x03";
        PutBig(conductor, static_cast<std::uint32_t>(std::lround(60e6 / point.bpm)), 3);
    }
    conductor += std::string("\x00\xFF\x2F\x00", 4);

    struct Event {
        std::uint32_t tick;
        bool on;
        int note;
        int velocity;
    };
    std::vector<Event> events;
    for (const TakeHit& hit : hits) {
        const std::uint32_t tick = tickOf(hit.seconds);
        events.push_back({tick, true, hit.note, hit.velocity});
        events.push_back(
            {tick + static_cast<std::uint32_t>(ticksPerQuarter / 8), false, hit.note, 0});
    }
    std::stable_sort(events.begin(), events.end(), [](const Event& a, const Event& b) {
        return a.tick != b.tick ? a.tick < b.tick : !a.on && b.on;
    });
    std::string drums;
    at = 0;
    bool statusSent = false;
    for (const Event& event : events) {
        PutVarLength(drums, event.tick - at);
        at = event.tick;
        if (!statusSent) {
            drums += '\x99'; // note on, channel 10; a note on of velocity 0 ends a note
            statusSent = true;
        }
        drums += static_cast<char>(event.note);
        drums += static_cast<char>(event.on ? event.velocity : 0);
    }
    drums += std::string("\x00\xFF\x2F\x00", 4);

    std::string file = "MThd";
    PutBig(file, 6, 4);
    PutBig(file, 1, 2);
    PutBig(file, 2, 2);
    PutBig(file, static_cast<std::uint32_t>(ticksPerQuarter), 2);
    for (const std::string* track : {&conductor, &drums}) {
        file += "MTrk";
        PutBig(file, static_cast<std::uint32_t>(track->size()), 4);
        file += *track;
    }
    return file;
}

} // namespace tamboro::test_support
