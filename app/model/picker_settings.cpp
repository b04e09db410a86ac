/*
 * Builds the four quarter selections from separate values or from a span, and gives them back as
 * an array or as text. The values are stored as given, with no range check against the beat lists.
 */
#include "app/model/picker_settings.h"

#include "platform/log.h"

#include <fmt/format.h>

namespace tamboro {
namespace {

std::int32_t EntryOrZero(std::span<const std::int32_t> indexes, std::size_t entry) {
    return entry < indexes.size() ? indexes[entry] : 0;
}

} // namespace

PickerSettings::PickerSettings(std::int32_t pickerOne, std::int32_t pickerTwo,
                               std::int32_t pickerThree, std::int32_t pickerFour)
    : quarterOne(pickerOne), quarterTwo(pickerTwo), quarterThree(pickerThree),
      quarterFour(pickerFour) {}

PickerSettings::PickerSettings(std::span<const std::int32_t> indexes)
    : PickerSettings(EntryOrZero(indexes, 0), EntryOrZero(indexes, 1), EntryOrZero(indexes, 2),
                     EntryOrZero(indexes, 3)) {
    // The delegated constructor has already filled the fields, so this only reports: two indexes 3
    // and 5 give "3|5|0|0" and one error line.
    if (indexes.size() < 4) {
        platform::Log::Error(fmt::format(
            "PICKER SETTINGS NEED FOUR INDEXES, MISSING ONES READ AS 0, GOT: {}", indexes.size()));
    }
}

std::array<std::int32_t, 4> PickerSettings::QuarterArray() const {
    return {quarterOne, quarterTwo, quarterThree, quarterFour};
}

std::string PickerSettings::ToString() const {
    return fmt::format("{}|{}|{}|{}", quarterOne, quarterTwo, quarterThree, quarterFour);
}

} // namespace tamboro
