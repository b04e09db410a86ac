/*
 * Turns practice settings into a tempo for a number of steps; bars become steps through StepsAtBar
 * first.
 */
#include "app/audio/speed_trainer.h"

#include <algorithm>
#include <cstdlib>

namespace tamboro {

// Step and bar interval are at least 1, as both are divisors. The step count rounds up: 60 to 100
// by 15 takes 54 / 15 = 3 steps.
SpeedTrainer::SpeedTrainer(const PracticeSettings& practice)
    : start_(practice.trainerStartTempo), target_(practice.trainerTargetTempo),
      step_(std::max(1, std::abs(practice.trainerStep))),
      everyBars_(std::max(1, practice.trainerEveryBars)),
      everyMinutes_(std::max(0, practice.trainerEveryMinutes)),
      startsOver_(practice.trainerStartsOver),
      stepsToTarget_((std::abs(target_ - start_) + step_ - 1) / step_) {}

std::int32_t SpeedTrainer::TempoAfterSteps(std::int64_t steps) const {
    if (stepsToTarget_ == 0) {
        return start_;
    }
    if (startsOver_) {
        // With 3 steps to the target, step 3 is the target and step 4 the start again.
        steps %= stepsToTarget_ + 1;
    }
    if (steps >= stepsToTarget_) {
        return target_;
    }
    const auto moved = static_cast<std::int32_t>(steps) * step_;
    return target_ > start_ ? start_ + moved : start_ - moved;
}

std::int64_t SpeedTrainer::BarsToNextStep(std::int64_t bar) const {
    const std::int64_t steps = StepsAtBar(bar);
    if (!startsOver_ && steps >= stepsToTarget_) {
        return 0;
    }
    return (steps + 1) * everyBars_ - std::max<std::int64_t>(bar, 0);
}

} // namespace tamboro
