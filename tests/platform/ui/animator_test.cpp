/*
 * Runs an Animator inside a real Engine and checks the pose it writes, its clip clock and its end
 * callback. The fixture registers one scaling clip; a test starts a clip by name with SetTrigger,
 * moves it on with engine ticks and then reads the object, so the trigger must come before the
 * ticks. Finished clips reach the shared list of names through onClipEnd, which tells a clip that
 * ended from one that was interrupted. Track sampling and the separation of two engines are tested
 * without the fixture.
 */
#include "tests/platform/ui/ui_test_support.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace tamboro::platform {
namespace {

using testing::FadeProbe;
using testing::TintProbe;

// Exact in binary, so sampled values can be compared exactly.
constexpr double kStep = 0.125;

Keyframe Key(float time, glm::vec4 value) {
    return Keyframe{time, value};
}
// Fills x, y and z alike and leaves w at 0, so a single number can stand for a uniform scale, a
// position or an opacity.
Keyframe Key(float time, float x) {
    return Keyframe{time, glm::vec4(x, x, x, 0.0f)};
}

// The track keeps what Self() returns, not a reference to the object, so a clip can still be
// played after its target is destroyed.
AnimationTrack Track(AnimatedProperty property, SceneObject& target, std::vector<Keyframe> keys) {
    return AnimationTrack{property, target.Self(), std::move(keys)};
}

class AnimatorTest : public ::testing::Test {
protected:
    // Members are built in this order and destroyed in reverse, so the capture spans the engine's
    // whole life and the two references below bind into an engine that already exists.
    LogCapture quiet;
    Engine engine;
    SceneObject& object = engine.CreateObject("logo");
    Animator& animator = object.AddComponent<Animator>();
    std::vector<std::string> ended;

    void SetUp() override {
        animator.onClipEnd = [this](const std::string& clip) { ended.push_back(clip); };
        // Scale 1 → 2 over half a second.
        animator.AddClip(
            {"Pulse",
             0.5f,
             false,
             {Track(AnimatedProperty::LocalScale, object, {Key(0, 1), Key(0.5f, 2)})}});
    }
    // Four frames make 0.5 s, the full length of the fixture's clip.
    void Tick(int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            engine.Tick(kStep);
        }
    }
    float ScaleX() const { return object.LocalScale().x; }
};

TEST(AnimationTrackTest, SamplesInterpolateBetweenKeysAndHoldOutside) {
    // The target stays empty because sampling needs only the keys.
    const AnimationTrack track{
        AnimatedProperty::Opacity, {}, {Key(0.25f, 0.0f), Key(0.75f, 1.0f), Key(1.0f, 0.5f)}};
    struct Case {
        float time;
        float expected;
    };
    // 0.5 lies halfway from 0.25 to 0.75 and gives 0.5; 0.875 lies halfway from 0.75 to 1.0, where
    // the value falls from 1 to 0.5, and gives 0.75. Times 0 and 2 lie outside the keys and hold
    // the nearest one.
    for (const Case c : {Case{0.0f, 0.0f}, Case{0.25f, 0.0f}, Case{0.5f, 0.5f}, Case{0.75f, 1.0f},
                         Case{0.875f, 0.75f}, Case{2.0f, 0.5f}}) {
        EXPECT_FLOAT_EQ(track.Sample(c.time).x, c.expected) << "at " << c.time;
    }
    EXPECT_EQ(AnimationTrack{}.Sample(0.3f), glm::vec4(0.0f)) << "no key";
}

TEST_F(AnimatorTest, TriggerAppliesTheFirstPoseAtOnceAndPlaysToTheEnd) {
    // No key holds 7, so reading 1 before any tick proves that SetTrigger itself wrote the first
    // pose.
    object.SetLocalScale(glm::vec3(7.0f));
    animator.SetTrigger("Pulse");
    EXPECT_TRUE(animator.IsPlaying());
    EXPECT_EQ(animator.PlayingClip(), "Pulse");
    EXPECT_FLOAT_EQ(ScaleX(), 1.0f);

    // 0.25 s is half the clip, so the scale is halfway from 1 to 2.
    Tick(2);
    EXPECT_FLOAT_EQ(ScaleX(), 1.5f);
    EXPECT_TRUE(ended.empty());

    // The clip reaches 0.5 s here; the last pose and the end callback must both arrive in this
    // same frame.
    Tick(2);
    EXPECT_FLOAT_EQ(ScaleX(), 2.0f);
    EXPECT_EQ(ended, std::vector<std::string>{"Pulse"});
    EXPECT_FALSE(animator.IsPlaying());

    Tick(4);
    EXPECT_EQ(ended.size(), 1u) << "a clip ends once";
}

TEST_F(AnimatorTest, ClipEndsOnTimeDespiteFloatFrameSums) {
    animator.SetTrigger("Pulse");
    // Stops after 29 frames, about 0.483 s. 1/60 has no exact binary form, so thirty of them may
    // add up to slightly less than 0.5; the clip must end on frame 30 all the same.
    for (int frame = 1; frame < 30; ++frame) {
        engine.Tick(1.0 / 60.0);
    }
    EXPECT_TRUE(ended.empty());
    engine.Tick(1.0 / 60.0);
    EXPECT_EQ(ended.size(), 1u) << "0.5 s at 60 frames per second ends on frame 30";
}

// Writes the watched object's x position from Update and from LateUpdate.
class PositionProbe : public Component {
public:
    // Both references are borrowed, so the engine must not tick once the watched object or the
    // vector is gone.
    PositionProbe(const SceneObject& watched, std::vector<float>& seen)
        : watched_(watched), seen_(seen) {}

protected:
    void Update() override { seen_.push_back(watched_.LocalPosition().x); }
    void LateUpdate() override { seen_.push_back(watched_.LocalPosition().x); }

private:
    const SceneObject& watched_;
    std::vector<float>& seen_;
};

TEST_F(AnimatorTest, AdvancesAfterUpdateAndBeforeLateUpdate) {
    animator.AddClip({"Slide",
                      1.0f,
                      false,
                      {Track(AnimatedProperty::LocalPosition, object, {Key(0, 0), Key(1, 8)})}});
    std::vector<float> seen;
    engine.CreateObject("probe").AddComponent<PositionProbe>(object, seen);
    Tick(); // the probe starts
    animator.SetTrigger("Slide");
    // Drops the readings from the start frame, leaving exactly one Update and one LateUpdate entry
    // to compare.
    seen.clear();
    Tick();
    // Update still sees the first key, 0; LateUpdate sees 8 × 0.125 = 1, so the animator must move
    // between the two.
    EXPECT_EQ(seen, (std::vector<float>{0.0f, 1.0f}));
}

TEST_F(AnimatorTest, UnknownTriggerIsIgnoredAndWarnedOncePerName) {
    LogCapture capture;
    animator.SetTrigger("Pulse");
    Tick();
    animator.SetTrigger("Flash");
    // The repeat must stay silent: two names give two warnings, not three.
    animator.SetTrigger("Flash");
    animator.SetTrigger("Spin");
    // An unknown name is still recorded as the last trigger, although it starts nothing.
    EXPECT_EQ(animator.LastTrigger(), "Spin");
    EXPECT_EQ(animator.PlayingClip(), "Pulse") << "the playing clip goes on";
    EXPECT_EQ(capture.Count(LogLevel::Warning), 2u);
    EXPECT_TRUE(capture.Contains(LogLevel::Warning, "trigger 'Flash'"));
    EXPECT_TRUE(capture.Contains(LogLevel::Warning, "trigger 'Spin'"));
}

TEST_F(AnimatorTest, OpacityTrackFadesTheTintAlphaWhenNothingElseFades) {
    TintProbe& tint = object.AddComponent<TintProbe>();
    tint.tint = {0.2f, 0.4f, 0.6f, 1.0f};
    animator.AddClip({"FadeOut",
                      0.5f,
                      false,
                      {Track(AnimatedProperty::Opacity, object, {Key(0, 1), Key(0.5f, 0)})}});
    animator.SetTrigger("FadeOut");
    // Halfway from 1 to 0 the alpha is 0.5, while red, green and blue keep the values set above.
    Tick(2);
    EXPECT_EQ(tint.tint, glm::vec4(0.2f, 0.4f, 0.6f, 0.5f)) << "opacity keeps the colour";
}

TEST_F(AnimatorTest, OpacityTrackPrefersTheFadableAndColourTrackSetsTheTint) {
    TintProbe& tint = object.AddComponent<TintProbe>();
    FadeProbe& fade = object.AddComponent<FadeProbe>();
    const glm::vec4 red{1, 0, 0, 1};
    // The colour track has its only key at the end of the clip. A time before the first key holds
    // that key, so the tint is red from the start.
    animator.AddClip({"Appear",
                      0.5f,
                      false,
                      {Track(AnimatedProperty::Opacity, object, {Key(0, 0), Key(0.5f, 1)}),
                       Track(AnimatedProperty::Colour, object, {Key(0.5f, red)})}});
    animator.SetTrigger("Appear");
    EXPECT_FLOAT_EQ(fade.opacity, 0.0f);
    // 0.125 s of 0.5 s is a quarter of the way, hence an opacity of 0.25.
    Tick(1);
    EXPECT_FLOAT_EQ(fade.opacity, 0.25f);
    EXPECT_EQ(tint.tint, red);
    EXPECT_FLOAT_EQ(tint.tint.a, 1.0f) << "the fadable took the opacity";
}

TEST_F(AnimatorTest, TintTrackWithoutATintableIsSkippedAndWarnedOnce) {
    LogCapture capture;
    animator.AddClip({"FadeOut",
                      0.5f,
                      false,
                      {Track(AnimatedProperty::Opacity, object, {Key(0, 1), Key(0.5f, 0)}),
                       Track(AnimatedProperty::LocalScale, object, {Key(0, 3)})}});
    animator.SetTrigger("FadeOut");
    // The opacity track finds no target in any of these frames, yet one warning is all that may be
    // logged, and the clip must still reach its end.
    Tick(4);
    EXPECT_EQ(capture.Count(LogLevel::Warning), 1u);
    EXPECT_TRUE(capture.Contains(LogLevel::Warning, "nothing to tint or fade"));
    EXPECT_FLOAT_EQ(ScaleX(), 3.0f) << "the other tracks still play";
    EXPECT_EQ(ended.size(), 1u);
}

TEST_F(AnimatorTest, DestroyedTargetIsSkipped) {
    SceneObject& child = object.CreateChild("glow");
    animator.AddClip(
        {"Glow", 0.5f, false, {Track(AnimatedProperty::LocalScale, child, {Key(0, 2)})}});
    engine.Destroy(child);
    Tick(); // freed at the end of this frame
    animator.SetTrigger("Glow");
    // The only track has lost its target, but the clip's clock runs on and the end is reported.
    Tick(4);
    EXPECT_EQ(ended, std::vector<std::string>{"Glow"});
}

TEST_F(AnimatorTest, PausesWithTimeScaleZeroAndWhileInactive) {
    animator.SetTrigger("Pulse");
    engine.SetTimeScale(0.0);
    // At normal speed eight frames would be 1 s, twice the clip's length, so a clock still at 0
    // shows a real pause.
    Tick(8);
    EXPECT_FLOAT_EQ(animator.PlayingTime(), 0.0f);
    engine.SetTimeScale(1.0);

    object.SetActive(false);
    Tick(8);
    EXPECT_FLOAT_EQ(animator.PlayingTime(), 0.0f);
    object.SetActive(true);
    // The clock goes on from 0 to 0.25, so neither pause dropped the clip that was triggered
    // before them.
    Tick(2);
    EXPECT_FLOAT_EQ(animator.PlayingTime(), 0.25f);
}

TEST_F(AnimatorTest, EndHandlerMayStartTheNextClip) {
    animator.AddClip(
        {"Idle", 0.25f, true, {Track(AnimatedProperty::LocalScale, object, {Key(0, 5)})}});
    // Triggers from inside the end callback. The animator must not clear its playing clip after
    // the call, or it would wipe out the one started here.
    animator.onClipEnd = [this](const std::string& clip) {
        ended.push_back(clip);
        animator.SetTrigger("Idle");
    };
    animator.SetTrigger("Pulse");
    Tick(4);
    EXPECT_EQ(animator.PlayingClip(), "Idle");
    EXPECT_FLOAT_EQ(ScaleX(), 5.0f);
}

TEST_F(AnimatorTest, LoopingClipWrapsAndNeverEnds) {
    animator.AddClip({"Breathe",
                      0.5f,
                      true,
                      {Track(AnimatedProperty::LocalScale, object, {Key(0, 0), Key(0.5f, 4)})}});
    animator.SetTrigger("Breathe");
    // 5 × 0.125 = 0.625 s; the wrap takes off 0.5 and keeps the remaining 0.125, a quarter of the
    // clip, so the scale is 4 × 0.25 = 1.
    Tick(5);
    EXPECT_FLOAT_EQ(animator.PlayingTime(), 0.125f);
    EXPECT_FLOAT_EQ(ScaleX(), 1.0f);
    EXPECT_TRUE(ended.empty());
}

TEST_F(AnimatorTest, ReTriggerRestartsAndAddClipReplacesByName) {
    animator.SetTrigger("Pulse");
    Tick(3);
    animator.SetTrigger("Pulse");
    EXPECT_FLOAT_EQ(animator.PlayingTime(), 0.0f);
    // The replacement lasts exactly one frame, so the single tick below finishes it.
    animator.AddClip(
        {"Pulse", 0.125f, false, {Track(AnimatedProperty::LocalScale, object, {Key(0, 9)})}});
    animator.SetTrigger("Pulse");
    Tick();
    EXPECT_FLOAT_EQ(ScaleX(), 9.0f);
    // Only the replacement reports an end; the runs cut short by a new trigger report none.
    EXPECT_EQ(ended.size(), 1u);
}

TEST(AnimatorEngineTest, AnimatorsOfTwoEnginesAdvanceWithTheirOwnEngine) {
    Engine first;
    Engine second;
    Animator& a = first.CreateObject("a").AddComponent<Animator>();
    Animator& b = second.CreateObject("b").AddComponent<Animator>();
    a.AddClip({"Long", 10.0f, false, {}});
    b.AddClip({"Long", 10.0f, false, {}});
    a.SetTrigger("Long");
    b.SetTrigger("Long");
    // Only the first engine ticks, so the second clock would move only if animators were shared
    // between engines. A clip without tracks still keeps time.
    first.Tick(kStep);
    EXPECT_FLOAT_EQ(a.PlayingTime(), 0.125f);
    EXPECT_FLOAT_EQ(b.PlayingTime(), 0.0f);
}

} // namespace
} // namespace tamboro::platform
