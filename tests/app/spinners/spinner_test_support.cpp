/*
 * Drives bare spinners in an engine with one camera, so touch handling can be tested without the
 * app's windows. MakeSpinner builds a spinner whose faces record the values they are given, and
 * adds its moves to reports. The gesture helpers turn its world position into pixels through
 * PixelOf, which works from screen and kViewWidth and not from the camera, so the screen size must
 * be changed through UseScreen to keep the two in step.
 */
#include "spinner_test_support.h"

#include "platform/analytics.h"
#include "platform/physics.h"
#include "platform/ui.h"

#include <cmath>

namespace tamboro::testing {

platform::Template<RecordingFace> RecordingFaceTemplate(float height) {
    return {"face.recording", [height](platform::SceneObject& parent) -> RecordingFace& {
                platform::SceneObject& root = parent.CreateChild("face");
                root.SetLocalScale({1.0f, height, 1.0f});
                return root.AddComponent<RecordingFace>();
            }};
}

RecordingFace* TestSpinner::Face(int entry) const {
    SpinnerFace* face = Panels().at(static_cast<std::size_t>(entry)).Get();
    return dynamic_cast<RecordingFace*>(face);
}

// kNotShown comes back both for a destroyed face and for one that has not been given a value yet.
int TestSpinner::ShownAt(int entry) const {
    const RecordingFace* face = Face(entry);
    return face != nullptr ? face->shown : kNotShown;
}

SpinnerFixture::SpinnerFixture() {
    platform::SceneObject& object = engine.CreateObject("camera");
    object.SetLocalPosition({0.0f, 0.0f, -10.0f});
    camera = &object.AddComponent<platform::Camera>();
    camera->SetOrthographicSize(kOrthographicSize);
    camera->SetMain(true);
}

void SpinnerFixture::UseScreen(int width, int height) {
    engine.SetScreen({width, height});
    screen = {static_cast<float>(width), static_cast<float>(height)};
    // Half the visible height for a fixed width: 1080 by 1920 gives 4.2473845 / 1080 * 1920 * 0.5
    // = 3.775, the size the constructor sets.
    camera->SetOrthographicSize(kViewWidth / screen.x * screen.y * 0.5f);
}

TestSpinner& SpinnerFixture::MakeSpinner(const SpinnerSetup& setup) {
    // The scope spans the whole build because OnActivated makes the panels from faceTemplate,
    // which is set after AddComponent.
    const platform::Engine::BuildScope scope(engine);
    platform::SceneObject& root = engine.CreateObject(setup.name);
    root.SetLocalPosition({setup.x, 0.0f, 0.0f});
    root.AddComponent<platform::BoxCollider>().SetSize({1.2f, 2.0f, 1.0f});
    platform::SceneObject& drum = root.CreateChild("cylinder");
    TestSpinner& spinner = root.AddComponent<TestSpinner>();
    spinner.faceTemplate = RecordingFaceTemplate(setup.panelHeight);
    spinner.cylinder = drum.Self();
    spinner.panelCount = setup.panelCount;
    spinner.minRow = setup.minRow;
    spinner.maxRow = setup.maxRow;
    spinner.isPaginated = setup.isPaginated;
    spinner.isOdd = setup.isOdd;
    spinner.isEnabled = setup.isEnabled;
    spinner.MoveHandler = [this](FlickRotation& moved, int value) {
        reports.push_back({moved.Object().Name(), value});
    };
    // Settle reads through these plain pointers, so a listed spinner must still exist when it
    // runs.
    spinners.push_back(&spinner);
    return spinner;
}

// Assumes a camera at x 0 and y 0. On the 1080 by 1920 screen world (0, 0) is pixel (540, 960),
// and a quarter of the view width to the right is 0.75 * 1080 = 810 across.
glm::vec2 SpinnerFixture::PixelOf(float x, float y) const {
    const float viewHeight = kViewWidth / screen.x * screen.y;
    return {(x / kViewWidth + 0.5f) * screen.x, (y / viewHeight + 0.5f) * screen.y};
}

glm::vec2 SpinnerFixture::FractionOf(float x, float y) const {
    return {x * screen.x, y * screen.y};
}

glm::vec2 SpinnerFixture::CentreOf(const TestSpinner& spinner) const {
    const glm::vec3 position = spinner.Object().WorldPosition();
    return PixelOf(position.x, position.y);
}

// No frame runs here, so samples of several fingers can be put into the same frame.
void SpinnerFixture::Queue(int finger, platform::TouchPhase phase, glm::vec2 position) {
    engine.GetInput().QueueTouch(finger, phase, position);
}

void SpinnerFixture::Tick(int frames) {
    for (int i = 0; i < frames; ++i) {
        engine.Tick(kFrame);
    }
}

void SpinnerFixture::Touch(int finger, platform::TouchPhase phase, glm::vec2 position) {
    Queue(finger, phase, position);
    Tick();
}

void SpinnerFixture::Settle() {
    for (int frame = 0; frame < 300; ++frame) {
        bool moving = false;
        for (const TestSpinner* spinner : spinners) {
            moving = moving || spinner->IsFlicked() || spinner->RotationTime() > 0.0f;
        }
        if (!moving) {
            return;
        }
        Tick();
    }
    ADD_FAILURE() << "spinners still moving after 5 s";
}

void SpinnerFixture::SlowDrag(const TestSpinner& spinner, float pixels, int finger) {
    const glm::vec2 start = CentreOf(spinner);
    const glm::vec2 end = start + glm::vec2(0.0f, pixels);
    Touch(finger, platform::TouchPhase::Began, start);
    Touch(finger, platform::TouchPhase::Moved, end);
    // The still sample means the finger has no speed left at the release.
    Touch(finger, platform::TouchPhase::Stationary, end);
    Touch(finger, platform::TouchPhase::Ended, end);
}

void SpinnerFixture::FastSwipe(const TestSpinner& spinner, float pixels, int finger) {
    const glm::vec2 start = CentreOf(spinner);
    const glm::vec2 end = start + glm::vec2(0.0f, pixels);
    Touch(finger, platform::TouchPhase::Began, start);
    Touch(finger, platform::TouchPhase::Moved, end);
    Touch(finger, platform::TouchPhase::Ended, end);
}

void SpinnerFixture::Tap(const TestSpinner& spinner, int finger) {
    Touch(finger, platform::TouchPhase::Began, CentreOf(spinner));
    Touch(finger, platform::TouchPhase::Ended, CentreOf(spinner));
}

int SpinnerFixture::NudgeCount() const {
    int count = 0;
    for (const platform::LogLine& line : log.Lines()) {
        // The space after NUDGE keeps out events whose names merely start with it.
        count += line.message.starts_with("[analytics] NUDGE ") ? 1 : 0;
    }
    return count;
}

int SpinnerFixture::NudgesOf(int value) const {
    const std::string expected =
        platform::analytics::EventLine("NUDGE", {{"value", std::int64_t{value}}});
    int count = 0;
    for (const platform::LogLine& line : log.Lines()) {
        // The whole line is compared, so a value of 1 does not also match 10.
        count += line.level == platform::LogLevel::Info && line.message == expected ? 1 : 0;
    }
    return count;
}

::testing::AssertionResult SameTurn(const glm::quat& actual, const glm::quat& expected) {
    // A quaternion and its negation are the same rotation, so the sign of the dot product is
    // dropped.
    const float alignment = std::abs(glm::dot(actual, expected));
    // For unit quaternions the dot product is the cosine of half the angle between the turns, so
    // this limit accepts about 0.5 degrees.
    if (alignment > 1.0f - 1e-5f) {
        return ::testing::AssertionSuccess();
    }
    const float degrees = glm::degrees(2.0f * std::acos(std::min(alignment, 1.0f)));
    return ::testing::AssertionFailure() << "rotations differ by " << degrees << " degrees";
}

} // namespace tamboro::testing
