/*
 * Carries the result of a dependency check from a worker thread to the main thread. Setup keeps a
 * future and launches the check; later polls return at once until the report is ready, then use it
 * to settle whether the services come on.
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
    // Taken before the check exists, so the worker cannot report while `report` is still being
    // assigned.
    report = promise->get_future();
    check.emplace([promise](analytics::DependencyReport found) {
        promise->set_value(std::move(found)); // worker thread: nothing else happens here
    });
}

void ServicesInit::OnDestroy() {
    check.reset(); // waits for the worker, which has reported by then
    TakeReport();
}

void ServicesInit::TakeReport() {
    if (!report.valid() || report.wait_for(std::chrono::seconds(0)) != std::future_status::ready) {
        return;
    }
    // `get` leaves the future invalid, so later polls stop at the `valid` test and the report is
    // handled once.
    const analytics::DependencyReport found = report.get();
    if (found.status != analytics::DependencyStatus::Available) {
        platform::Log::Error("Could not resolve all services client dependencies: " +
                             std::string(analytics::DependencyStatusName(found.status)) +
                             (found.detail.empty() ? "" : " (" + found.detail + ")"));
        return;
    }
    if (!found.detail.empty()) {
        platform::Log::Warning(found.detail);
    }
    analytics::DefaultApp();
    InitializeServices();
}

void ServicesInit::InitializeServices() {
    isServicesInitialised = true;
}

} // namespace tamboro
