// `tamboro script` from launch to the main screen, in process: the catalogue, the sound
// bank, the engine with every window, the logo and the five-window load on the 60 fps clock
// with offline audio, and one shot of the main screen at 1080 × 1920. The script's waits
// are frames of the app's clock, not sleeps, so the CPU time is the whole cost.
// Target: at most 0.6 s of CPU time in the release build.
#include "desktop/script.h"
#include "desktop/script_runner.h"

#include <benchmark/benchmark.h>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace {

using namespace tamboro::desktop;

// Until the main windows are up (they appear 1.1 s after launch), then a shot.
constexpr const char* kScript = "wait 1.2\nshot main\n";

class OutputFolder {
public:
    OutputFolder() {
        std::string name =
            (std::filesystem::temp_directory_path() / "tamboro-bench-XXXXXX").string();
        if (::mkdtemp(name.data()) != nullptr) {
            path_ = name;
        }
    }
    ~OutputFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    OutputFolder(const OutputFolder&) = delete;
    OutputFolder& operator=(const OutputFolder&) = delete;
    const std::filesystem::path& Path() const { return path_; }

private:
    std::filesystem::path path_;
};

void BM_ScriptStartUpToMainScreen(benchmark::State& state) {
    const tamboro::platform::Result<std::vector<ScriptStep>> script =
        ParseScript(kScript, "startup");
    const OutputFolder out;
    if (!script.HasValue() || out.Path().empty()) {
        state.SkipWithError("cannot set up the run");
        return;
    }
    for (auto _ : state) {
        const ScriptRunReport report = RunScript(
            script.Value(), ScriptRunOptions{out.Path(), {1080, 1920}, {}}, SharedOptions{});
        if (report.status != 0 || report.shots != 1) {
            state.SkipWithError("the run failed");
            return;
        }
        benchmark::DoNotOptimize(report.frames);
    }
}
BENCHMARK(BM_ScriptStartUpToMainScreen)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime()
    ->Iterations(5)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);

} // namespace
