/*
 * Runs a complete app session with offline audio and its files in a temporary folder, stepped
 * frame by frame from a test. Touches and keys are only queued; they take effect in the frames run
 * afterwards, so each input method runs its own frames. Engine and audio advance by the same time
 * per frame, which keeps them in step. A failed start, a control without a canvas or an unwritten
 * shot throws std::runtime_error.
 */
#include "tests/desktop/play_along_app.h"

#include "app/screens/main_scene_activator.h"
#include "app/screens/tamboro_scene_activator.h"
#include "app/shell/game_window.h"
#include "app/shell/global_logic_activator.h"
#include "app/shell/interface_controller.h"
#include "platform/render/image.h"

#include <cstdlib>
#include <stdexcept>

namespace tamboro::test_support {

PlayAlongApp::PlayAlongApp(platform::ScreenSize screen) : screen_(screen) {
    desktop::SharedOptions shared;
    shared.usageEvents = false;
    shared.prefsPath = (folder_.Path() / "preferences.json").string();
    CatalogueLoadResult catalogue = desktop::LoadAppCatalogue(shared, "play-along test");
    desktop::AppSessionOptions options;
    options.screen = screen;
    options.audio = desktop::AudioOutput::Offline;
#ifdef TAMBORO_BINARY
    options.exportProgram = TAMBORO_BINARY;
#endif
    options.exportFolder = folder_.Path() / "Music" / "Tamboro";
    session_ = desktop::AppSession::Start(std::move(catalogue), shared, options, "play-along test");
    if (session_ == nullptr) {
        throw std::runtime_error("the app did not start");
    }
    // The logo's pulse and the five windows.
    RunSeconds(3.0);
}

void PlayAlongApp::RunFrames(int frames) {
    for (int i = 0; i < frames; ++i) {
        // Queued before the tick, so the engine sees this frame's touches in this frame.
        feeder_.QueueFrame(Engine().GetInput());
        Engine().Tick(FRAME_SECONDS);
        Audio().AdvanceSeconds(FRAME_SECONDS);
    }
}

glm::vec2 PlayAlongApp::ScreenCentre(const platform::SceneObject& object) {
    const auto* rect = object.GetComponent<platform::RectTransform>();
    platform::Canvas* canvas = rect != nullptr ? rect->RootCanvas() : nullptr;
    if (canvas == nullptr) {
        throw std::runtime_error("no canvas above " + object.Name());
    }
    // Layout comes first so the bounds are current; the scale factor then turns canvas units into
    // screen pixels.
    canvas->Layout();
    return rect->CanvasBounds().Centre() * canvas->ScaleFactor(screen_);
}

void PlayAlongApp::Tap(const platform::SceneObject& object) {
    // Taken once, so the release lands where the press did even if the object moves in between.
    const glm::vec2 at = ScreenCentre(object);
    feeder_.Press(0, at);
    RunFrames(1);
    feeder_.Release(0, at);
    RunFrames(1);
}

void PlayAlongApp::PressKey(platform::Key key) {
    Engine().GetInput().QueueKey(key);
    RunFrames(1);
}

void PlayAlongApp::OpenPlayAlong() {
    MainSceneActivator::Instance()->TamboroHandler();
    // The main window's exit animation, whose end finishes the switch.
    RunSeconds(0.4);
}

std::filesystem::path PlayAlongApp::Shot(const std::string& name) {
    // Made at the first shot and reused, so a test without shots creates no renderer.
    if (renderer_ == nullptr) {
        renderer_ = std::make_unique<platform::FrameRenderer>();
        image_ = platform::Image::Create(screen_.width, screen_.height).Value();
    }
    renderer_->RenderFrame(Engine(), *image_);
    const char* chosen = std::getenv("TAMBORO_SHOT_DIR");
    const std::filesystem::path folder = chosen != nullptr ? chosen : folder_.Path();
    const std::filesystem::path path = folder / (name + ".png");
    if (const platform::Result<void> written = image_->WritePng(path.string());
        !written.HasValue()) {
        throw std::runtime_error(written.Error());
    }
    return path;
}

} // namespace tamboro::test_support
