/*
 * Runs a dependency check whose report arrives on a worker thread and acts on it in the thread
 * that polls. The worker only fulfils a promise; the matching future is read on each update and
 * once more on destruction. An available result creates the default app before the initialised
 * flag is set, and another status is logged and leaves the flag false.
 */
#include "app/services/services_init.h"

#include "platform/log.h"

#include <chrono>
#include <memory>
#include <string>

namespace tamboro {

namespace analytics = platform::analytics;

void ServicesInit::SetupServices() {
    auto promise = std::make_shared<std::promise<analytics::DependencyReport>>();
    // The future is taken before the check starts, so the worker cannot report before there is
    // something to poll.
    report_ = promise->get_future();
    check_.emplace([promise](analytics::DependencyReport report) {
        promise->set_value(std::move(report)); // worker thread: nothing else happens here
    });
}

void ServicesInit::OnDestroy() {
    check_.reset(); // waits for the worker, which has reported by then
    TakeReport();
}

void ServicesInit::TakeReport() {
    // The zero timeout makes this a poll that does not block. `get` below leaves the future
    // invalid, so later calls return here and a report is handled once.
    if (!report_.valid() ||
        report_.wait_for(std::chrono::seconds(0)) != std::future_status::ready) {
        return;
    }
    const analytics::DependencyReport report = report_.get();
    if (report.status != analytics::DependencyStatus::Available) {
        platform::Log::Error("Could not resolve all services client dependencies: " +
                             std::string(analytics::DependencyStatusName(report.status)) +
                             (report.detail.empty() ? "" : " (" + report.detail + ")"));
        return;
    }
    if (!report.detail.empty()) {
        platform::Log::Warning(report.detail);
    }
    analytics::DefaultApp();
    InitializeServices();
}

void ServicesInit::InitializeServices() {
    isServicesInitialised = true;
}

} // namespace tamboro
