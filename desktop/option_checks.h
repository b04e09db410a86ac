#pragma once

// Checks of the commands' numeric options, for CLI11's `transform`.

#include <CLI/CLI.hpp>
#include <limits>

namespace tamboro::desktop {

/// An option check for whole decimal integers in [low, high]. Use it with `transform`: it
/// hands the option the number in plain decimal, since the option's own reading would take
/// "0x10" as 16 and "010" as 8.
CLI::Validator IntegerIn(int low = std::numeric_limits<int>::min(),
                         int high = std::numeric_limits<int>::max());

/// An option check for finite decimal numbers in [low, high] ("nan" and "inf" are refused,
/// as is "0x1p3").
CLI::Validator NumberIn(double low, double high);

} // namespace tamboro::desktop
