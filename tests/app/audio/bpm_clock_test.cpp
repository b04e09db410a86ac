// The frame-clock beat ticker, run by the engine.

#include "app/audio/bpm_clock.h"
#include "platform/engine.h"

#include <cmath>
#include <gtest/gtest.h>
#include <ostream>
#include <string>
#include <vector>

namespace tamboro {
namespace {

// What a component sees of the clock's class-wide output in its Update.
struct Seen {
    bool beatFull;
    bool beatD16;
    std::int32_t beatCountFull;
    std::int32_t beatCountD16;
    bool operator==(const Seen&) const = default;
};

// Records the clock's output once per Update, so entry i belongs to the i-th frame this reader ran
// in.
class ClockReader : public platform::Component {
public:
    std::vector<Seen> seen;

protected:
    void Update() override {
        seen.push_back({BpmClock::beatFull, BpmClock::beatD16, BpmClock::beatCountFull,
                        BpmClock::beatCountD16});
    }
};

BpmClock& AddClock(platform::Scene& scene, float bpm) {
    auto& clock = scene.CreateRoot("BpmClock").AddComponent<BpmClock>();
    clock.bpm = bpm;
    return clock;
}

struct FrameRateCase {
    std::string name;
    int framesPerSecond;
    int sixteenthTicksIn10Seconds; // what the clock counts, one tick per frame at most
    // True when a frame lasts longer than a sixteenth, so that one tick per frame cannot keep up.
    bool fallsBehind;
};

// Test names show the case's name, not its bytes.
void PrintTo(const FrameRateCase& tested, std::ostream* out) {
    *out << tested.name;
}

class BpmClockFrameRate : public ::testing::TestWithParam<FrameRateCase> {};

// At 120 bpm a beat lasts 0.5 s and a sixteenth of it 0.03125 s.
TEST_P(BpmClockFrameRate, CountsAt120BpmAndFallsBehindOnlyWhenFramesAreLongerThanATick) {
    const FrameRateCase& rate = GetParam();
    platform::Engine engine;
    engine.RegisterScene("Groove", [](platform::Scene& scene) { AddClock(scene, 120.0f); });
    BpmClock* clock = engine.LoadSceneNow("Groove")->RootObjects()[0]->GetComponent<BpmClock>();
    // Created after the clock, so its entry for a frame shows the flags set in that same frame.
    ClockReader& reader = engine.CreateObject("reader").AddComponent<ClockReader>();

    const int frames = 10 * rate.framesPerSecond;
    for (int i = 0; i < frames; ++i) {
        engine.Tick(1.0 / rate.framesPerSecond);
    }

    EXPECT_FLOAT_EQ(clock->beatInterval, 0.5f);
    EXPECT_FLOAT_EQ(clock->beatIntervalD16, 0.03125f);
    EXPECT_NEAR(BpmClock::beatCountFull, 20, 1);
    // 10 / 0.03125 = 320 ticks, but at 30 fps there are only 300 frames and so 300 ticks. That
    // count must be exact, while the faster rates may be one off because of rounding near the last
    // tick.
    EXPECT_NEAR(BpmClock::beatCountD16, rate.sixteenthTicksIn10Seconds, rate.fallsBehind ? 0 : 1);
    std::vector<int> gaps; // frames from one sixteenth tick to the next
    // -1 means no tick yet, so the first tick makes no gap.
    int last = -1;
    for (int i = 0; i < frames; ++i) {
        if (reader.seen[static_cast<std::size_t>(i)].beatD16) {
            if (last >= 0) {
                gaps.push_back(i - last);
            }
            last = i;
        }
    }
    if (rate.fallsBehind) {
        EXPECT_EQ(std::count(gaps.begin(), gaps.end(), 1), static_cast<long>(gaps.size()))
            << "a tick on every frame";
        // Each frame of 1/30 s leaves about 0.00208 s unspent; over 300 frames that is 0.625 s,
        // the time of the 20 ticks missing from 320.
        const float lag = static_cast<float>(frames) * (1.0f / rate.framesPerSecond - 0.03125f);
        EXPECT_NEAR(clock->beatTimerD16, lag, 1e-3f) << "the surplus keeps growing";
    } else {
        // When frames are shorter than a tick, less than one tick's time is left on the timer.
        EXPECT_LT(clock->beatTimerD16, clock->beatIntervalD16);
    }
    // A sixteenth lasts 1.875 frames here, so eight ticks take 15 frames: seven gaps of two frames
    // and one of a single frame. That is 14 in 16, and the limit of 12 in 16 leaves room for
    // rounding.
    if (rate.framesPerSecond == 60) {
        EXPECT_GT(std::count(gaps.begin(), gaps.end(), 2), 12 * static_cast<long>(gaps.size()) / 16)
            << "about every second frame";
        EXPECT_EQ(std::count(gaps.begin(), gaps.end(), 1) + std::count(gaps.begin(), gaps.end(), 2),
                  static_cast<long>(gaps.size()));
    }
}

INSTANTIATE_TEST_SUITE_P(Rates, BpmClockFrameRate,
                         ::testing::Values(FrameRateCase{"At60Fps", 60, 320, false},
                                           FrameRateCase{"At144Fps", 144, 320, false},
                                           FrameRateCase{"At30Fps", 30, 300, true}),
                         [](const auto& param) { return param.param.name; });

// The flags hold for the frame in which the clock set them: a reader created after the
// clock sees this frame's, one created before it the previous frame's.
TEST(BpmClock, FlagsAreValidForTheFrameThatSetThem) {
    platform::Engine engine;
    ClockReader& before = engine.CreateObject("before").AddComponent<ClockReader>();
    engine.RegisterScene("Groove", [](platform::Scene& scene) { AddClock(scene, 120.0f); });
    engine.LoadSceneNow("Groove");
    ClockReader& after = engine.CreateObject("after").AddComponent<ClockReader>();
    // 40 frames are 0.67 s, enough for one full beat at 0.5 s and about 21 sixteenths.
    for (int i = 0; i < 40; ++i) {
        engine.Tick(1.0 / 60.0);
    }
    ASSERT_EQ(after.seen.size(), 40u);
    // Starts at 1 because each check compares a frame with the one before it.
    for (std::size_t i = 1; i < after.seen.size(); ++i) {
        EXPECT_EQ(before.seen[i], after.seen[i - 1]) << i;
        EXPECT_EQ(after.seen[i].beatD16,
                  after.seen[i].beatCountD16 > after.seen[i - 1].beatCountD16)
            << i;
        EXPECT_EQ(after.seen[i].beatFull,
                  after.seen[i].beatCountFull > after.seen[i - 1].beatCountFull)
            << i;
    }
    // In the first frame this reader ran before the clock had counted anything.
    EXPECT_EQ(before.seen[0], (Seen{false, false, 0, 0}));
}

TEST(BpmClock, ASecondClockInALaterSceneRemovesItselfAndTheFirstKeepsCounting) {
    platform::Engine engine;
    platform::Ref<BpmClock> second;
    engine.RegisterScene("First", [](platform::Scene& scene) { AddClock(scene, 120.0f); });
    engine.RegisterScene("Later", [&second](platform::Scene& scene) {
        // Its faster tempo would show in the counts below if it took part.
        second = AddClock(scene, 480.0f).SelfRef<BpmClock>();
    });
    engine.LoadSceneNow("First");
    const platform::Ref<BpmClock> first = BpmClock::bpmClock;
    for (int i = 0; i < 60; ++i) {
        engine.Tick(1.0 / 60.0);
    }
    // About 32: one second at 0.03125 s a tick.
    const std::int32_t ticksInFirstSecond = BpmClock::beatCountD16;

    engine.LoadSceneNow("Later");
    for (int i = 0; i < 60; ++i) {
        engine.Tick(1.0 / 60.0);
    }
    EXPECT_FALSE(second) << "its object is gone";
    EXPECT_TRUE(engine.FindScene("Later")->RootObjects().empty());
    EXPECT_TRUE(BpmClock::bpmClock == first);
    EXPECT_NEAR(BpmClock::beatCountD16, 2 * ticksInFirstSecond, 1) << "still at 120 bpm";
    // Two seconds at 0.5 s a beat.
    EXPECT_NEAR(BpmClock::beatCountFull, 4, 1);
}

// When the counting clock's scene is unloaded its flags do not stay up for later frames,
// and the next clock counts from the start.
TEST(BpmClock, AClockThatGoesTakesItsFlagsAndTheNextStartsFromZero) {
    platform::Engine engine;
    engine.RegisterScene("First", [](platform::Scene& scene) { AddClock(scene, 120.0f); });
    engine.RegisterScene("Later", [](platform::Scene& scene) { AddClock(scene, 60.0f); });
    engine.LoadSceneNow("First");
    // Stops on a frame that set the flag, so the unload comes while it is up; otherwise finding it
    // down later would prove little.
    do {
        engine.Tick(1.0 / 60.0);
    } while (!BpmClock::beatD16);
    engine.UnloadSceneAsync("First");
    // The unload is asynchronous, so frames must run before its results are checked.
    engine.Tick(1.0 / 60.0);
    engine.Tick(1.0 / 60.0);
    EXPECT_FALSE(BpmClock::bpmClock);
    EXPECT_FALSE(BpmClock::beatD16);
    EXPECT_FALSE(BpmClock::beatFull);

    engine.LoadSceneNow("Later");
    EXPECT_TRUE(BpmClock::bpmClock);
    // The first clock had counted at least one tick, so zero shows that the count was reset.
    EXPECT_EQ(BpmClock::beatCountD16, 0);
    // Three frames are 0.05 s, short of the 0.0625 s tick; the fourth reaches 0.0667 s.
    for (int i = 0; i < 3; ++i) {
        engine.Tick(1.0 / 60.0);
    }
    EXPECT_EQ(BpmClock::beatCountD16, 0) << "60 bpm: a sixteenth of a beat is 3.75 frames";
    engine.Tick(1.0 / 60.0);
    EXPECT_EQ(BpmClock::beatCountD16, 1);
}

} // namespace
} // namespace tamboro
