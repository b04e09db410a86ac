// How the microphone's level reads: the play-along meter's fill and the settings' dots.
#include "app/screens/input_rows.h"
#include "app/screens/microphone_meter_controller.h"

#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace tamboro {
namespace {

// The fill is linear in decibels and clamped at both ends: -50 dB is 10 of the 60 dB range, so one
// sixth. A missing level reads as empty, like silence.
TEST(MicrophoneMeter, FillsFromSixtyDecibelsBelowFullScale) {
    const std::vector<std::pair<std::optional<double>, float>> cases = {
        {std::nullopt, 0.0f}, {-120.0, 0.0f}, {-60.0, 0.0f}, {-50.0, 1.0f / 6.0f},
        {-30.0, 0.5f},        {0.0, 1.0f},    {12.0, 1.0f},
    };
    for (const auto& [level, fraction] : cases) {
        EXPECT_FLOAT_EQ(MicrophoneMeterController::Fraction(level), fraction)
            << (level ? std::to_string(*level) : "none");
    }
}

// Without a level the text stays "Off" even if a stroke is flagged. With one, the flag only
// appends a word: -35 dB lights two of the six dots either way.
TEST(MicrophoneMeter, TheSettingsDotsSayWhenAStrokeWasHeard) {
    EXPECT_EQ(LevelMeterText(std::nullopt), "Off");
    EXPECT_EQ(LevelMeterText(std::nullopt, true), "Off");
    EXPECT_EQ(LevelMeterText(-35.0), "\u25CF\u25CF\u25CB\u25CB\u25CB\u25CB");
    EXPECT_EQ(LevelMeterText(-35.0, true), "\u25CF\u25CF\u25CB\u25CB\u25CB\u25CB heard");
    EXPECT_EQ(LevelMeterText(3.0), "\u25CF\u25CF\u25CF\u25CF\u25CF\u25CF");
}

} // namespace
} // namespace tamboro
