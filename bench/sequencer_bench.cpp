// Cost of rendering one audio block with a busy bar: 16 hi-hats, kick, snare and the
// sixteenth clicks at 160 bpm, sounds from the default SoundFont.
// Counter "realtime_factor": seconds of audio rendered per second of CPU.

#include "platform/sequencer.h"
#include "platform/sequencer/audio_engine.h"

#include <benchmark/benchmark.h>
#include <memory>
#include <stdexcept>
#include <vector>

namespace {

using namespace tamboro::platform;

constexpr int kRate = 48000;

AudioKit LoadKit() {
    AudioResult<AudioKit> kit = LoadAudioKit(DefaultKitMapPath(), DefaultSoundFontPath(), kRate);
    if (!kit) {
        throw std::runtime_error(kit.Error());
    }
    return std::move(kit.Value());
}

void LoadBusyBar(AudioSystem& system) {
    StepSequencer& drums = *system.Sequencer("drums");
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
    drums.SetEnabled(true);
    system.Sequencer("sixteenth")->SetEnabled(true);
    system.Clock().SetTempo(160.0);
    system.Clock().Reset();
    system.Flush();
}

void RenderBlock(benchmark::State& state) {
    const auto frames = static_cast<int>(state.range(0));
    const AudioKit kit = LoadKit();
    AudioSystem system(kit.map, kit.bank, EngineOptions{}, BeatReadout::Interpolated);
    LoadBusyBar(system);
    std::vector<float> block(2 * static_cast<std::size_t>(frames));
    // Past the count-in, so voices are ringing from the first measured block.
    for (int i = 0; i < kRate / frames; ++i) {
        system.Engine().Process(block, 0);
    }
    for (auto _ : state) {
        system.Engine().Process(block, 0);
        benchmark::DoNotOptimize(block.data());
        benchmark::ClobberMemory();
    }
    const double blockSeconds = static_cast<double>(frames) / kRate;
    state.counters["realtime_factor"] = benchmark::Counter(
        blockSeconds * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["notes_per_block"] = benchmark::Counter(
        static_cast<double>(system.Statistics().notesStarted), benchmark::Counter::kAvgIterations);
}
BENCHMARK(RenderBlock)->Arg(256)->Arg(64)->Arg(1024);

void RenderBlockWhileReplacingNotes(benchmark::State& state) {
    // The worst main-thread traffic: a full note replacement batch before every block.
    const AudioKit kit = LoadKit();
    AudioSystem system(kit.map, kit.bank, EngineOptions{}, BeatReadout::Interpolated);
    LoadBusyBar(system);
    std::vector<float> block(2 * 256);
    for (auto _ : state) {
        state.PauseTiming();
        LoadBusyBar(system);
        state.ResumeTiming();
        system.Engine().Process(block, 0);
        benchmark::DoNotOptimize(block.data());
    }
}
BENCHMARK(RenderBlockWhileReplacingNotes);

} // namespace
