#pragma once

#include "platform/analytics.h"
#include "platform/component.h"

#include <future>
#include <optional>

namespace tamboro {

/// Starts the services client when the app starts. The client's dependency check reports
/// on a worker thread; its report crosses to the main thread through a future that Update
/// polls, so starting the services, setting `isServicesInitialised` and any error line all
/// happen on the main thread. There is no retry: after a failed check the services stay
/// off for the rest of the run. A run that ends before the report arrived (a headless run
/// goes through its frames within milliseconds) waits for it when the component goes, so
/// the events that waited for the services are written all the same.
class ServicesInit : public platform::Component {
public:
    bool IsServicesInitialised() const { return isServicesInitialised; }

protected:
    void Start() override { SetupServices(); }
    void Update() override { TakeReport(); }
    void OnDestroy() override;

private:
    void SetupServices();
    void TakeReport();
    void InitializeServices();

    bool isServicesInitialised = false;
    std::future<platform::analytics::DependencyReport> report;
    // Last: destroyed first, so the worker has finished before the future goes.
    std::optional<platform::analytics::DependencyCheck> check;
};

} // namespace tamboro
