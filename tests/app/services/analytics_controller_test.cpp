// The main screen's usage-event batch.

#include "app/services/analytics_controller.h"
#include "platform/analytics.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "tests/app/services/services_test_support.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace tamboro {
namespace {

namespace analytics = platform::analytics;

// Usage events go to memory, and time moves only when a test ticks the engine, so the times
// written into the action names are exact.
class AnalyticsControllerTest : public ::testing::Test {
protected:
    platform::LogCapture log; // the events' info lines
    testing::MemoryUsageEvents usage;
    platform::Engine engine;
    AnalyticsController& controller =
        engine.CreateObject("Services").AddComponent<AnalyticsController>();

    AnalyticsControllerTest() { analytics::DefaultApp(); }

    // The argument is a point on the engine's clock, not a duration, so successive calls in a test
    // need rising values.
    void RunUntil(double seconds) {
        // Sums of 1/60 can end a hair below the target. Without the tolerance an extra frame could
        // run, and 1.5 s (90 frames) would be written as about 1.516667.
        while (engine.Time() < seconds - 1e-9) {
            engine.Tick(1.0 / 60.0);
        }
    }
    // The items of each select-item event sent so far.
    std::vector<std::vector<std::string>> Batches() const {
        std::vector<std::vector<std::string>> batches;
        for (const analytics::Event& event : usage.Events()) {
            EXPECT_EQ(event.name, analytics::kEventSelectItem);
            EXPECT_EQ(event.parameters.size(), 1u);
            EXPECT_EQ(event.parameters[0].name, analytics::kParameterItems);
            // The batch travels as one string parameter holding a JSON array. std::get throws if
            // the value has another type, which fails the test.
            const auto& items = std::get<std::string>(event.parameters[0].value);
            batches.push_back(nlohmann::json::parse(items).get<std::vector<std::string>>());
        }
        return batches;
    }
};

TEST_F(AnalyticsControllerTest, ThePlayAlongButtonSendsTheActionsInOrderAsOneBatch) {
    EXPECT_EQ(AnalyticsController::Instance(), &controller);
    RunUntil(1.5);
    controller.HearItPressed();
    RunUntil(2.25);
    controller.HearItPressed();
    RunUntil(3.0);
    controller.ResetPressed();
    EXPECT_TRUE(usage.Events().empty()) << "actions only collect until the play-along button";
    RunUntil(4.5);
    controller.TamboroPressed();
    // Sending empties the list, so the press at 6 s makes a second batch with only its own action.
    EXPECT_TRUE(controller.Events().empty());
    RunUntil(6.0);
    controller.TamboroPressed();

    EXPECT_EQ(Batches(),
              (std::vector<std::vector<std::string>>{
                  {"HEAR_IT_1.5", "HEAR_IT_2.25", "RESET_3", "TAMBORO_4.5"}, {"TAMBORO_6"}}));
}

TEST_F(AnalyticsControllerTest, ASpinWritesItsPickersAndTime) {
    RunUntil(31.5);
    controller.SpinItPressed("4|0|2|9");
    EXPECT_EQ(controller.Events(), (std::vector<std::string>{"SPIN_IT_4|0|2|9_31.5"}));
}

TEST(AnalyticsControllerTime, IsAFloatInGeneralFormWithSevenDigits) {
    struct Case {
        double seconds;
        std::string text;
    };
    // Seven significant digits turn 1234.56789 into 1234.568. 12345678 has eight digits before the
    // point, so it changes to exponent form.
    for (const Case& c :
         {Case{0.0, "0"}, Case{12.34567, "12.34567"}, Case{31.5, "31.5"},
          Case{1234.56789, "1234.568"}, Case{0.1, "0.1"}, Case{12345678.0, "1.234568e+07"}}) {
        EXPECT_EQ(AnalyticsController::TimeText(c.seconds), c.text) << c.seconds;
    }
}

} // namespace
} // namespace tamboro
