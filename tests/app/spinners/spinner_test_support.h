#pragma once

#include "app/spinners/flick_rotation.h"
#include "platform/camera.h"
#include "platform/engine.h"
#include "platform/log.h"

#include <cmath>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <gtest/gtest.h>
#include <limits>
#include <numbers>
#include <string>
#include <vector>

namespace tamboro::testing {

/// The phone layout: a 1080 × 1920 screen seen by a camera 4.2473845 units wide.
inline constexpr float kOrthographicSize = 4.2473845f / 1080.0f * 1920.0f * 0.5f;
inline constexpr float kScreenHeight = 1920.0f;
inline constexpr double kFrame = 1.0 / 60.0;
inline constexpr int kNotShown = std::numeric_limits<int>::min();

/// The width of the world the camera shows across, at every screen size.
inline constexpr float kViewWidth = 4.2473845f;

/// The on-screen radius in pixels of a drum of `panelCount` faces `panelHeight` units high,
/// on a screen `screenWidth` pixels wide.
inline float RadiusPixels(int panelCount, float panelHeight = 1.0f, float screenWidth = 1080.0f) {
    const float step = 2.0f * std::numbers::pi_v<float> / static_cast<float>(panelCount);
    return panelHeight * 0.5f / std::tan(step * 0.5f) * screenWidth / kViewWidth;
}

/// Pixels of vertical drag that turn a drum of `panelCount` faces by `steps` panels: the arc
/// the front face travels.
inline float DragPixels(float steps, int panelCount, float panelHeight = 1.0f,
                        float screenWidth = 1080.0f) {
    const float step = 2.0f * std::numbers::pi_v<float> / static_cast<float>(panelCount);
    return steps * step * RadiusPixels(panelCount, panelHeight, screenWidth);
}

/// A face that remembers what it was asked to show.
class RecordingFace : public SpinnerFace {
public:
    int shown = kNotShown;
    int showCount = 0;
    void ShowValue(int value) override {
        shown = value;
        ++showCount;
    }
};

/// A face template whose root has vertical scale `height`.
platform::Template<RecordingFace> RecordingFaceTemplate(float height);

/// The smallest variant: builds its drum on enable and destroys it on disable.
class TestSpinner : public FlickRotation {
public:
    platform::Template<RecordingFace> faceTemplate;

    /// Entry `entry` of the panels as a recording face (null once destroyed).
    RecordingFace* Face(int entry) const;
    /// What entry `entry` of the panels shows.
    int ShownAt(int entry) const;
    /// The cylinder's world rotation.
    glm::quat Turn() const { return cylinder->WorldRotation(); }

protected:
    void OnActivated() override { AddPanels(faceTemplate); }
    void OnDeactivated() override { DestroyPanels(); }
};

struct SpinnerSetup {
    std::string name = "spinner";
    float x = 0.0f; // world position of the spinner's hit area
    int panelCount = 10;
    int minRow = 1;
    int maxRow = 16;
    bool isPaginated = true;
    bool isOdd = false;
    bool isEnabled = true;
    float panelHeight = 1.0f;
};

/// One MoveHandler report.
struct Report {
    std::string spinner;
    int value;
    bool operator==(const Report&) const = default;
};

/// An engine with a main camera at z −10 and spinners whose hit areas (1.2 × 2 units) sit
/// at z 0. Touch helpers queue a touch and run one frame.
class SpinnerFixture : public ::testing::Test {
protected:
    SpinnerFixture();

    TestSpinner& MakeSpinner(const SpinnerSetup& setup = {});

    /// Makes the screen `width` × `height` pixels; the camera keeps showing kViewWidth
    /// across, as the app's cameras do.
    void UseScreen(int width, int height);
    /// The pixel that shows world point (x, y).
    glm::vec2 PixelOf(float x, float y) const;
    /// The pixel at the centre of a spinner's hit area.
    glm::vec2 CentreOf(const TestSpinner& spinner) const;
    /// The pixel at fraction (x, y) of the screen, from its bottom-left corner.
    glm::vec2 FractionOf(float x, float y) const;

    void Queue(int finger, platform::TouchPhase phase, glm::vec2 position);
    void Tick(int frames = 1);
    void Touch(int finger, platform::TouchPhase phase, glm::vec2 position);
    /// Runs frames until every snap and free rotation has ended (at most 5 s).
    void Settle();

    /// A slow drag of `pixels` (positive up) in one movement sample, a pause, and a release
    /// where the finger stopped: no flick, only the snap.
    void SlowDrag(const TestSpinner& spinner, float pixels, int finger = 1);
    /// A fast vertical swipe of `pixels` over two frames.
    void FastSwipe(const TestSpinner& spinner, float pixels, int finger = 1);
    /// Press and release without movement.
    void Tap(const TestSpinner& spinner, int finger = 1);

    /// Number of "NUDGE" events logged, of any value.
    int NudgeCount() const;
    /// Number of "NUDGE" events logged with exactly this value.
    int NudgesOf(int value) const;

    platform::LogCapture log;
    platform::Engine engine;
    platform::Camera* camera = nullptr;
    glm::vec2 screen{1080.0f, kScreenHeight};
    std::vector<TestSpinner*> spinners;
    std::vector<Report> reports;
};

/// Whether two rotations are the same turn (either sign of the quaternion).
::testing::AssertionResult SameTurn(const glm::quat& actual, const glm::quat& expected);

} // namespace tamboro::testing
