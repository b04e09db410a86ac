/*
 * Checks the life cycle of the social component: initialisation is requested, finishes on a later
 * engine tick and reports through a callback, and only then do app activations count. The fixture
 * owns the engine and records both callbacks, the completion and the shown or hidden changes, for
 * the tests to compare.
 */
#include "platform/social.h"

#include <gtest/gtest.h>
#include <vector>

namespace tamboro::platform {
namespace {

constexpr double kFrame = 1.0 / 60.0;

class SocialPlatformTest : public ::testing::Test {
protected:
    // Declared before the engine, so it is constructed first and destroyed after it.
    LogCapture quiet;
    Engine engine;
    int completions = 0;
    std::vector<bool> shownChanges;

    SocialPlatform& Make(SocialPlatform::Options options = {}) {
        return engine.CreateObject("social").AddComponent<SocialPlatform>(options);
    }
    void Init(SocialPlatform& social) {
        social.Init([this] { ++completions; },
                    [this](bool isGameShown) { shownChanges.push_back(isGameShown); });
    }
};

TEST_F(SocialPlatformTest, InitCompletesOnTheNextFrame) {
    LogCapture capture;
    SocialPlatform& social = Make();
    Init(social);
    EXPECT_TRUE(social.IsInitializing());
    EXPECT_FALSE(social.IsInitialized());
    EXPECT_EQ(completions, 0) << "the completion never arrives inside Init";

    engine.Tick(kFrame);
    EXPECT_TRUE(social.IsInitialized());
    EXPECT_FALSE(social.IsInitializing());
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(capture.Messages(),
              (std::vector<std::string>{"[SOCIAL] Init", "[SOCIAL] Initialised"}));
}

TEST_F(SocialPlatformTest, FailedInitStillCompletesButStaysUninitialised) {
    LogCapture capture;
    // Completion only says that the attempt is over. Callers have to ask IsInitialized to learn
    // whether it succeeded.
    SocialPlatform& social = Make({.failInitialisation = true});
    Init(social);
    engine.Tick(kFrame);
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(social.IsInitialized());
    EXPECT_TRUE(capture.Contains(LogLevel::Info, "[SOCIAL] Initialisation failed"));
}

TEST_F(SocialPlatformTest, ActivationIsReportedOnlyOnceInitialised) {
    LogCapture capture;
    SocialPlatform& social = Make();
    // An early activation is dropped with a warning, not queued: after initialisation the count
    // reaches 1, not 2.
    social.ActivateApp();
    EXPECT_EQ(social.ActivationCount(), 0);
    EXPECT_TRUE(capture.Contains(LogLevel::Warning, "not initialised"));

    Init(social);
    engine.Tick(kFrame);
    social.ActivateApp();
    EXPECT_EQ(social.ActivationCount(), 1);
    EXPECT_TRUE(capture.Contains(LogLevel::Info, "[SOCIAL] App activation reported"));
}

TEST_F(SocialPlatformTest, SecondInitIsIgnored) {
    LogCapture capture;
    SocialPlatform& social = Make();
    Init(social);
    // This call arrives while initialisation is running, the one after the tick when it is done.
    // Each logs one warning, and the last tick gives a wrong second completion the chance to show
    // up.
    Init(social);
    engine.Tick(kFrame);
    Init(social);
    engine.Tick(kFrame);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(capture.Count(LogLevel::Warning), 2u);
}

TEST_F(SocialPlatformTest, CoveringTheAppReachesTheShownCallback) {
    SocialPlatform& social = Make();
    // The change is not kept for later either: after Init the list holds only the two changes that
    // follow.
    social.SetGameShown(false); // before Init: nobody to tell
    Init(social);
    social.SetGameShown(false);
    social.SetGameShown(true);
    EXPECT_EQ(shownChanges, (std::vector<bool>{false, true}));
}

} // namespace
} // namespace tamboro::platform
