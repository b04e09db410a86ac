// The step list: numbering, handing out, and reading the authored steps.
#include "app/tutorial/ftue_manager.h"
#include "platform/engine.h"
#include "platform/log.h"

#include <gtest/gtest.h>
#include <ostream>
#include <string>
#include <vector>

namespace tamboro {
namespace {

TEST(FTUEManagerTest, NumbersItsStepsWhenCreatedAndHandsEachOutOnce) {
    platform::Engine engine;
    platform::SceneObject& object = engine.CreateObject("Steps");
    // While the object is off, adding the component does not number anything yet. The list can be
    // filled first, and switching the object on then numbers the steps that are there.
    object.SetActive(false);
    auto& manager = object.AddComponent<FTUEManager>();
    // The counts 7 and 9 fit no step of a three-step list, so finding 1 and 3 later proves that
    // they were overwritten.
    manager.ftueSteps = {{.FTUEString = "a", .currentCount = 7, .totalCount = 9},
                         {.FTUEString = "b"},
                         {.FTUEString = "c"}};
    object.SetActive(true);

    for (int expected = 1; expected <= 3; ++expected) {
        const FTUEData* step = manager.NextFtueStep();
        ASSERT_NE(step, nullptr);
        EXPECT_EQ(step->currentCount, expected) << "authored counts are overwritten";
        EXPECT_EQ(step->totalCount, 3);
    }
    EXPECT_EQ(manager.NextFtueStep(), nullptr);
    EXPECT_EQ(manager.NextFtueStep(), nullptr) << "and stays so";
}

TEST(FTUEManagerTest, TheShippedStepsReadWithoutFaultAndVisitEveryElement) {
    platform::LogCapture log;
    const std::vector<FTUEData> steps = LoadFtueSteps(FtueStepsPath());
    // The streamed message is evaluated only when the check fails, that is when there is a first
    // line, so front() is not called on an empty list.
    EXPECT_TRUE(log.Lines().empty()) << log.Lines().front().message;
    std::vector<FTUEStepType> types;
    for (const FTUEData& step : steps) {
        EXPECT_FALSE(step.FTUEString.empty());
        types.push_back(step.stepType);
    }
    // Comparing the whole list checks the order and the absence of repeats too, not just that each
    // type occurs.
    EXPECT_EQ(types, (std::vector<FTUEStepType>{FTUEStepType::SpinIt, FTUEStepType::Spinners,
                                                FTUEStepType::Locks, FTUEStepType::HearIt,
                                                FTUEStepType::Tamboro}));
}

// One faulty text and what reading it must yield. The name also becomes part of the test's name,
// so it may hold only letters, digits and underscores.
struct BadSteps {
    const char* name;
    const char* text;
    std::size_t kept;  // steps read despite the fault
    const char* error; // the one error line, after "steps.json: "
};

void PrintTo(const BadSteps& tested, std::ostream* out) {
    *out << tested.name;
}

class FtueStepsFaultTest : public ::testing::TestWithParam<BadSteps> {};

TEST_P(FtueStepsFaultTest, IsOneErrorNamingThePlaceAndLeavesTheFaultyStepOut) {
    const BadSteps bad = GetParam();
    platform::LogCapture log;
    // The second argument is no file to open here: the text comes from memory, and the name only
    // heads the error message.
    EXPECT_EQ(ReadFtueSteps(bad.text, "steps.json").size(), bad.kept);
    // ASSERT rather than EXPECT, because the next lines index the first entry.
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(log.Lines()[0].level, platform::LogLevel::Error);
    EXPECT_EQ(log.Lines()[0].message, std::string("steps.json: ") + bad.error);
}

// A fault in one step costs only that step: in "UnknownType" the first is dropped and the second
// kept, hence 1. In "NotJson" the text has 11 characters, so its missing rest is reported at
// column 12.
INSTANTIATE_TEST_SUITE_P(
    Faults, FtueStepsFaultTest,
    ::testing::Values(
        BadSteps{
            "NotJson", "{\"steps\": [", 0,
            "line 1, column 12: invalid JSON: syntax error while parsing value - unexpected end of "
            "input; expected '[', '{', or a literal"},
        BadSteps{"NoStepList", "{\"step\": []}", 0, "expected an object with a list \"steps\""},
        BadSteps{"UnknownType",
                 R"({"steps": [{"text": "a", "type": "Spin"}, {"text": "b", "type": "Locks"}]})", 1,
                 "steps[0].type: expected one of None, SpinIt, Spinners, Locks, HearIt, "
                 "Tamboro; the step is left out"},
        BadSteps{"NoText", R"({"steps": [{"type": "Locks"}]})", 0,
                 "steps[0].text: expected the hint's text; the step is left out"},
        BadSteps{"NotAStep", R"({"steps": [3]})", 0,
                 "steps[0]: expected a step {\"text\": ..., \"type\": ...}; left out"}),
    [](const ::testing::TestParamInfo<BadSteps>& param) { return std::string(param.param.name); });

} // namespace
} // namespace tamboro
