/*
 * Checks the text and figures shown for practice time. MinutesAndSeconds is run through a table of
 * durations, and PracticeWeek is given sessions placed on both sides of each day boundary and must
 * group them into seven days that end today. HighestTempoText takes a function that turns a sku
 * into a name, and is tried with an empty summary and with a sku that has no name of its own. The
 * week tests change the process's time zone, so SetUp and TearDown must stay a pair.
 */
#include "app/screens/practice_popup_controller.h"

#include <cstdlib>
#include <ctime>
#include <gtest/gtest.h>
#include <optional>
#include <string>

namespace tamboro {
namespace {

struct DurationCase {
    double seconds;
    const char* text;
};

class MinutesAndSecondsTest : public ::testing::TestWithParam<DurationCase> {};

TEST_P(MinutesAndSecondsTest, ReadsAsMinutesAndSeconds) {
    EXPECT_EQ(MinutesAndSeconds(GetParam().seconds), GetParam().text);
}

// Rounding comes before the split into minutes: 59.6 becomes 60 and reads "1 min", not "60 s". A
// zero seconds part is dropped, negative input reads as zero, and there is no hours unit.
INSTANTIATE_TEST_SUITE_P(Durations, MinutesAndSecondsTest,
                         ::testing::Values(DurationCase{0.0, "0 s"}, DurationCase{-3.0, "0 s"},
                                           DurationCase{12.4, "12 s"}, DurationCase{59.6, "1 min"},
                                           DurationCase{192.0, "3 min 12 s"},
                                           DurationCase{3600.0, "60 min"}));

// The week is counted in local days: the test runs on UTC so its days are known.
class PracticeWeekTest : public ::testing::Test {
protected:
    void SetUp() override {
        const char* zone = std::getenv("TZ");
        // Copied into a string because setenv may invalidate the pointer from getenv; nullopt
        // keeps "not set" apart from "set to empty".
        savedZone_ = zone != nullptr ? std::optional<std::string>(zone) : std::nullopt;
        setenv("TZ", "UTC", 1);
        tzset();
    }
    void TearDown() override {
        if (savedZone_) {
            setenv("TZ", savedZone_->c_str(), 1);
        } else {
            unsetenv("TZ");
        }
        tzset();
    }
    static PracticeSession Session(double startedAt, std::int32_t seconds) {
        PracticeSession session;
        session.variation = "RFV01";
        session.startedAt = startedAt;
        session.seconds = seconds;
        return session;
    }

private:
    std::optional<std::string> savedZone_;
};

TEST_F(PracticeWeekTest, SevenLocalDaysEndingTodayOldestFirst) {
    constexpr double DAY = 86400.0;
    const double now = 1798891200.0; // Saturday 2 January 2027, 12:00 UTC
    const double midnight = now - 12 * 3600.0;
    const auto week =
        PracticeWeek({Session(now - 60.0, 120), Session(midnight + 1.0, 60),
                      Session(midnight - 1.0, 30),      // Friday, just before midnight
                      Session(midnight - 6 * DAY, 600), // Sunday, the oldest day shown
                      Session(midnight - 7 * DAY, 900), // a week ago Saturday: not shown
                      Session(now + 60.0, 300)},        // a clock set back: not counted
                     now);
    EXPECT_EQ(week.front().weekday, "Sun");
    EXPECT_EQ(week.back().weekday, "Sat");
    // Today holds 120 s and 60 s, so 3.0 minutes; counting the session that starts after now would
    // give 8.0.
    EXPECT_DOUBLE_EQ(week.at(6).minutes, 3.0);
    EXPECT_DOUBLE_EQ(week.at(5).minutes, 0.5);
    // This session starts exactly at midnight, so a day includes its first instant.
    EXPECT_DOUBLE_EQ(week.at(0).minutes, 10.0);
    for (std::size_t i = 1; i < 5; ++i) {
        EXPECT_DOUBLE_EQ(week.at(i).minutes, 0.0) << week.at(i).weekday;
    }
}

TEST(HighestTempoText, NamesEachGrooveWithItsTempoAndSaysWhenThereAreNone) {
    PracticeSummary summary;
    EXPECT_NE(HighestTempoText(summary, [](const std::string& sku) { return sku; }).find("No "),
              std::string::npos);
    summary.highestTempo = {{"RFV01", 90}, {"GONE1", 120}};
    const auto name = [](const std::string& sku) {
        return sku == "RFV01" ? std::string("Eighth-Note Rock") : sku;
    };
    EXPECT_EQ(HighestTempoText(summary, name), "Eighth-Note Rock  90 BPM\nGONE1  120 BPM");
}

} // namespace
} // namespace tamboro
