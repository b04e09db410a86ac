/*
 * Brings practice settings into the ranges the tools can work with and turns the stored swing
 * percent into a fraction of the beat. Normalise passes the numeric fields one after another
 * through a shared helper, which corrects a field in place and adds a text to a list that goes
 * back to the caller. Nothing is logged here; the settings manager logs each text when it takes
 * new settings.
 */
#include "app/profile/practice_settings.h"

#include "app/model/tempo_range.h"
#include "app/model/variation_feel.h"

#include <algorithm>
#include <fmt/format.h>

namespace tamboro {
namespace {

// The text is built before the field is overwritten, so it can quote both values: countInBars 5
// gives "countInBars [5] is outside 0..2; using [2]". Both bounds are allowed values.
void Clamp(std::string_view name, std::int32_t& field, std::int32_t low, std::int32_t high,
           std::vector<std::string>& changed) {
    const std::int32_t inRange = std::clamp(field, low, high);
    if (inRange != field) {
        changed.push_back(
            fmt::format("{} [{}] is outside {}..{}; using [{}]", name, field, low, high, inRange));
        field = inRange;
    }
}

} // namespace

double PracticeSettings::SwingFraction() const {
    return SwingFractionForPercent(swingPercent);
}

std::vector<std::string> PracticeSettings::Normalise() {
    std::vector<std::string> changed;
    Clamp("countInBars", countInBars, 0, MAX_COUNT_IN_BARS, changed);
    Clamp("swingPercent", swingPercent, STRAIGHT_SWING, DOTTED_SWING, changed);
    // The bounds are the first and last GapMode values, so Gap() casts a named one afterwards.
    Clamp("gapMode", gapMode, 0, 2, changed);
    Clamp("gapPlayBars", gapPlayBars, 1, 8, changed);
    Clamp("gapMuteBars", gapMuteBars, 1, 8, changed);
    Clamp("gapChancePercent", gapChancePercent, 10, 90, changed);
    Clamp("trainerStartTempo", trainerStartTempo, MIN_TEMPO, MAX_TEMPO, changed);
    Clamp("trainerStep", trainerStep, -20, 20, changed);
    // Zero lies inside -20..20 and passes the clamp, so it is caught here; a field therefore never
    // yields two texts.
    if (trainerStep == 0) {
        changed.push_back("trainerStep [0] does not move the tempo; using [1]");
        trainerStep = 1;
    }
    Clamp("trainerEveryBars", trainerEveryBars, 1, 16, changed);
    Clamp("trainerMinOnTimePercent", trainerMinOnTimePercent, 0, 100, changed);
    Clamp("trainerEveryMinutes", trainerEveryMinutes, 0, 60, changed);
    Clamp("trainerTargetTempo", trainerTargetTempo, MIN_TEMPO, MAX_TEMPO, changed);
    Clamp("latencyOffsetMs", latencyOffsetMs, -MAX_LATENCY_MS, MAX_LATENCY_MS, changed);
    Clamp("midiLatencyMs", midiLatencyMs, -MAX_LATENCY_MS, MAX_LATENCY_MS, changed);
    Clamp("microphoneGainDb", microphoneGainDb, -20, 40, changed);
    Clamp("microphoneThresholdPercent", microphoneThresholdPercent, 5, 100, changed);
    Clamp("microphoneLatencyMs", microphoneLatencyMs, -MAX_LATENCY_MS, MAX_LATENCY_MS, changed);
    return changed;
}

} // namespace tamboro
