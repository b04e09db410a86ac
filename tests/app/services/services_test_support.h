#pragma once

#include "platform/analytics.h"

#include <memory>
#include <string>
#include <vector>

namespace tamboro::testing {

/// Sends usage events to a fresh memory sink, with the services not started, while it
/// lives; then puts back the sink that was there.
class MemoryUsageEvents {
public:
    MemoryUsageEvents() : previous_(platform::analytics::UseSink(sink_)) {}
    explicit MemoryUsageEvents(std::shared_ptr<platform::analytics::EventSink> sink)
        : previous_(platform::analytics::UseSink(std::move(sink))) {}
    ~MemoryUsageEvents() { platform::analytics::UseSink(previous_); }
    MemoryUsageEvents(const MemoryUsageEvents&) = delete;
    MemoryUsageEvents& operator=(const MemoryUsageEvents&) = delete;

    platform::analytics::MemoryEventSink& Sink() const { return *sink_; }
    std::vector<platform::analytics::Event> Events() const { return sink_->Events(); }
    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (const auto& event : sink_->Events()) {
            names.push_back(event.name);
        }
        return names;
    }

private:
    std::shared_ptr<platform::analytics::MemoryEventSink> sink_ =
        std::make_shared<platform::analytics::MemoryEventSink>();
    std::shared_ptr<platform::analytics::EventSink> previous_;
};

} // namespace tamboro::testing
