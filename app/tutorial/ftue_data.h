#pragma once

#include <cstdint>
#include <string>

namespace tamboro {

/// What a tutorial step is about; stored as a 32-bit integer. A value outside 1..5 is
/// shown as None.
enum class FTUEStepType : std::int32_t {
    None = 0,
    SpinIt = 1,
    Spinners = 2,
    Locks = 3,
    HearIt = 4,
    Tamboro = 5,
};

/// One authored tutorial step. The two counts are not authored: the step list numbers its
/// steps when it is created.
struct FTUEData {
    std::string FTUEString;
    std::int32_t currentCount = 0;
    std::int32_t totalCount = 0;
    FTUEStepType stepType = FTUEStepType::None;
};

/// `type` when it is one of the named step types, else None.
constexpr FTUEStepType KnownStepType(FTUEStepType type) {
    const auto value = static_cast<std::int32_t>(type);
    return value >= 1 && value <= 5 ? type : FTUEStepType::None;
}

} // namespace tamboro
