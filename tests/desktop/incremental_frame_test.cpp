// The window draws a frame only when its picture changed, and then only the box around
// the parts that changed. Through a session of the whole app (start-up, the tour's card, a
// spinner drag, spin it, hear it, play-along), every frame the window keeps or draws must
// be, pixel for pixel, the frame drawn afresh.

#include "app/scenes/play_along_layout.h"
#include "desktop/app_session.h"
#include "platform/log.h"
#include "platform/render/frame_renderer.h"
#include "platform/render/image.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <memory>
#include <string>

namespace tamboro::desktop {
namespace {

constexpr platform::ScreenSize kScreen{180, 320};
constexpr double kFrame = 1.0 / 60.0;

class IncrementalFrameTest : public ::testing::Test {
protected:
    IncrementalFrameTest() {
        SharedOptions shared;
        shared.usageEvents = false;
        AppSessionOptions options;
        options.screen = kScreen;
        options.audio = AudioOutput::Offline;
        // Never this test program: run as the exporter it would start the whole suite again.
        options.exportProgram = "/bin/false";
        session = AppSession::Start(LoadAppCatalogue(shared, "test"), shared, options, "test");
    }

    // A point given as fractions of the screen from its top-left, in engine pixels.
    static glm::vec2 At(float x, float y) {
        return {x * static_cast<float>(kScreen.width),
                (1.0f - y) * static_cast<float>(kScreen.height)};
    }
    void Touch(platform::TouchPhase phase, glm::vec2 point) {
        session->Engine().GetInput().QueueTouch(1, phase, point);
    }
    void Tap(float x, float y) {
        Touch(platform::TouchPhase::Began, At(x, y));
        Frames(1);
        Touch(platform::TouchPhase::Ended, At(x, y));
        Frames(1);
    }

    // Runs frames as the window does, and compares each with a fresh drawing.
    void Frames(int count) {
        for (int i = 0; i < count; ++i) {
            session->Engine().Tick(kFrame);
            session->Offline()->AdvanceSeconds(kFrame);
            drawn += window.RenderFrameIfChanged(session->Engine(), shown) ? 1 : 0;
            fresh.RenderFrame(session->Engine(), expected);
            ++frames;
            const auto pixels = static_cast<std::size_t>(kScreen.width) * kScreen.height;
            if (!std::equal(shown.Data(), shown.Data() + pixels, expected.Data())) {
                ++wrong;
            }
        }
    }

    const platform::LogCapture quiet;
    std::unique_ptr<AppSession> session;
    platform::FrameRenderer window;
    platform::FrameRenderer fresh;
    platform::Image shown = platform::Image::Create(kScreen.width, kScreen.height).Value();
    platform::Image expected = platform::Image::Create(kScreen.width, kScreen.height).Value();
    int frames = 0;
    int drawn = 0;
    int wrong = 0;
};

TEST_F(IncrementalFrameTest, EveryFrameKeptOrDrawnIsTheFreshOne) {
    ASSERT_NE(session, nullptr);
    Frames(150);           // the loading window, then the main screen with the tour's first card
    Tap(0.2333f, 0.6177f); // dismiss the tour
    Frames(40);
    Touch(platform::TouchPhase::Began, At(0.62f, 0.45f)); // drag the third spinner up
    for (int i = 0; i < 12; ++i) {
        Frames(1);
        Touch(platform::TouchPhase::Moved, At(0.62f, 0.45f - 0.0125f * static_cast<float>(i)));
    }
    Touch(platform::TouchPhase::Ended, At(0.62f, 0.3f));
    Frames(60);
    Tap(0.5f, 0.75f); // spin it: every unlocked spinner turns
    Frames(90);
    Tap(0.2667f, 0.85f); // hear it
    Frames(30);
    Tap(0.2667f, 0.85f);
    Frames(20);
    Tap(0.2667f, 0.9375f); // play along
    Frames(40);
    Tap(0.5f, layout::play::PLAY_ROW.Centre() / layout::REFERENCE_HEIGHT); // play
    Frames(60);
    EXPECT_EQ(wrong, 0) << "of " << frames << " frames, " << drawn << " drawn";
    EXPECT_LT(drawn, frames) << "frames at rest are kept";
    EXPECT_GT(drawn, 60) << "what moves is drawn";
}

} // namespace
} // namespace tamboro::desktop
