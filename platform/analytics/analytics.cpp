#include "platform/analytics.h"

#include "platform/log.h"

namespace tamboro::platform::analytics {

std::string EventLine(std::string_view name, const std::vector<Parameter>& parameters) {
    std::string line = "[analytics] " + std::string(name);
    for (const Parameter& parameter : parameters) {
        line += " " + parameter.name + "=";
        if (const auto* text = std::get_if<std::string>(&parameter.value)) {
            line += "\"" + *text + "\"";
        } else {
            line += std::to_string(std::get<std::int64_t>(parameter.value));
        }
    }
    return line;
}

void LogEvent(std::string_view name, const std::vector<Parameter>& parameters) {
    Log::Info(EventLine(name, parameters));
}

} // namespace tamboro::platform::analytics
