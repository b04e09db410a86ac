/*
 * Checks how four picked indexes enter a PickerSettings and leave it again. Values come in through
 * four integers or through a list, and go out as fields, as an array or as text joined with bars.
 * A list that is too short is logged and padded with zeros instead of being refused.
 */
#include "app/model/picker_settings.h"
#include "platform/log.h"

#include <gtest/gtest.h>
#include <vector>

namespace tamboro {
namespace {

using platform::LogCapture;
using platform::LogLevel;

TEST(PickerSettings, FourIntegersAreStoredInOrder) {
    const PickerSettings pickers(3, 0, 7, 1);
    EXPECT_EQ(pickers.quarterOne, 3);
    EXPECT_EQ(pickers.quarterTwo, 0);
    EXPECT_EQ(pickers.quarterThree, 7);
    EXPECT_EQ(pickers.quarterFour, 1);
    EXPECT_EQ(pickers.QuarterArray(), (std::array<std::int32_t, 4>{3, 0, 7, 1}));
}

TEST(PickerSettings, ArrayConstructorReadsTheFirstFourEntries) {
    const std::vector<std::int32_t> four = {12, 3, 0, 5};
    const std::vector<std::int32_t> five = {1, 2, 3, 4, 99};
    // Neither list is too short, so nothing may be logged, and the fifth entry, 99, is dropped
    // without a message.
    LogCapture log;
    EXPECT_EQ(PickerSettings(four), PickerSettings(12, 3, 0, 5));
    EXPECT_EQ(PickerSettings(five), PickerSettings(1, 2, 3, 4));
    EXPECT_TRUE(log.Lines().empty());
}

TEST(PickerSettings, ShortArrayLogsAndReadsMissingQuartersAsZero) {
    const std::vector<std::int32_t> two = {4, 6};
    LogCapture log;
    EXPECT_EQ(PickerSettings(two), PickerSettings(4, 6, 0, 0));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "NEED FOUR INDEXES"));
}

TEST(PickerSettings, QuarterArrayIsANewArrayEachTime) {
    const PickerSettings pickers(1, 2, 3, 4);
    std::array<std::int32_t, 4> copy = pickers.QuarterArray();
    copy[0] = 42;
    EXPECT_EQ(pickers.quarterOne, 1);
    EXPECT_EQ(pickers.QuarterArray()[0], 1);
}

TEST(PickerSettings, TextJoinsTheFourValuesWithBars) {
    // The smallest 32-bit value is written as -2147483647 - 1 because 2147483648 alone does not
    // fit an int.
    const std::vector<std::pair<PickerSettings, std::string>> cases = {
        {PickerSettings(0, 0, 0, 0), "0|0|0|0"},
        {PickerSettings(12, 3, 0, 5), "12|3|0|5"},
        {PickerSettings(3, 0, 7, 1), "3|0|7|1"},
        {PickerSettings(-1, 100, 2147483647, -2147483647 - 1), "-1|100|2147483647|-2147483648"},
        {PickerSettings(), "0|0|0|0"},
    };
    for (const auto& [pickers, text] : cases) {
        EXPECT_EQ(pickers.ToString(), text);
    }
}

} // namespace
} // namespace tamboro
