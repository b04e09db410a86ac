#include "app/model/variation_data.h"

#include "platform/log.h"

#include <fmt/format.h>

namespace tamboro {

bool VariationData::ShouldShowSticking(std::int32_t quarter, std::int32_t index,
                                       bool isEven) const {
    const std::vector<QuarterData>& beats = isEven ? evenData : oddData;
    const bool inRange = quarter >= 0 && static_cast<std::size_t>(quarter) < beats.size() &&
                         index >= 0 && static_cast<std::size_t>(index) < SLOTS_PER_QUARTER;
    if (!inRange) {
        platform::Log::Error(fmt::format("NO BEAT FOR STICKING AT BEAT {} SLOT {} OF {}: {}",
                                         quarter, index, isEven ? "evenData" : "oddData", SKU));
        return false;
    }
    return beats[static_cast<std::size_t>(quarter)].HandStrikesAt(static_cast<std::size_t>(index));
}

std::string PanelTemplateName(SpinnerType type) {
    return "panel." + std::string(SpinnerTypeName(type));
}

std::string PlayFaceTemplateName(SpinnerType type) {
    return "playface." + std::string(SpinnerTypeName(type));
}

} // namespace tamboro
