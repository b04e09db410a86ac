#pragma once

#include "app/profile/practice_settings.h"

#include <cstdint>

namespace tamboro {

/// The speed trainer's tempo plan: the start tempo, then a step every `everyBars` bars (or
/// at the first bar line after every `everyMinutes` minutes), up to the target, where it
/// holds or starts over. Steps go toward the target whatever the step's sign says.
class SpeedTrainer {
public:
    explicit SpeedTrainer(const PracticeSettings& practice);

    bool StepsByMinutes() const { return everyMinutes > 0; }
    /// The tempo after `steps` steps.
    std::int32_t TempoAfterSteps(std::int64_t steps) const;
    /// The tempo of trainer bar `bar` (0 = the first bar after any count-in), by bars.
    std::int32_t TempoAtBar(std::int64_t bar) const { return TempoAfterSteps(StepsAtBar(bar)); }
    std::int64_t StepsAtBar(std::int64_t bar) const { return bar < 0 ? 0 : bar / everyBars; }
    /// Bars from trainer bar `bar` to the next change; 0 when the tempo holds at the target.
    std::int64_t BarsToNextStep(std::int64_t bar) const;
    std::int32_t Target() const { return target; }
    std::int32_t Start() const { return start; }
    std::int32_t EveryMinutes() const { return everyMinutes; }
    std::int32_t EveryBars() const { return everyBars; }

private:
    std::int32_t start;
    std::int32_t target;
    std::int32_t step;
    std::int32_t everyBars;
    std::int32_t everyMinutes;
    bool startsOver;
    std::int64_t stepsToTarget;
};

} // namespace tamboro
