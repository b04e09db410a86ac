// The judging work of one play-along frame, late in a long session: the frame's hits judged,
// the windows that closed marked missed, and what the screen shows read back (the bar's
// summary and the streak). A hi-hat on every sixteenth with kick and snare at 200 beats per
// minute, 20 minutes in (16 000 strokes behind). Target: under 0.2 ms per frame.
#include "app/listen/stroke_judge.h"

#include <benchmark/benchmark.h>
#include <cstdint>
#include <random>
#include <vector>

namespace {

using namespace tamboro;

constexpr double kFrame = 1.0 / 60.0;
constexpr double kTempo = 200.0;
constexpr double kSixteenth = 60.0 / kTempo / 4.0;
constexpr double kMinutes = 20.0;

struct Session {
    StrokeJudge judge;
    std::vector<PlayedHit> hits; // in time order
};

Session MakeSession() {
    Session session;
    std::mt19937 random(5);
    std::normal_distribution<double> offset(0.0, 0.012);
    const auto steps = static_cast<std::int64_t>(kMinutes * 60.0 / kSixteenth);
    for (std::int64_t step = 0; step < steps; ++step) {
        const double at = static_cast<double>(step) * kSixteenth;
        const std::int64_t bar = step / 16;
        session.judge.AddStroke({"hihat", at, bar});
        session.hits.push_back({"hihat", at + offset(random), 100, HitInput::midi});
        if (step % 8 == 0) {
            session.judge.AddStroke({"kick", at, bar});
            session.hits.push_back({"kick", at + offset(random), 100, HitInput::midi});
        }
        if (step % 8 == 4) {
            session.judge.AddStroke({"snare", at, bar});
            session.hits.push_back({"snare", at + offset(random), 100, HitInput::midi});
        }
    }
    std::stable_sort(session.hits.begin(), session.hits.end(),
                     [](const PlayedHit& a, const PlayedHit& b) { return a.seconds < b.seconds; });
    return session;
}

void BM_JudgeFrameLateInASession(benchmark::State& state) {
    Session session = MakeSession();
    const double sessionEnd = kMinutes * 60.0;
    // Played up to the last minute; the benchmark runs the frames of that minute, round again.
    const double start = sessionEnd - 60.0;
    std::size_t next = 0;
    while (next < session.hits.size() && session.hits[next].seconds < start) {
        session.judge.AddHit(session.hits[next++]);
    }
    session.judge.CloseUntil(start);
    const std::size_t firstOfMinute = next;
    double now = start;
    for (auto _ : state) {
        now += kFrame;
        if (now >= sessionEnd) {
            state.PauseTiming();
            now = start + kFrame;
            next = firstOfMinute;
            state.ResumeTiming();
        }
        while (next < session.hits.size() && session.hits[next].seconds < now) {
            benchmark::DoNotOptimize(session.judge.AddHit(session.hits[next++]));
        }
        session.judge.CloseUntil(now);
        const auto bar = static_cast<std::int64_t>(now / (16 * kSixteenth));
        benchmark::DoNotOptimize(session.judge.BarSummary(bar));
        benchmark::DoNotOptimize(session.judge.Streak());
    }
}
BENCHMARK(BM_JudgeFrameLateInASession)->Unit(benchmark::kMicrosecond);

} // namespace
