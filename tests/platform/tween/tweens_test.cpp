/*
 * Drives the tween builders through an engine advanced in fixed steps and checks where values
 * land, on which frame completions fire and what cancels or replaces a tween. Tests configure a
 * tween, call `Start`, then step the engine and compare object state with hand-computed values.
 * Completion callbacks write into a shared journal, so one vector comparison covers both which
 * callbacks ran and in what order. Component doubles supply colour and opacity targets, and a
 * parameterised suite runs the same start, halfway and end checks over the tweenable properties
 * and value types.
 */
#include "platform/log.h"
#include "platform/tween.h"

#include <algorithm>
#include <functional>
#include <glm/gtc/quaternion.hpp>
#include <gtest/gtest.h>
#include <ostream>
#include <string>
#include <vector>

namespace tamboro::platform {
namespace {

// A double, while tween durations are floats: 0.3f widened to double is slightly more than 0.1 +
// 0.1 + 0.1. Tests that expect an end on the third frame therefore also pin that such rounding
// doesn't cost an extra frame.
constexpr double kStep = 0.1; // one frame; durations below are whole numbers of frames

// A colour target, as UI images and labels will be.
class Swatch : public Component, public Tintable {
public:
    glm::vec4 colour{1.0f, 1.0f, 1.0f, 1.0f};
    glm::vec4 TweenColour() const override { return colour; }
    void SetTweenColour(const glm::vec4& value) override { colour = value; }
};

// An opacity target that remembers every value it was given.
class Group : public Component, public Fadable {
public:
    float opacity = 1.0f;
    // Lets a test check the intermediate writes too, since a value out of range halfway would
    // leave no trace in `opacity` at the end. Assigning `opacity` directly bypasses this list.
    std::vector<float> history;
    float TweenOpacity() const override { return opacity; }
    void SetTweenOpacity(float value) override {
        opacity = value;
        history.push_back(value);
    }
};

// Journals its Update and LateUpdate, to place completions within the frame.
class FrameMarker : public Component {
public:
    // Keeps a reference, so the journal must outlive the component and the engine that owns it.
    explicit FrameMarker(std::vector<std::string>& journal) : journal_(journal) {}

protected:
    void Update() override { journal_.push_back("Update"); }
    void LateUpdate() override { journal_.push_back("LateUpdate"); }

private:
    std::vector<std::string>& journal_;
};

class TweensTest : public ::testing::Test {
protected:
    // Declared before `engine` on purpose: members are destroyed in reverse order, so the journal
    // still exists while the engine tears down components and callbacks that refer to it.
    std::vector<std::string> journal;
    Engine engine;
    // Initialised from `engine`, so it must be declared after it. The reference is good only until
    // the object is really removed; tests that destroy it don't read it after the next tick.
    SceneObject& object = engine.CreateObject("panel");

    void Tick(int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            engine.Tick(kStep);
        }
    }
    // Builds a callback that appends `entry` to the journal. It owns its copy of the text and can
    // be called repeatedly, but it captures `this`, so it must not outlive the fixture.
    std::function<void()> Note(std::string entry) {
        return [this, entry = std::move(entry)] { journal.push_back(entry); };
    }
};

void ExpectVec3Near(const glm::vec3& actual, const glm::vec3& expected, float tolerance = 1e-5f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// --- Values and timing ------------------------------------------------------------------

TEST_F(TweensTest, MoveEndsExactlyOnItsLastFrameAndThenCompletes) {
    object.SetLocalPosition({1.0f, 0.0f, 0.0f});
    // -2/3 has no exact float form, so the equality check at the end would expose rounding left
    // over in the final value.
    const glm::vec3 end{1.0f, 4.0f, -2.0f / 3.0f};
    const TweenHandle tween = Tweens::MoveLocal(object, end, 0.3f).OnComplete(Note("done")).Start();

    Tick();
    // One of three frames gives progress 1/3: x stays at 1 because start and end agree, y is 4 / 3
    // and z is (-2/3) / 3 = -2/9.
    ExpectVec3Near(object.LocalPosition(), {1.0f, 4.0f / 3.0f, -2.0f / 9.0f});
    Tick();
    EXPECT_TRUE(tween.IsRunning());
    EXPECT_TRUE(journal.empty());
    Tick();
    EXPECT_EQ(object.LocalPosition(), end); // exactly, not nearly
    EXPECT_EQ(journal, std::vector<std::string>{"done"});
    EXPECT_FALSE(tween.IsRunning());
    // Further frames show that the completion fires once and isn't repeated after the end.
    Tick(3);
    EXPECT_EQ(journal.size(), 1u);
}

TEST_F(TweensTest, CompletionFiresInTheAnimateStepAfterTheEndValueIsSet) {
    object.AddComponent<FrameMarker>(journal);
    Tick(); // FrameMarker starts
    // Drops what the first frame journaled, so the comparison below covers exactly one frame.
    journal.clear();
    Tweens::ScaleLocal(object, glm::vec3(2.0f), 0.1f)
        .OnComplete([this] {
            // Checked inside the callback because a check after the tick couldn't tell whether the
            // value was set before or after the completion ran.
            EXPECT_EQ(object.LocalScale(), glm::vec3(2.0f));
            journal.push_back("complete");
        })
        .Start();
    Tick();
    EXPECT_EQ(journal, (std::vector<std::string>{"Update", "complete", "LateUpdate"}));
}

// One row of the parameterised test. It holds functions rather than a started tween because the
// rows are built before the test has created its engine.
struct PropertyCase {
    // Also becomes the suffix of the generated test name, so it must be unique among the rows and
    // use only characters googletest accepts there.
    std::string name;
    // Starts a 0.2 s linear tween of the property from (0, 0, 0, 0) to (1, 2, 3, 4) (as far
    // as the property has components) on the fixture's object.
    std::function<TweenHandle(SceneObject&, glm::vec4& sink)> start;
    // Reads the property back (value tweens read the sink their setter fills).
    std::function<glm::vec4(const SceneObject&, const glm::vec4& sink)> read;
    // Components the property lacks are zero here and in what `read` returns, so the test can
    // compare four components without knowing the type.
    glm::vec4 end;
};

// Test names show the case's name, not its bytes.
void PrintTo(const PropertyCase& tested, std::ostream* out) {
    *out << tested.name;
}

std::vector<PropertyCase> PropertyCases() {
    return {
        {"LocalPosition",
         [](SceneObject& o, glm::vec4&) {
             return Tweens::MoveLocal(o, {1, 2, 3}, 0.2f).From(glm::vec3(0.0f)).Start();
         },
         [](const SceneObject& o, const glm::vec4&) { return glm::vec4(o.LocalPosition(), 0); },
         {1, 2, 3, 0}},
        {"LocalScale",
         [](SceneObject& o, glm::vec4&) {
             return Tweens::ScaleLocal(o, {1, 2, 3}, 0.2f).From(glm::vec3(0.0f)).Start();
         },
         [](const SceneObject& o, const glm::vec4&) { return glm::vec4(o.LocalScale(), 0); },
         {1, 2, 3, 0}},
        {"Colour",
         [](SceneObject& o, glm::vec4&) {
             // The component has to be there before `Start`, which refuses a colour tween on an
             // object without a Tintable; the opacity row adds its Group first for the same
             // reason.
             o.AddComponent<Swatch>();
             return Tweens::Colour(o, {1.0f, 0.5f, 0.25f, 1.0f}, 0.2f)
                 .From(glm::vec4(0.0f))
                 .Start();
         },
         [](const SceneObject& o, const glm::vec4&) { return o.GetComponent<Swatch>()->colour; },
         {1.0f, 0.5f, 0.25f, 1.0f}},
        {"Opacity",
         [](SceneObject& o, glm::vec4&) {
             o.AddComponent<Group>();
             return Tweens::Opacity(o, 1.0f, 0.2f).From(0.0f).Start();
         },
         [](const SceneObject& o, const glm::vec4&) {
             return glm::vec4(o.GetComponent<Group>()->opacity, 0, 0, 0);
         },
         {1, 0, 0, 0}},
        {"ValueFloat",
         [](SceneObject& o, glm::vec4& sink) {
             // The setter keeps a reference to the caller's sink, so the sink has to stay alive
             // for as long as the tween can write.
             return Tweens::Value<float>(o, "v", 0.0f, 1.0f, 0.2f,
                                         [&sink](float v) { sink = glm::vec4(v, 0, 0, 0); })
                 .Start();
         },
         [](const SceneObject&, const glm::vec4& sink) { return sink; },
         {1, 0, 0, 0}},
        {"ValueVec2",
         [](SceneObject& o, glm::vec4& sink) {
             return Tweens::Value<glm::vec2>(o, "v", glm::vec2(0.0f), {1, 2}, 0.2f,
                                             [&sink](glm::vec2 v) { sink = glm::vec4(v, 0, 0); })
                 .Start();
         },
         [](const SceneObject&, const glm::vec4& sink) { return sink; },
         {1, 2, 0, 0}},
        {"ValueVec3",
         [](SceneObject& o, glm::vec4& sink) {
             return Tweens::Value<glm::vec3>(o, "v", glm::vec3(0.0f), {1, 2, 3}, 0.2f,
                                             [&sink](glm::vec3 v) { sink = glm::vec4(v, 0); })
                 .Start();
         },
         [](const SceneObject&, const glm::vec4& sink) { return sink; },
         {1, 2, 3, 0}},
        {"ValueVec4",
         [](SceneObject& o, glm::vec4& sink) {
             return Tweens::Value<glm::vec4>(o, "v", glm::vec4(0.0f), {1, 2, 3, 4}, 0.2f,
                                             [&sink](glm::vec4 v) { sink = v; })
                 .Start();
         },
         [](const SceneObject&, const glm::vec4& sink) { return sink; },
         {1, 2, 3, 4}},
    };
}

class TweenPropertyTest : public ::testing::TestWithParam<PropertyCase> {};

TEST_P(TweenPropertyTest, StartsAtFromPassesHalfwayAndEndsExactly) {
    Engine engine;
    SceneObject& object = engine.CreateObject("target");
    // Starts at -1 so that reading zero right after `Start` proves the setter was called; a sink
    // that began at zero would pass without any write.
    glm::vec4 sink{-1.0f};
    const PropertyCase& property = GetParam();
    const TweenHandle tween = property.start(object, sink);
    ASSERT_TRUE(tween.IsRunning());
    EXPECT_EQ(property.read(object, sink), glm::vec4(0.0f)); // `From` applies at Start

    engine.Tick(kStep);
    const glm::vec4 half = property.read(object, sink);
    for (int i = 0; i < 4; ++i) {
        // For the row ending on (1, 2, 3, 4) this expects (0.5, 1, 1.5, 2). Interpolated values
        // get a tolerance, while the end value below must match exactly.
        EXPECT_NEAR(half[i], property.end[i] * 0.5f, 1e-5f) << "component " << i;
    }
    engine.Tick(kStep);
    EXPECT_EQ(property.read(object, sink), property.end);
    EXPECT_FALSE(tween.IsRunning());
}

INSTANTIATE_TEST_SUITE_P(EveryProperty, TweenPropertyTest, ::testing::ValuesIn(PropertyCases()),
                         [](const auto& tested) { return tested.param.name; });

TEST_F(TweensTest, RotationTakesTheShorterArcAndEndsOnTheGivenQuaternion) {
    const glm::quat end = glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0));
    Tweens::RotateLocal(object, end, 0.2f).Start();
    Tick();
    const glm::quat half = object.LocalRotation();
    // Halfway from no rotation to 90° is 45°. The axis is checked as well, because the angle alone
    // would accept a turn about the wrong axis.
    EXPECT_NEAR(glm::degrees(glm::angle(half)), 45.0f, 1e-3f);
    ExpectVec3Near(glm::axis(half), {0, 1, 0});
    Tick();
    EXPECT_EQ(object.LocalRotation(), end);

    // From 170° to −170° about Z is 20° the short way round, not 340° the long way.
    object.SetLocalRotation(glm::angleAxis(glm::radians(170.0f), glm::vec3(0, 0, 1)));
    // The two quaternions have a negative dot product, although the rotations are only 20° apart.
    // Interpolating them without flipping one sign would take the long arc.
    Tweens::RotateLocal(object, glm::angleAxis(glm::radians(-170.0f), glm::vec3(0, 0, 1)), 0.2f)
        .Start();
    Tick();
    const glm::vec3 tip = object.LocalRotation() * glm::vec3(1, 0, 0);
    // The short arc passes through 180° at its middle, which turns +X to -X. The long arc would be
    // at 0° there and leave the tip at (1, 0, 0).
    ExpectVec3Near(tip, {-1, 0, 0});
}

TEST_F(TweensTest, AxisAngleRotationEndsOnThatAngleAndAZeroAxisIsRefused) {
    // The axis has length 2 and the expected quaternion is built from the unit axis, so this
    // passes only if the axis is normalised.
    Tweens::RotateLocalAxisAngle(object, {2, 0, 0}, 4.0f, 0.1f).Start();
    Tick();
    const glm::quat expected = glm::angleAxis(glm::radians(4.0f), glm::vec3(1, 0, 0));
    // The dot product of two unit quaternions is 1 when they are equal, so one number compares all
    // four components with some room for rounding.
    EXPECT_NEAR(glm::dot(object.LocalRotation(), expected), 1.0f, 1e-6f);

    LogCapture capture;
    const TweenHandle refused =
        Tweens::RotateLocalAxisAngle(object, glm::vec3(0.0f), 4.0f, 0.1f).Start();
    // A refused start still returns a handle, and that handle reports that nothing is running.
    EXPECT_FALSE(refused.IsRunning());
    EXPECT_TRUE(capture.Contains(LogLevel::Error, "'panel': the axis [0, 0, 0] has no direction"));
}

TEST_F(TweensTest, OvershootingCurvesOvershootPositionsButKeepOpacityWithinRange) {
    Group& group = object.AddComponent<Group>();
    // InBack first dips below its start value. With a start of 0 an unclamped curve would write
    // negative opacities, which the loop over `history` would catch.
    Tweens::Opacity(object, 1.0f, 1.0f).From(0.0f).Curve(Ease::InBack).Start();
    Tweens::MoveLocal(object, {1, 0, 0}, 1.0f).Curve(Ease::OutBack).Start();
    float furthest = 0.0f;
    for (int i = 0; i < 10; ++i) {
        Tick();
        furthest = std::max(furthest, object.LocalPosition().x);
    }
    // OutBack runs past the target before settling, so a position clamped to the end value would
    // never get beyond 1.
    EXPECT_GT(furthest, 1.05f);
    EXPECT_EQ(object.LocalPosition().x, 1.0f);
    for (const float opacity : group.history) {
        EXPECT_GE(opacity, 0.0f);
        EXPECT_LE(opacity, 1.0f);
    }
    EXPECT_EQ(group.opacity, 1.0f);
}

TEST_F(TweensTest, WithoutFromATweenStartsFromTheValueWhenItBegins) {
    // No delay: the value at Start.
    object.SetLocalPosition({2, 0, 0});
    Tweens::MoveLocal(object, {4, 0, 0}, 0.2f).Start();
    Tick();
    // Starting from 2, half of the way to 4 is 3.
    EXPECT_NEAR(object.LocalPosition().x, 3.0f, 1e-5f);

    // With a delay: the value when the delay has passed, whatever moved it meanwhile.
    SceneObject& other = engine.CreateObject("other");
    Tweens::MoveLocal(other, {10, 0, 0}, 0.2f).Delay(0.2f).Start();
    Tick();
    // Moves the object while the tween is still waiting. One frame of the 0.2 s delay has passed.
    other.SetLocalPosition({6, 0, 0});
    Tick(); // the delay has passed: begins at 6, progress 0
    EXPECT_NEAR(other.LocalPosition().x, 6.0f, 1e-5f);
    Tick();
    // Halfway from 6 to 10 is 8. Had the start value been taken at `Start`, when x was 0, this
    // would be 5.
    EXPECT_NEAR(other.LocalPosition().x, 8.0f, 1e-5f);
}

TEST_F(TweensTest, ADelayedFromWaitsForTheDelay) {
    object.SetLocalPosition({5, 0, 0});
    Tweens::MoveLocal(object, {1, 0, 0}, 0.1f).From({0, 0, 0}).Delay(0.2f).Start();
    Tick();
    // The `From` value of 0 must not show during the delay, so the object keeps its own position
    // of 5.
    EXPECT_EQ(object.LocalPosition().x, 5.0f);
    // The delay ends at 0.2 s and the 0.1 s tween at 0.3 s, which is the third frame.
    Tick(2);
    EXPECT_EQ(object.LocalPosition().x, 1.0f);
}

TEST_F(TweensTest, AZeroDurationTweenCompletesOnTheNextFrame) {
    const TweenHandle tween =
        Tweens::MoveLocal(object, {3, 0, 0}, 0.0f).OnComplete(Note("done")).Start();
    // `Start` doesn't jump to the end value even when there is nothing to interpolate; the write
    // and the completion both wait for a tick.
    EXPECT_EQ(object.LocalPosition().x, 0.0f);
    EXPECT_TRUE(tween.IsRunning());
    Tick();
    EXPECT_EQ(object.LocalPosition().x, 3.0f);
    EXPECT_EQ(journal, std::vector<std::string>{"done"});
}

// Runs `action` in its first Update.
class UpdateOnce : public Component {
public:
    explicit UpdateOnce(std::function<void()> action) : action_(std::move(action)) {}

protected:
    void Update() override {
        if (action_) {
            // Empties `action_` before calling, so later Updates find nothing to run. The taken
            // function lives until the call returns, which keeps its captures valid while it runs.
            std::exchange(action_, nullptr)();
        }
    }

private:
    std::function<void()> action_;
};

TEST_F(TweensTest, CompletionsArriveOnALaterFrameWhereverTheTweenWasStarted) {
    // From an Update, before this frame's animate step.
    object.AddComponent<UpdateOnce>([this] {
        Tweens::MoveLocal(object, {1, 0, 0}, 0.0f).OnComplete(Note("from update")).Start();
    });
    // From the completion of an earlier object, on a later object that is already tweening
    // (its turn in this animate step is still to come).
    SceneObject& first = engine.CreateObject("first");
    SceneObject& later = engine.CreateObject("later");
    Tweens::Value<float>(first, "x", 0, 1, 0.1f, [](float) {})
        .OnComplete([&] {
            Tweens::MoveLocal(later, {1, 0, 0}, 0.0f).OnComplete(Note("from completion")).Start();
        })
        .Start();
    // Gives "later" a running tween in the first frame, so the completion on "first" adds to an
    // object whose turn in the same step is still ahead.
    Tweens::ScaleLocal(later, glm::vec3(2.0f), 1.0f).Start();
    Tick(); // Start, then Update
    // Both zero-length tweens were started during this frame, one before the animate step and one
    // within it, and neither may finish until the next frame.
    EXPECT_TRUE(journal.empty());
    Tick();
    // "later" had a running tween before "panel" got its first one, so it goes first.
    EXPECT_EQ(journal, (std::vector<std::string>{"from completion", "from update"}));
}

TEST_F(TweensTest, NegativeTimesAreLoggedAndTakenAsZero) {
    LogCapture capture;
    Tweens::MoveLocal(object, {3, 0, 0}, -1.0f).Delay(-0.5f).OnComplete(Note("done")).Start();
    EXPECT_TRUE(capture.Contains(LogLevel::Warning,
                                 "local position of 'panel': duration [-1] is not a time"));
    EXPECT_TRUE(capture.Contains(LogLevel::Warning, "delay [-0.5]"));
    // With duration and delay both taken as zero, one frame is enough to complete.
    Tick();
    EXPECT_EQ(journal, std::vector<std::string>{"done"});
}

TEST_F(TweensTest, ColourAndOpacityNeedATargetOnTheObject) {
    LogCapture capture;
    // The object has neither a Swatch nor a Group, so each call is refused and logs its own error
    // instead of returning a running handle.
    EXPECT_FALSE(Tweens::Colour(object, glm::vec4(0.0f), 0.1f).Start().IsRunning());
    EXPECT_FALSE(Tweens::Opacity(object, 0.0f, 0.1f).Start().IsRunning());
    EXPECT_TRUE(capture.Contains(LogLevel::Error, "colour of 'panel': it has no component that "
                                                  "implements Tintable"));
    EXPECT_TRUE(capture.Contains(LogLevel::Error, "opacity of 'panel'"));
}

// --- Replacement ------------------------------------------------------------------------

TEST_F(TweensTest, ATweenWithoutDelayReplacesTheRunningOneOfTheSameProperty) {
    const TweenHandle first =
        Tweens::MoveLocal(object, {10, 0, 0}, 0.4f).OnComplete(Note("first")).Start();
    Tick(2); // x = 5
    const TweenHandle second =
        Tweens::MoveLocal(object, {0, 0, 0}, 0.1f).OnComplete(Note("second")).Start();
    EXPECT_FALSE(first.IsRunning());
    EXPECT_TRUE(second.IsRunning());
    // Four more frames go past the 0.4 s at which the first tween would have ended, so its missing
    // entry shows that it was dropped and not merely late.
    Tick(4);
    EXPECT_EQ(object.LocalPosition().x, 0.0f);
    EXPECT_EQ(journal, std::vector<std::string>{"second"});
}

TEST_F(TweensTest, ReplacementIsPerPropertyAndPerObject) {
    SceneObject& other = engine.CreateObject("other");
    object.AddComponent<Swatch>();
    object.AddComponent<Group>();
    Tweens::MoveLocal(object, {1, 0, 0}, 0.2f).OnComplete(Note("move")).Start();
    Tweens::ScaleLocal(object, {2, 2, 2}, 0.2f).OnComplete(Note("scale")).Start();
    Tweens::RotateLocalAxisAngle(object, {0, 0, 1}, 10.0f, 0.2f).OnComplete(Note("rotate")).Start();
    Tweens::Colour(object, {0, 0, 0, 1}, 0.2f).OnComplete(Note("colour")).Start();
    Tweens::Opacity(object, 0.0f, 0.2f).OnComplete(Note("opacity")).Start();
    // Value tweens are told apart by their name: "a" and "b" run side by side, while a second "a"
    // further down replaces the first.
    Tweens::Value<float>(object, "a", 0, 1, 0.2f, [](float) {}).OnComplete(Note("a")).Start();
    Tweens::Value<float>(object, "b", 0, 1, 0.2f, [](float) {}).OnComplete(Note("b")).Start();
    Tweens::MoveLocal(other, {1, 0, 0}, 0.2f).OnComplete(Note("other move")).Start();
    Tick(2);
    // All end on the same frame. The entries for "panel" come first, in start order, and "other"
    // follows because it got its first tween last.
    EXPECT_EQ(journal, (std::vector<std::string>{"move", "scale", "rotate", "colour", "opacity",
                                                 "a", "b", "other move"}));

    journal.clear();
    Tweens::Value<float>(object, "a", 0, 1, 0.2f, [](float) {}).OnComplete(Note("a1")).Start();
    Tweens::Value<float>(object, "a", 0, 1, 0.2f, [](float) {}).OnComplete(Note("a2")).Start();
    Tick(2);
    EXPECT_EQ(journal, std::vector<std::string>{"a2"});
}

TEST_F(TweensTest, ADelayedTweenNeverReplacesAndBothRunOneAfterTheOther) {
    // A nudge: out to 4° about X at once, back home after 0.3 s with a spring.
    const glm::quat home = object.LocalRotation();
    Tweens::RotateLocalAxisAngle(object, {1, 0, 0}, 4.0f, 0.2f)
        .Curve(Ease::InQuad)
        .OnComplete(Note("out"))
        .Start();
    const TweenHandle back = Tweens::RotateLocal(object, home, 0.2f)
                                 .Curve(Ease::Spring)
                                 .Delay(0.3f)
                                 .OnComplete(Note("back"))
                                 .Start();
    Tick(2);
    EXPECT_NEAR(glm::degrees(glm::angle(object.LocalRotation())), 4.0f, 1e-3f);
    EXPECT_EQ(journal, std::vector<std::string>{"out"});
    // A tween that is waiting for its delay counts as running.
    EXPECT_TRUE(back.IsRunning());
    // Five frames in total: 0.3 s of delay plus 0.2 s of tween. The exact comparison below also
    // requires the spring curve to settle on the end value itself.
    Tick(3);
    EXPECT_EQ(object.LocalRotation(), home);
    EXPECT_EQ(journal, (std::vector<std::string>{"out", "back"}));
}

TEST_F(TweensTest, TwoDelayedTweensOfOnePropertyBothRun) {
    // A pop: grow after 0.2 s, shrink back after 0.4 s; neither replaces the other.
    Tweens::ScaleLocal(object, glm::vec3(1.1f), 0.1f).Delay(0.2f).OnComplete(Note("grow")).Start();
    Tweens::ScaleLocal(object, glm::vec3(1.0f), 0.2f)
        .Delay(0.4f)
        .Curve(Ease::OutQuad)
        .OnComplete(Note("shrink"))
        .Start();
    // Growing lasts from 0.2 s to 0.3 s and shrinking from 0.4 s to 0.6 s, so frames three and six
    // are the two ends.
    Tick(3);
    EXPECT_EQ(object.LocalScale(), glm::vec3(1.1f));
    Tick(3);
    EXPECT_EQ(object.LocalScale(), glm::vec3(1.0f));
    EXPECT_EQ(journal, (std::vector<std::string>{"grow", "shrink"}));
}

TEST_F(TweensTest, ATweenWithoutDelayAlsoReplacesOnesStillWaitingForTheirDelay) {
    // A card fading in after a delay is told to fade out at once: it must not come back.
    Group& group = object.AddComponent<Group>();
    group.opacity = 0.0f;
    const TweenHandle fadeIn =
        Tweens::Opacity(object, 1.0f, 0.1f).Delay(0.2f).OnComplete(Note("in")).Start();
    Tick();
    Tweens::Opacity(object, 0.0f, 0.1f).OnComplete(Note("out")).Start();
    // The replacement happens at `Start`, without waiting for a tick.
    EXPECT_FALSE(fadeIn.IsRunning());
    // Goes to 0.5 s, beyond the 0.3 s at which the fade-in would have finished and brought the
    // card back.
    Tick(4);
    EXPECT_EQ(group.opacity, 0.0f);
    EXPECT_EQ(journal, std::vector<std::string>{"out"});
}

// --- Order and callbacks ----------------------------------------------------------------

// Objects take turns in the order they got their first running tween; each object's
// tweens go in start order.
TEST_F(TweensTest, CompletionsOfOneFrameFireObjectByObjectInStartOrder) {
    SceneObject& other = engine.CreateObject("other");
    Tweens::Value<float>(other, "x", 0, 1, 0.2f, [](float) {}).OnComplete(Note("1")).Start();
    Tweens::MoveLocal(object, {1, 0, 0}, 0.2f).OnComplete(Note("2")).Start();
    // 0.1 s of delay plus 0.1 s of tween ends at 0.2 s, together with the longer ones. It keeps
    // its place in start order even though it began moving later.
    Tweens::ScaleLocal(object, {2, 2, 2}, 0.1f).Delay(0.1f).OnComplete(Note("3")).Start();
    Tweens::MoveLocal(other, {1, 0, 0}, 0.2f).OnComplete(Note("4")).Start();
    Tweens::Value<float>(object, "y", 0, 1, 0.1f, [](float) {}).OnComplete(Note("early")).Start();
    Tick();
    EXPECT_EQ(journal, std::vector<std::string>{"early"});
    Tick();
    // "other" started first, so its "1" and "4" precede "2" and "3" of "panel", although "4" was
    // started after both of those.
    EXPECT_EQ(journal, (std::vector<std::string>{"early", "1", "4", "2", "3"}));
}

TEST_F(TweensTest, ACompletionCanStartTheNextTweenOfTheSameProperty) {
    std::vector<float> starts;
    Tweens::MoveLocal(object, {1, 0, 0}, 0.1f)
        .OnComplete([&] {
            starts.push_back(object.LocalPosition().x);
            // Replaced at once by the tween below: a delay of 0 counts as no delay, so that tween
            // takes over the property.
            Tweens::MoveLocal(object, {3, 0, 0}, 0.2f).OnComplete(Note("second")).Start();
            // Started inside the animate step: it first advances on the next frame.
            Tweens::MoveLocal(object, {5, 0, 0}, 0.0f)
                .Delay(0.0f)
                .OnComplete(Note("third"))
                .Start();
        })
        .Start();
    Tick();
    EXPECT_EQ(starts, std::vector<float>{1.0f});
    // The tweens started in the callback haven't moved the object yet; it still has the end value
    // of the first tween.
    EXPECT_EQ(object.LocalPosition().x, 1.0f);
    EXPECT_TRUE(journal.empty());
    Tick();
    EXPECT_EQ(journal, std::vector<std::string>{"third"}); // it replaced "second"
    EXPECT_EQ(object.LocalPosition().x, 5.0f);
}

TEST_F(TweensTest, ACompletionCanCancelOtherTweensAndItself) {
    // Declared ahead of the tween because the callback refers to it by reference. `Start` assigns
    // it, and the callback runs only later, in a tick.
    TweenHandle self;
    const TweenHandle later =
        Tweens::ScaleLocal(object, {2, 2, 2}, 0.1f).OnComplete(Note("later")).Start();
    const TweenHandle other =
        Tweens::MoveLocal(object, {3, 0, 0}, 0.5f).OnComplete(Note("other")).Start();
    self = Tweens::Value<float>(object, "v", 0, 1, 0.1f, [](float) {})
               .OnComplete([&] {
                   // By the time the completion runs, its own tween has already ended, so
                   // cancelling it here must have no effect.
                   EXPECT_FALSE(self.IsRunning());
                   self.Cancel();
                   other.Cancel();
                   Tweens::CancelAll(object);
                   journal.push_back("v");
               })
               .Start();
    Tick();
    // "later" was started before "v" and had already completed when the cancellation came, so its
    // entry stays.
    EXPECT_EQ(journal, (std::vector<std::string>{"later", "v"}));
    EXPECT_FALSE(later.IsRunning());
    EXPECT_FALSE(other.IsRunning());
    // Runs to frame seven, past frame five where "other" would have completed.
    Tick(6);
    EXPECT_EQ(journal.size(), 2u);
}

TEST_F(TweensTest, ASetterMayCancelItsOwnTween) {
    // Still empty during the first write, which happens inside `Start` before the handle is
    // returned. That is why the setter cancels on its second call.
    TweenHandle tween;
    int calls = 0;
    tween = Tweens::Value<float>(object, "v", 0, 1, 0.3f, [&](float) {
                if (++calls == 2) {
                    tween.Cancel();
                }
            }).Start();
    // An uncancelled 0.3 s tween would write on three frames after the initial write, giving at
    // least four calls.
    Tick(5);
    EXPECT_EQ(calls, 2); // the first write at Start, then the first frame
    EXPECT_FALSE(tween.IsRunning());
}

TEST_F(TweensTest, CancelStopsWhereItIsWithoutCompletion) {
    const TweenHandle tween =
        Tweens::MoveLocal(object, {4, 0, 0}, 0.4f).OnComplete(Note("done")).Start();
    Tick();
    tween.Cancel();
    EXPECT_FALSE(tween.IsRunning());
    Tick(5);
    // 4 units in 0.4 s is 1 per frame, and the position stays where the single frame left it.
    EXPECT_NEAR(object.LocalPosition().x, 1.0f, 1e-5f);
    EXPECT_TRUE(journal.empty());
    TweenHandle().Cancel(); // an empty handle is harmless
    EXPECT_FALSE(TweenHandle().IsRunning());
}

TEST_F(TweensTest, ABuilderCanStartSeveralTweens) {
    // Held as const, so `Start` has to leave the builder and its callback usable for another
    // start.
    const auto pulse =
        Tweens::Value<float>(object, "pulse", 0, 1, 0.1f, [](float) {}).OnComplete(Note("pulse"));
    pulse.Start();
    Tick(); // the first completes before the second starts
    // Both starts use the name "pulse", so starting again while the first was still running would
    // replace it and lose one completion.
    pulse.Start();
    Tick();
    EXPECT_EQ(journal, (std::vector<std::string>{"pulse", "pulse"}));
}

// --- Time -------------------------------------------------------------------------------

TEST_F(TweensTest, TimeScaleZeroPausesScaledTweensAndDelaysButNotUnscaledOnes) {
    SceneObject& scaledDelay = engine.CreateObject("scaled delay");
    SceneObject& unscaled = engine.CreateObject("unscaled");
    SceneObject& unscaledDelay = engine.CreateObject("unscaled delay");
    Tweens::MoveLocal(object, {4, 0, 0}, 0.4f).OnComplete(Note("scaled")).Start();
    Tweens::MoveLocal(scaledDelay, {1, 0, 0}, 0.1f).Delay(0.2f).Start();
    Tweens::MoveLocal(unscaled, {4, 0, 0}, 0.4f)
        .Clock(TweenClock::Unscaled)
        .OnComplete(Note("unscaled"))
        .Start();
    Tweens::MoveLocal(unscaledDelay, {1, 0, 0}, 0.1f)
        .Delay(0.2f)
        .Clock(TweenClock::Unscaled)
        .Start();
    Tick();
    engine.SetTimeScale(0.0);
    // The unscaled tweens reach 0.4 s of real time: one ends right there, the other ended at 0.3
    // s. Those on the scaled clock stay at 0.1 s.
    Tick(3);
    EXPECT_NEAR(object.LocalPosition().x, 1.0f, 1e-5f);
    EXPECT_EQ(scaledDelay.LocalPosition().x, 0.0f);
    EXPECT_EQ(unscaled.LocalPosition().x, 4.0f);
    EXPECT_EQ(unscaledDelay.LocalPosition().x, 1.0f);
    EXPECT_EQ(journal, std::vector<std::string>{"unscaled"});

    engine.SetTimeScale(0.5);
    // Brings scaled time to 0.2 s: the first object is at 2 of 4, and the scaled delay has just
    // run out.
    Tick(2); // 0.1 s of scaled time
    EXPECT_NEAR(object.LocalPosition().x, 2.0f, 1e-5f);
    engine.SetTimeScale(1.0);
    // Scaled time reaches 0.4 s, which ends the first tween. The delayed one was due at 0.3 s.
    Tick(2);
    EXPECT_EQ(object.LocalPosition().x, 4.0f);
    EXPECT_EQ(scaledDelay.LocalPosition().x, 1.0f);
    EXPECT_EQ(journal, (std::vector<std::string>{"unscaled", "scaled"}));
}

TEST_F(TweensTest, RunsToTheFrameAtSixtyFramesPerSecond) {
    Tweens::ScaleLocal(object, glm::vec3(3.0f), 0.25f).Delay(0.5f).OnComplete(Note("done")).Start();
    // 1/60 isn't exact in binary, so the summed steps carry rounding. The loop rejects a
    // completion on frame 44 or earlier, and the tick after it requires one on frame 45.
    for (int frame = 1; frame <= 44; ++frame) {
        engine.Tick(1.0 / 60.0);
        ASSERT_TRUE(journal.empty()) << "frame " << frame;
    }
    engine.Tick(1.0 / 60.0); // 45 frames = 0.75 s
    EXPECT_EQ(journal, std::vector<std::string>{"done"});
    EXPECT_EQ(object.LocalScale(), glm::vec3(3.0f));
}

// --- Lifetime ---------------------------------------------------------------------------

TEST_F(TweensTest, TweensDieSilentlyWithTheirObject) {
    int setterCalls = 0;
    const TweenHandle move =
        Tweens::MoveLocal(object, {4, 0, 0}, 0.2f).OnComplete(Note("move")).Start();
    const TweenHandle value =
        Tweens::Value<float>(object, "v", 0, 1, 0.2f, [&](float) { ++setterCalls; })
            .OnComplete(Note("value"))
            .Start();
    Tick();
    engine.Destroy(object);
    // The setter has already run by now, so the comparison needs this count rather than zero.
    const int callsBeforeDeath = setterCalls;
    Tick(); // the tweens would end in this frame; the object goes at its end
    EXPECT_TRUE(journal.empty());
    EXPECT_EQ(setterCalls, callsBeforeDeath);
    EXPECT_FALSE(move.IsRunning());
    EXPECT_FALSE(value.IsRunning());
    move.Cancel(); // the handle outlives its object safely
    Tick(3);
    EXPECT_TRUE(journal.empty());
}

TEST_F(TweensTest, TweensOfChildrenDieWithTheirParent) {
    SceneObject& child = object.CreateChild("child");
    Tweens::MoveLocal(child, {1, 0, 0}, 0.1f).OnComplete(Note("child")).Start();
    // Only the parent is destroyed explicitly. The child's tween would have completed on the next
    // frame, so an empty journal shows that the child was covered too.
    engine.Destroy(object);
    Tick();
    EXPECT_TRUE(journal.empty());
}

TEST_F(TweensTest, NoTweenStartsOnAnObjectThatIsBeingDestroyed) {
    engine.Destroy(object);
    const TweenHandle tween = Tweens::MoveLocal(object, {1, 0, 0}, 0.1f).Start();
    EXPECT_FALSE(tween.IsRunning());
    // Reading the object is still valid here, because destruction takes effect at the end of a
    // frame and none has run since `Destroy`.
    EXPECT_EQ(object.LocalPosition().x, 0.0f);
    Tick();
}

TEST_F(TweensTest, ACompletionThatDestroysItsObjectDropsTheObjectsOtherTweens) {
    SceneObject& card = engine.CreateObject("card");
    Tweens::Value<float>(card, "fade", 1, 0, 0.1f, [](float) {
    }).OnComplete([&] {
          engine.Destroy(card);
      }).Start();
    // Ends on the same frame as "fade" but comes after it in start order, so the card is already
    // marked for destruction when its turn comes.
    Tweens::MoveLocal(card, {1, 0, 0}, 0.1f).OnComplete(Note("move")).Start();
    Tick(2);
    EXPECT_TRUE(journal.empty());
    EXPECT_EQ(engine.ActiveScene()->RootObjects().size(), 1u); // only "panel" is left
}

TEST_F(TweensTest, TweensRunOnInactiveObjects) {
    // A hint card fading out under a layer that was switched off still finishes and is
    // destroyed by its completion.
    SceneObject& layer = engine.CreateObject("layer");
    SceneObject& card = layer.CreateChild("card");
    // Refers to a component owned by the card, so it may be read in the completion but not after
    // the tick that removes the card.
    const Group& group = card.AddComponent<Group>();
    Tweens::Opacity(card, 0.0f, 0.2f)
        .OnComplete([&] {
            // The text records the opacity seen by the callback; "0.000000" proves that the end
            // value was written before the completion ran.
            journal.push_back("faded to " + std::to_string(group.opacity));
            engine.Destroy(card);
        })
        .Start();
    // Switched off after the start, so the whole fade happens while the card's parent is inactive.
    layer.SetActive(false);
    Tick(2);
    EXPECT_EQ(journal, std::vector<std::string>{"faded to 0.000000"});
    EXPECT_TRUE(layer.Children().empty());
}

TEST_F(TweensTest, TweensStartedInsideABuildRun) {
    SceneObject* built = nullptr;
    {
        // The scope closes before the first tick, so the tween is started during the build but
        // advances after it.
        const Engine::BuildScope scope(engine);
        built = &engine.CreateObject("built");
        Tweens::MoveLocal(*built, {1, 0, 0}, 0.1f).OnComplete(Note("built")).Start();
    }
    Tick();
    EXPECT_EQ(built->LocalPosition().x, 1.0f);
    EXPECT_EQ(journal, std::vector<std::string>{"built"});
}

TEST(TweensShutdownTest, AnEngineWithRunningTweensShutsDownCleanly) {
    // Lives outside the inner block so that a completion fired while the engine is being destroyed
    // would still have a valid vector to write to and would fail the check.
    std::vector<std::string> journal;
    {
        Engine engine;
        SceneObject& active = engine.CreateObject("active");
        SceneObject& inactive = engine.CreateObject("inactive");
        inactive.SetActive(false);
        Tweens::MoveLocal(active, {1, 0, 0}, 1.0f)
            .OnComplete([&] { journal.push_back("a"); })
            .Start();
        Tweens::MoveLocal(inactive, {1, 0, 0}, 1.0f)
            .OnComplete([&] { journal.push_back("i"); })
            .Start();
        // Leaves both tweens at 0.1 s of 1 s, so the engine goes away while they are in progress
        // on an active and an inactive object.
        engine.Tick(kStep);
    }
    EXPECT_TRUE(journal.empty());
}

} // namespace
} // namespace tamboro::platform
