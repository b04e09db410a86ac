#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>

namespace tamboro {

/// The selected beat of each quarter of the bar: a 0-based index into the list that the bar
/// rule assigns to that quarter (even list for quarters one and three, odd for two and four).
struct PickerSettings {
    std::int32_t quarterOne = 0;
    std::int32_t quarterTwo = 0;
    std::int32_t quarterThree = 0;
    std::int32_t quarterFour = 0;

    PickerSettings() = default;
    PickerSettings(std::int32_t pickerOne, std::int32_t pickerTwo, std::int32_t pickerThree,
                   std::int32_t pickerFour);
    /// Entries 0 to 3 of `indexes`. Fewer than four entries log an error and leave the missing
    /// quarters at 0; entries past the fourth are ignored.
    explicit PickerSettings(std::span<const std::int32_t> indexes);

    /// A new array: quarterOne, quarterTwo, quarterThree, quarterFour.
    std::array<std::int32_t, 4> QuarterArray() const;
    /// "{0}|{1}|{2}|{3}" with the four values, for example "3|0|7|1".
    std::string ToString() const;

    bool operator==(const PickerSettings&) const = default;
};

} // namespace tamboro
