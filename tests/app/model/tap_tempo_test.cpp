/*
 * Feeds series of tap times, in seconds, to a TapTempo and compares the tempo it reports after the
 * last one. The tempo is 60 divided by the median gap between taps, rounded and clamped, and there
 * is none before the fourth tap of a run.
 */
#include "app/model/tap_tempo.h"
#include "app/model/tempo_range.h"

#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>

namespace tamboro {
namespace {

// Each case taps at the given times and expects the tempo after the last tap.
TEST(TapTempo, TheMedianOfTheLastTapsSetsTheTempo) {
    struct Case {
        std::string name;
        std::vector<double> taps;
        std::optional<std::int32_t> tempo;
    };
    // The late tap gives gaps of 0.5, 0.5, 0.8 and 0.5 s; their median stays 0.5, hence 120. The
    // gap from 1.5 to 4.0 is 2.5 s, so that run restarts with three taps, too few for a tempo.
    const std::vector<Case> cases = {
        {"three taps are not enough", {0.0, 0.5, 1.0}, std::nullopt},
        {"four steady taps at 120", {0.0, 0.5, 1.0, 1.5}, 120},
        {"one late tap does not move the median", {0.0, 0.5, 1.0, 1.8, 2.3}, 120},
        {"an even count takes the middle two", {0.0, 0.6, 1.1, 1.6, 2.2}, 109}, // 0.55 s
        {"rounded to a whole tempo", {0.0, 0.7, 1.4, 2.1}, 86},                 // 85.71
        {"only the last eight taps count",
         {0.0, 1.0, 2.0, 3.0, 3.5, 4.0, 4.5, 5.0, 5.5, 6.0, 6.5},
         120},
        {"a pause of over two seconds starts over",
         {0.0, 0.5, 1.0, 1.5, 4.0, 4.4, 4.8},
         std::nullopt},
        {"after a pause four taps count again", {0.0, 0.5, 4.0, 4.4, 4.8, 5.2}, 150},
        {"too fast is clamped", {0.0, 0.05, 0.1, 0.15}, MAX_TEMPO},
        {"a clock running backwards starts over", {5.0, 5.5, 6.0, 1.0, 1.5}, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A tapper remembers earlier taps, so each case needs a new one.
        TapTempo tapper;
        std::optional<std::int32_t> tempo;
        for (const double at : c.taps) {
            tempo = tapper.Tap(at);
        }
        EXPECT_EQ(tempo, c.tempo);
    }
}

} // namespace
} // namespace tamboro
