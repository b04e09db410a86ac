// One app frame of the play-along screen while it plays sixteenth clicks with note flash,
// metronome line and sticking labels on: the whole app (every window, offline audio in
// lockstep) ticked and drawn at 1080 × 1920. Targets (release build): at most 8 ms median
// per frame, and no frame over 16 ms while the settings popup slides in and out.
#include "app/profile/settings_manager.h"
#include "app/screens/main_scene_activator.h"
#include "app/screens/popup_menu_activator.h"
#include "app/screens/tamboro_scene_activator.h"
#include "app/shell/game_window.h"
#include "app/shell/global_logic_activator.h"
#include "app/shell/interface_controller.h"
#include "desktop/app_session.h"
#include "platform/log.h"
#include "platform/render/frame_renderer.h"
#include "platform/render/image.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <memory>
#include <optional>
#include <vector>

namespace {

using namespace tamboro;
using Clock = std::chrono::steady_clock;

constexpr double kFrame = 1.0 / 60.0;

class PlayingScreen {
public:
    PlayingScreen() {
        previous_ = platform::Log::SetSink([](platform::LogLevel, std::string_view) {});
        desktop::SharedOptions shared;
        shared.usageEvents = false;
        shared.prefsPath = "";
        desktop::AppSessionOptions options;
        options.screen = {1080, 1920};
        options.audio = desktop::AudioOutput::Offline;
        session_ = desktop::AppSession::Start(desktop::LoadAppCatalogue(shared, "bench"), shared,
                                              options, "bench");
        Run(180);
        SettingsManager& settings = *SettingsManager::Instance();
        settings.UpdateCurrentVariation("SRV01"); // a hi-hat on every sixteenth
        Run(60);
        settings.UpdateMetroStyle(2);
        settings.UpdateMetroSpeed(160);
        if (!settings.IsDrumStickingEnabled()) {
            settings.UpdateDrumSticking();
        }
        MainSceneActivator::Instance()->TamboroHandler();
        Run(30);
        TamboroSceneActivator::Instance()->PlayKeyPressed();
        Run(120);
        // Fonts, shaped labels and pictures are loaded on the first frames drawn.
        for (int i = 0; i < 30; ++i) {
            Frame();
        }
    }
    ~PlayingScreen() { platform::Log::SetSink(std::move(previous_)); }

    /// One frame: logic, audio of the frame, and the drawing. Returns its seconds.
    double Frame() {
        const auto start = Clock::now();
        session_->Engine().Tick(kFrame);
        session_->Offline()->AdvanceSeconds(kFrame);
        renderer_.RenderFrame(session_->Engine(), *image_);
        return std::chrono::duration<double>(Clock::now() - start).count();
    }
    void Run(int frames) {
        for (int i = 0; i < frames; ++i) {
            session_->Engine().Tick(kFrame);
            session_->Offline()->AdvanceSeconds(kFrame);
        }
    }

private:
    platform::LogSink previous_;
    std::unique_ptr<desktop::AppSession> session_;
    platform::FrameRenderer renderer_;
    std::optional<platform::Image> image_ = platform::Image::Create(1080, 1920).Value();
};

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

void PlayAlongFrame(benchmark::State& state) {
    PlayingScreen screen;
    std::vector<double> frames;
    for (auto _ : state) {
        frames.push_back(screen.Frame());
    }
    state.counters["median_ms"] = Median(frames) * 1e3;
    state.counters["max_ms"] = *std::max_element(frames.begin(), frames.end()) * 1e3;
}
BENCHMARK(PlayAlongFrame)->Iterations(1200)->Unit(benchmark::kMillisecond);

// The settings popup slides in over the playing screen and out again: every frame of both
// slides is timed.
void SettingsPopupSlide(benchmark::State& state) {
    PlayingScreen screen;
    std::vector<double> frames;
    for (auto _ : state) {
        PopupMenuActivator::Instance()->SettingsPressed(nullptr);
        for (int i = 0; i < 24; ++i) {
            frames.push_back(screen.Frame());
        }
        PopupMenuActivator::Instance()->HideSettings();
        for (int i = 0; i < 24; ++i) {
            frames.push_back(screen.Frame());
        }
    }
    state.counters["median_ms"] = Median(frames) * 1e3;
    state.counters["max_ms"] = *std::max_element(frames.begin(), frames.end()) * 1e3;
}
BENCHMARK(SettingsPopupSlide)->Iterations(20)->Unit(benchmark::kMillisecond);

} // namespace
