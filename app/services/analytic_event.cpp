/*
 * Ties a button's clicks to one named usage event, with the listener registered once in Awake.
 */
#include "app/services/analytic_event.h"

#include "platform/analytics.h"
#include "platform/button.h"
#include "platform/log.h"

namespace tamboro {

void AnalyticEvent::Awake() {
    button = Object().GetComponent<platform::Button>();
    if (button == nullptr) {
        platform::Log::Error("AnalyticEvent on '" + Object().Name() +
                             "' must be attached to a Button");
    }
    if (analyticName.empty()) {
        platform::Log::Error("AnalyticEvent should have a valid event name");
    }
    if (button != nullptr) {
        // The listener holds a reference, not a plain this pointer, and looks it up at each click.
        // A click after the component has gone sends nothing.
        button->AddClickListener([self = SelfRef<AnalyticEvent>()] {
            if (const AnalyticEvent* event = self.Get()) {
                event->SendEvent();
            }
        });
    }
}

void AnalyticEvent::SendEvent() const {
    platform::analytics::LogEvent(analyticName);
}

} // namespace tamboro
