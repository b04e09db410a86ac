#pragma once

#include "app/model/quarter_data.h"

#include <string_view>

namespace tamboro {

/// Element `index` (0-based) of the current variation's odd list (`isOdd`) or even list,
/// or null after logging why not: no settings hub, no current variation, or an index
/// outside the list. `face` names the asking face in the log line.
const QuarterData* CurrentBeat(bool isOdd, int index, std::string_view face);

} // namespace tamboro
