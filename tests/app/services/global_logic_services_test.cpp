// The services as the global-logic window holds them: started with the app, with the
// settings hub's login event waiting for them, and the collector reachable as Instance.

#include "app/model/catalogue_loader.h"
#include "app/scenes/global_logic_scene.h"
#include "app/services/analytics_controller.h"
#include "app/services/services_init.h"
#include "platform/analytics.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/sequencer.h"
#include "tests/app/services/services_test_support.h"
#include "tests/platform/sequencer/sequencer_test_kit.h"

#include <chrono>
#include <gtest/gtest.h>
#include <thread>

namespace tamboro {
namespace {

namespace analytics = platform::analytics;

TEST(GlobalLogicServices, StartWithTheAppAndTakeTheLoginThatWaited) {
    const platform::LogCapture log;
    const testing::MemoryUsageEvents usage;
    const CatalogueLoadResult catalogue = LoadCatalogueFile(ShippedCataloguePath());
    ASSERT_TRUE(catalogue.Ok());
    platform::OfflineAudio audio(platform::testing::SyntheticKit(48000), 256);
    platform::Engine engine;
    RegisterGlobalLogicScene(engine, AppContext{catalogue.settings.get(), &audio.System()});
    engine.LoadSceneNow("GlobalLogic");
    EXPECT_TRUE(usage.Events().empty()) << "the login waits for the services";

    const ServicesInit* services =
        engine.FindScene("GlobalLogic")->RootObjects()[0]->GetComponentInChildren<ServicesInit>();
    ASSERT_NE(services, nullptr);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!services->IsServicesInitialised() && std::chrono::steady_clock::now() < deadline) {
        engine.Tick(1.0 / 60.0);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_TRUE(services->IsServicesInitialised());
    ASSERT_NE(AnalyticsController::Instance(), nullptr);
    AnalyticsController::Instance()->TamboroPressed();
    EXPECT_EQ(usage.Names(), (std::vector<std::string>{"login", "select_item"}));
}

} // namespace
} // namespace tamboro
