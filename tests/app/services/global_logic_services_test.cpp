// The services as the global-logic window holds them: started with the app, with the
// settings hub's login event waiting for them, and the collector reachable as Instance.

#include "app/model/catalogue_loader.h"
#include "app/profile/settings_manager.h"
#include "app/scenes/global_logic_scene.h"
#include "app/services/analytics_controller.h"
#include "app/services/services_init.h"
#include "platform/analytics.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/prefs.h"
#include "platform/sequencer.h"
#include "tests/app/services/services_test_support.h"
#include "tests/platform/sequencer/sequencer_test_kit.h"
#include "tests/support/temporary_folder.h"

#include <chrono>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <thread>

namespace tamboro {
namespace {

namespace analytics = platform::analytics;
namespace fs = std::filesystem;
using platform::LogCapture;
using platform::LogLevel;
using test_support::ReadFile;
using test_support::TemporaryFolder;
using test_support::WriteFile;

class GlobalLogicServices : public ::testing::Test {
protected:
    TemporaryFolder folder;
    fs::path prefsPath = folder.Path() / "preferences.json";
    fs::path usagePath = folder.Path() / "state" / "tamboro" / "usage.jsonl";
    LogCapture log;
    CatalogueLoadResult catalogue = LoadCatalogueFile(ShippedCataloguePath());
    platform::OfflineAudio audio{Kit(), 256};

    // The shipped kit, whose sequencers the sound player finds; rendered once.
    static const platform::AudioKit& Kit() {
        static const platform::AudioKit kit = platform::testing::ShippedKit(48000);
        return kit;
    }
    // Declared last so that it is destroyed first: the scene is given raw pointers to the
    // catalogue's settings and the audio system, which have to outlive it.
    std::unique_ptr<platform::Engine> engine;

    // Builds a new engine on the same preferences file and loads the window at once. The result is
    // null if no ServicesInit sits at or below the first root object, so callers check it before
    // use.
    const ServicesInit* Start() {
        platform::Engine::Options options;
        options.preferences = std::make_unique<platform::FilePreferenceStore>(prefsPath);
        engine = std::make_unique<platform::Engine>(std::move(options));
        RegisterGlobalLogicScene(*engine, AppContext{catalogue.settings.get(), &audio.System()});
        engine->LoadSceneNow("GlobalLogic");
        return engine->FindScene("GlobalLogic")
            ->RootObjects()[0]
            ->GetComponentInChildren<ServicesInit>();
    }
    // Runs frames until `done`, for at most five seconds of wall time.
    bool RunUntil(const std::function<bool()>& done) {
        // The limit is in wall time because the services report from a worker thread, which engine
        // time does not drive. The short sleep after a frame gives that thread room to run.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (std::chrono::steady_clock::now() < deadline) {
            engine->Tick(1.0 / 60.0);
            if (done()) {
                return true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return false;
    }
};

TEST_F(GlobalLogicServices, StartWithTheAppAndTakeTheLoginThatWaited) {
    // Has to exist before Start, because the login event is logged while the window loads and
    // would otherwise go to the previous sink.
    const testing::MemoryUsageEvents usage;
    const ServicesInit* services = Start();
    ASSERT_NE(services, nullptr);
    EXPECT_TRUE(usage.Events().empty()) << "the login waits for the services";
    ASSERT_TRUE(RunUntil([&] { return services->IsServicesInitialised(); }));
    ASSERT_NE(AnalyticsController::Instance(), nullptr);
    AnalyticsController::Instance()->TamboroPressed();
    // The login was logged before the services started, so it is delivered ahead of the batch sent
    // afterwards.
    EXPECT_EQ(usage.Names(), (std::vector<std::string>{"login", "select_item"}));
}

// Whatever is wrong with the usage file's place costs one log line; the player record is
// saved as always.
TEST_F(GlobalLogicServices, ABadUsageFileCostsOneLineAndNeverThePlayerRecord) {
    struct Case {
        std::string name;
        std::function<void()> spoil;
        LogLevel level;
        std::string line;
    };
    // The first case puts a plain file where the state folder belongs, so the folders for
    // usagePath cannot be created. The second has the folders but fills the usage file with bytes
    // that do not parse.
    const std::vector<Case> cases = {
        {"unwritable folder", [&] { WriteFile(folder.Path() / "state", "not a folder"); },
         LogLevel::Error, "Could not resolve all services client dependencies"},
        {"not JSON lines",
         [&] {
             fs::create_directories(usagePath.parent_path());
             WriteFile(usagePath, "\x01\x02 garbage");
         },
         LogLevel::Warning, "was not JSON lines"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The first case leaves a file named state where the second needs a folder. Removing the
        // preferences as well keeps the first case's saved 123 from satisfying the second case's
        // check.
        fs::remove_all(folder.Path() / "state");
        fs::remove(prefsPath);
        c.spoil();
        const testing::MemoryUsageEvents usage(
            std::make_shared<analytics::FileEventSink>(usagePath));
        log.Clear();
        Start();
        // Waits for the expected line. The ten frames further down then give a repeated or
        // additional line the chance to appear before the count is taken.
        ASSERT_TRUE(RunUntil([&] { return log.Count(c.level) > 0; }));
        SettingsManager::Instance()->UpdateMetroSpeed(123);
        for (int i = 0; i < 10; ++i) {
            engine->Tick(1.0 / 60.0);
        }
        std::string lines;
        for (const platform::LogLine& line : log.Lines()) {
            lines += line.level == LogLevel::Info ? "" : line.message + "\n";
        }
        // Both levels are summed, so a line of the wrong level fails too. The collected text is
        // there to show which lines were logged.
        EXPECT_EQ(log.Count(LogLevel::Error) + log.Count(LogLevel::Warning), 1u) << lines;
        EXPECT_TRUE(log.Contains(c.level, c.line));
        // The backslashes are part of the searched text: the player record is JSON stored as a
        // string inside the JSON preferences file, so its quotes are escaped there.
        EXPECT_NE(ReadFile(prefsPath).find(R"(\"metroSpeed\":123)"), std::string::npos);
        // Ends the run while this case's sink is still installed. Without it, the next Start would
        // construct its engine while the old one was still alive.
        engine.reset();
    }
}

} // namespace
} // namespace tamboro
