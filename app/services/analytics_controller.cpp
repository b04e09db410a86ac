/*
 * Gathers timestamped action texts in one list that grows until TamboroPressed sends and empties
 * it.
 */
#include "app/services/analytics_controller.h"

#include "platform/analytics.h"
#include "platform/json_document.h"

#include <cstdio>

namespace tamboro {

namespace analytics = platform::analytics;

void AnalyticsController::OnRegistration() {
    events = {};
}

void AnalyticsController::HearItPressed() {
    Append("HEAR_IT_");
}

void AnalyticsController::ResetPressed() {
    Append("RESET_");
}

void AnalyticsController::SpinItPressed(const std::string& combination) {
    // The combination "3|0|7|1" at 31.5 seconds becomes "SPIN_IT_3|0|7|1_31.5".
    Append("SPIN_IT_" + combination + "_");
}

void AnalyticsController::TamboroPressed() {
    // Appended before sending, so the press that triggers a batch is its last item.
    Append("TAMBORO_");
    SendBatch();
}

std::string AnalyticsController::TimeText(double seconds) {
    char text[32];
    // Narrowing to float first limits the value to the precision that seven digits can show.
    std::snprintf(text, sizeof text, "%.7g", static_cast<double>(static_cast<float>(seconds)));
    return text;
}

void AnalyticsController::Append(const std::string& prefix) {
    events.push_back(prefix + TimeText(GetEngine().Time()));
}

void AnalyticsController::SendBatch() {
    // The items are a bare JSON array of the action texts, in order.
    const std::string items =
        platform::Json(events).dump(-1, ' ', false, platform::Json::error_handler_t::replace);
    analytics::LogEvent(analytics::kEventSelectItem,
                        {{std::string(analytics::kParameterItems), items}});
    // Emptied after the call whatever became of the event, so no action is sent twice.
    events = {};
}

} // namespace tamboro
