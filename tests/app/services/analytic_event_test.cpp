// Buttons that log a fixed usage event.

#include "app/services/analytic_event.h"
#include "platform/analytics.h"
#include "platform/button.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "tests/app/services/services_test_support.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace tamboro {
namespace {

using platform::LogCapture;
using platform::LogLevel;

// The members are destroyed in reverse order, so the engine and its buttons go before the memory
// sink and the log capture they write to.
class AnalyticEventTest : public ::testing::Test {
protected:
    LogCapture log;
    testing::MemoryUsageEvents usage;
    platform::Engine engine;
    int authoredClicks = 0;

    // Runs after the usage member has swapped in its sink, which leaves the services not started.
    // The tests here then find events in the sink without adding a ServicesInit.
    AnalyticEventTest() { platform::analytics::DefaultApp(); }

    // Authors an object as a window builder does: the event first, the button after it,
    // both set up before the object awakes.
    platform::Button* Author(const std::string& analyticName, bool withButton) {
        platform::Button* button = nullptr;
        // The builder captures button and the parameters by reference, so the scene has to be
        // loaded before Author returns. The pointer is null until the load and stays null when
        // withButton is false.
        engine.RegisterScene("Window", [&](platform::Scene& scene) {
            platform::SceneObject& object = scene.CreateRoot("SettingsButton");
            object.AddComponent<AnalyticEvent>().analyticName = analyticName;
            if (withButton) {
                button = &object.AddComponent<platform::Button>();
                button->onClick = [this] { ++authoredClicks; };
            }
        });
        engine.LoadSceneNow("Window");
        return button;
    }
};

TEST_F(AnalyticEventTest, EveryClickLogsTheNamedEventBesideTheButtonsOwnHandler) {
    platform::Button* button = Author("Settings_Opened", true);
    EXPECT_TRUE(button->Click());
    EXPECT_TRUE(button->Click());
    EXPECT_EQ(authoredClicks, 2);
    EXPECT_EQ(usage.Names(), (std::vector<std::string>{"Settings_Opened", "Settings_Opened"}));
    EXPECT_TRUE(usage.Events()[0].parameters.empty());
    EXPECT_EQ(log.Count(LogLevel::Error), 0u);
}

// The name is checked when the object awakes, not on a press: the count is 1 before the first
// click and still 1 after two, while both clicks log an event with an empty name.
TEST_F(AnalyticEventTest, AnEmptyNameIsOneErrorAndStillAnEventOnEveryPress) {
    platform::Button* button = Author("", true);
    EXPECT_EQ(log.Count(LogLevel::Error), 1u);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "AnalyticEvent should have a valid event name"));
    button->Click();
    button->Click();
    EXPECT_EQ(usage.Names(), (std::vector<std::string>{"", ""}));
    EXPECT_EQ(log.Count(LogLevel::Error), 1u);
}

TEST_F(AnalyticEventTest, WithoutAButtonItSaysSo) {
    Author("", false);
    // One error is for the empty name and one for the missing button, so neither check cuts the
    // other short.
    EXPECT_EQ(log.Count(LogLevel::Error), 2u);
    EXPECT_TRUE(log.Contains(LogLevel::Error,
                             "AnalyticEvent on 'SettingsButton' must be attached to a Button"));
    EXPECT_TRUE(usage.Events().empty());
}

TEST(ButtonClickListeners, RunAfterOnClickAndAlsoWithoutIt) {
    platform::Engine engine;
    auto& button = engine.CreateObject("b").AddComponent<platform::Button>();
    std::vector<std::string> calls;
    button.AddClickListener([&] { calls.push_back("first listener"); });
    EXPECT_TRUE(button.Click()) << "a listener alone is a handler";
    // Set after the first listener was added, yet it runs before it: the order goes by kind first,
    // and only among listeners by when they were added.
    button.onClick = [&] { calls.push_back("onClick"); };
    button.AddClickListener([&] { calls.push_back("second listener"); });
    button.Click();
    button.SetInteractable(false);
    EXPECT_FALSE(button.Click());
    // The first click gives one entry and the second gives three. The third is refused because the
    // button is not interactable, so it adds none.
    EXPECT_EQ(calls, (std::vector<std::string>{"first listener", "onClick", "first listener",
                                               "second listener"}));
}

} // namespace
} // namespace tamboro
