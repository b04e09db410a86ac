/*
 * Builds the range checks that CLI11 runs on an option's text before converting it. Each check
 * captures its bounds by value, since it runs after the builder has returned, and answers with an
 * empty string to accept or with the message to show. Both bounds are inclusive.
 */
#include "desktop/option_checks.h"

#include "desktop/command_support.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <fmt/format.h>
#include <optional>
#include <string>

namespace tamboro::desktop {

CLI::Validator IntegerIn(int low, int high) {
    const std::string description = fmt::format("INT in [{} - {}]", low, high);
    return CLI::Validator(
        [low, high](std::string& text) -> std::string {
            const std::optional<int> value = ParseDecimalInteger(text);
            if (!value) {
                return fmt::format("expected a decimal integer, got \"{}\"", text);
            }
            if (*value < low || *value > high) {
                return fmt::format("{} is outside {}..{}", *value, low, high);
            }
            text = std::to_string(*value);
            return {};
        },
        description);
}

CLI::Validator NumberIn(double low, double high) {
    const std::string description = fmt::format("NUMBER in [{} - {}]", low, high);
    return CLI::Validator(
        [low, high](std::string& text) -> std::string {
            // On its own, from_chars would accept "inf" and "nan"; the character list refuses them
            // by their letters. It lets '+' through for exponents such as "1e+3", while a leading
            // '+' still fails in from_chars.
            const bool plain = !text.empty() && std::ranges::all_of(text, [](char c) {
                return (c >= '0' && c <= '9') || c == '.' || c == '-' || c == 'e' || c == 'E' ||
                       c == '+';
            });
            double value = 0.0;
            const auto [end, error] =
                std::from_chars(text.data(), text.data() + text.size(), value);
            // The end check catches text that parses only in part, such as "1.5-2", and the error
            // code catches overflow such as "1e999".
            if (!plain || error != std::errc() || end != text.data() + text.size() ||
                !std::isfinite(value)) {
                return fmt::format("expected a decimal number, got \"{}\"", text);
            }
            if (value < low || value > high) {
                return fmt::format("{} is outside {}..{}", text, low, high);
            }
            return {};
        },
        description);
}

} // namespace tamboro::desktop
