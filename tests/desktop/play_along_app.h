#pragma once
// The whole app as `tamboro script` runs it (every window, offline audio in lockstep with
// a 60 fps clock), driven from a test: taps on canvas controls by their rectangles, the
// main screen's way into the play-along screen, and shots.

#include "desktop/app_session.h"
#include "desktop/touch_feeder.h"
#include "platform/engine.h"
#include "platform/render/frame_renderer.h"
#include "platform/render/image.h"
#include "platform/ui.h"
#include "tests/support/temporary_folder.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

namespace tamboro::test_support {

class PlayAlongApp {
public:
    static constexpr double FRAME_SECONDS = 1.0 / 60.0;

    /// Starts the app at `screen` and runs it until the windows of the start-up are shown.
    explicit PlayAlongApp(platform::ScreenSize screen = {1080, 1920});

    platform::Engine& Engine() { return session_->Engine(); }
    platform::OfflineAudio& Audio() { return *session_->Offline(); }
    const TemporaryFolder& Folder() const { return folder_; }

    void RunFrames(int frames);
    void RunSeconds(double seconds) { RunFrames(static_cast<int>(seconds * 60.0 + 0.5)); }
    /// Taps the middle of `object`'s rectangle (press, one frame, release, one frame).
    void Tap(const platform::SceneObject& object);
    /// The centre of `object`'s rectangle in screen pixels (y up).
    glm::vec2 ScreenCentre(const platform::SceneObject& object);
    void PressKey(platform::Key key);
    /// Opens the play-along screen as the main screen's play-along button does, and runs
    /// until the main window's exit animation has ended.
    void OpenPlayAlong();
    /// Writes the frame as NAME.png into the folder named by TAMBORO_SHOT_DIR, else into the
    /// test's own folder; returns the file.
    std::filesystem::path Shot(const std::string& name);

private:
    TemporaryFolder folder_;
    std::unique_ptr<desktop::AppSession> session_;
    desktop::TouchFeeder feeder_;
    std::unique_ptr<platform::FrameRenderer> renderer_;
    std::optional<platform::Image> image_;
    platform::ScreenSize screen_;
};

} // namespace tamboro::test_support
