#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace tamboro::platform::analytics {

// Names of the analytics service's standard events and parameters.
inline constexpr std::string_view kEventLogin = "login";
inline constexpr std::string_view kEventTutorialBegin = "tutorial_begin";
inline constexpr std::string_view kEventTutorialComplete = "tutorial_complete";
inline constexpr std::string_view kEventSelectItem = "select_item";
inline constexpr std::string_view kParameterItems = "items";

/// One named event parameter: text or integer.
struct Parameter {
    std::string name;
    std::variant<std::string, std::int64_t> value;
};

/// Sends a usage event. No network client is wired in yet, so every event is written to
/// the log as one info line: "[analytics] NAME" followed by " name=value" per parameter.
/// @code
///   analytics::LogEvent("NUDGE", {{"value", std::int64_t{3}}});
/// @endcode
void LogEvent(std::string_view name, const std::vector<Parameter>& parameters = {});

/// The log line LogEvent writes for that event (tests match on it).
std::string EventLine(std::string_view name, const std::vector<Parameter>& parameters = {});

} // namespace tamboro::platform::analytics
