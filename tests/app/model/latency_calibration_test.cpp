#include "app/model/latency_calibration.h"

#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>

namespace tamboro {
namespace {

// Taps given as beats at 120 per minute (a beat is 500 ms).
TEST(LatencyCalibration, TheMedianTapOffsetIsProposed) {
    struct Case {
        std::string name;
        std::vector<double> beats;
        std::optional<std::int32_t> proposed;
    };
    const std::vector<Case> cases = {
        {"three taps are not enough", {0.08, 1.08, 2.08}, std::nullopt},
        {"late taps propose a later screen", {0.08, 1.08, 2.08, 3.08, 4.08, 5.08, 6.08, 7.08}, 40},
        {"early taps propose an earlier one", {-0.05, 0.95, 1.95, 2.95, 3.95}, -25},
        {"one missed tap does not move it", {0.1, 1.1, 2.45, 3.1, 4.1}, 50},
        {"an even count takes the middle two", {0.0, 1.02, 2.04, 3.1}, 15},
        {"far outside the range is clamped", {0.4, 1.4, 2.4, 3.4}, 150},
        {"taps before the first or after the last click are ignored",
         {-0.7, 0.02, 1.02, 2.02, 3.02, 8.2},
         10},
        // Three taps on clicks and one nearer to a click that is not played: too few.
        {"a tap nearest a ninth click does not count", {0.02, 1.02, 2.02, 7.6}, std::nullopt},
        {"a tap nearest a click before the first does not count",
         {-0.6, 0.02, 1.02, 2.02},
         std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LatencyCalibration calibration;
        for (const double beat : c.beats) {
            calibration.Tap(beat, 120.0);
        }
        EXPECT_EQ(calibration.Proposed(), c.proposed);
    }
}

} // namespace
} // namespace tamboro
