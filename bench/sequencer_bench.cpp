// Cost of rendering one audio block with a busy bar: 16 hi-hats, a kick on every quarter,
// the snare on 2 and 4 and the sixteenth clicks, the clock at 160 bpm (a sixteenth every
// 4500 frames at 48 kHz), sounds from the default kit.
// Counters: "realtime_factor", seconds of audio rendered per second of CPU; "notes", note
// starts inside the timed blocks; "notes_per_block", the same per block.

#include "platform/sequencer.h"
#include "platform/sequencer/audio_engine.h"

#include <benchmark/benchmark.h>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using namespace tamboro::platform;

constexpr int kRate = 48000;
constexpr double kTempo = 160.0;

const AudioKit& Kit() {
    static const AudioKit kit = [] {
        Result<AudioKit> loaded = LoadAudioKit(DefaultKitMapPath(), DefaultSoundFontPath(), kRate);
        if (!loaded) {
            throw std::runtime_error(loaded.Error());
        }
        return std::move(loaded.Value());
    }();
    return kit;
}

/// Stages the busy bar on the drum sequencer (as LoadBeat does: no clock reset).
void StageBusyBar(StepSequencer& drums) {
    drums.Clear();
    for (int step = 0; step < 16; ++step) {
        const auto at = static_cast<float>(step);
        drums.AddNote(62 + step % 2, at, at + 2.0f, 1.0f);
        if (step % 4 == 0) {
            drums.AddNote(60, at, at + 2.0f, 1.0f);
        }
        if (step % 8 == 4) {
            drums.AddNote(61, at, at + 2.0f, 1.0f);
        }
    }
}

void StartBusyBar(AudioSystem& system) {
    StageBusyBar(*system.Sequencer("drums"));
    system.Sequencer("drums")->SetEnabled(true);
    system.Sequencer("sixteenth")->SetEnabled(true);
    system.Clock().SetTempo(kTempo);
    system.Clock().Reset();
    system.Flush();
}

/// Renders one second, so the count-in is over and voices ring from the first timed block.
void PlayInto(AudioSystem& system, std::vector<float>& block) {
    const auto frames = static_cast<int>(block.size() / 2);
    for (int i = 0; i < kRate / frames + 1; ++i) {
        system.Engine().Process(block, 0);
    }
}

void ReportNotes(benchmark::State& state, std::uint64_t notes) {
    state.SetLabel(DefaultSoundFontPath() + ", 48 kHz, 32 voices, clock 160 bpm");
    state.counters["notes"] = static_cast<double>(notes);
    state.counters["notes_per_block"] =
        benchmark::Counter(static_cast<double>(notes), benchmark::Counter::kAvgIterations);
}

void RenderBlock(benchmark::State& state) {
    const auto frames = static_cast<int>(state.range(0));
    AudioSystem system(Kit().map, Kit().bank, EngineOptions{}, BeatReadout::Interpolated);
    StartBusyBar(system);
    std::vector<float> block(2 * static_cast<std::size_t>(frames));
    PlayInto(system, block);
    const std::uint64_t before = system.Statistics().notesStarted;
    for (auto _ : state) {
        system.Engine().Process(block, 0);
        benchmark::DoNotOptimize(block.data());
        benchmark::ClobberMemory();
    }
    const double blockSeconds = static_cast<double>(frames) / kRate;
    state.counters["realtime_factor"] = benchmark::Counter(
        blockSeconds * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    ReportNotes(state, system.Statistics().notesStarted - before);
}
BENCHMARK(RenderBlock)->Arg(256)->Arg(64)->Arg(1024);

void RenderBlockWhileReplacingNotes(benchmark::State& state) {
    // The worst main-thread traffic: the whole bar replaced before every block while it
    // plays on (the clock keeps running, so the timed blocks start notes).
    AudioSystem system(Kit().map, Kit().bank, EngineOptions{}, BeatReadout::Interpolated);
    StartBusyBar(system);
    std::vector<float> block(2 * 256);
    PlayInto(system, block);
    const std::uint64_t before = system.Statistics().notesStarted;
    for (auto _ : state) {
        state.PauseTiming();
        StageBusyBar(*system.Sequencer("drums"));
        system.Flush();
        state.ResumeTiming();
        system.Engine().Process(block, 0);
        benchmark::DoNotOptimize(block.data());
    }
    ReportNotes(state, system.Statistics().notesStarted - before);
}
BENCHMARK(RenderBlockWhileReplacingNotes);

} // namespace
