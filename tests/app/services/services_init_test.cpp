// The services start-up: the dependency check reports on a worker thread and the report
// is taken on the main thread. This binary also runs under ThreadSanitizer (the tsan preset).

#include "app/services/services_init.h"
#include "platform/analytics.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "tests/app/services/services_test_support.h"
#include "tests/support/temporary_folder.h"

#include <chrono>
#include <functional>
#include <gtest/gtest.h>
#include <string>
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

class ServicesInitTest : public ::testing::Test {
protected:
    TemporaryFolder folder;
    fs::path usagePath = folder.Path() / "tamboro" / "usage.jsonl";
    LogCapture log;
    platform::Engine engine;

    ServicesInit& AddServices() {
        return engine.CreateObject("Services").AddComponent<ServicesInit>();
    }
    // Runs frames (logging an event in each, as the app may) until `done`, for at most
    // five seconds of wall time: the worker thread runs on its own clock.
    bool RunFramesUntil(const std::function<bool()>& done) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (std::chrono::steady_clock::now() < deadline) {
            analytics::LogEvent("NUDGE", {{"value", std::int64_t{1}}});
            engine.Tick(1.0 / 60.0);
            if (done()) {
                return true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return false;
    }
    bool ErrorLogged() const { return log.Count(LogLevel::Error) > 0; }
};

TEST_F(ServicesInitTest, AnAvailableCheckStartsTheServicesOnTheMainThread) {
    const testing::MemoryUsageEvents usage(std::make_shared<analytics::FileEventSink>(usagePath));
    analytics::LogEvent(analytics::kEventLogin); // before the start, as the settings hub does
    ServicesInit& services = AddServices();
    EXPECT_FALSE(services.IsServicesInitialised());
    ASSERT_TRUE(RunFramesUntil([&] { return services.IsServicesInitialised(); }));
    EXPECT_TRUE(analytics::ServicesStarted());
    analytics::LogEvent(analytics::kEventTutorialBegin);
    const std::string file = ReadFile(usagePath);
    EXPECT_TRUE(file.starts_with(R"({"name":"login")")) << "the event that waited comes first";
    EXPECT_NE(file.find("\"name\":\"tutorial_begin\""), std::string::npos);
    EXPECT_EQ(log.Count(LogLevel::Error) + log.Count(LogLevel::Warning), 0u);
}

TEST_F(ServicesInitTest, AFailedCheckLogsOneErrorWithTheStatusAndNeverStarts) {
    WriteFile(folder.Path() / "tamboro", "a file where the state folder should be");
    const testing::MemoryUsageEvents usage(std::make_shared<analytics::FileEventSink>(usagePath));
    ServicesInit& services = AddServices();
    ASSERT_TRUE(RunFramesUntil([&] { return ErrorLogged(); }));
    for (int i = 0; i < 30; ++i) {
        engine.Tick(1.0 / 60.0);
    }
    EXPECT_FALSE(services.IsServicesInitialised());
    EXPECT_FALSE(analytics::ServicesStarted());
    ASSERT_EQ(log.Count(LogLevel::Error), 1u);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Could not resolve all services client "
                                              "dependencies: UnavailableStorage (creating the "
                                              "folder"));
    EXPECT_EQ(log.Count(LogLevel::Warning), 0u) << "nothing is written, so nothing fails again";
}

TEST_F(ServicesInitTest, AUsageFileThatIsNotJsonLinesIsSetAsideWithOneWarning) {
    fs::create_directories(usagePath.parent_path());
    WriteFile(usagePath, "not json\n");
    const testing::MemoryUsageEvents usage(std::make_shared<analytics::FileEventSink>(usagePath));
    ServicesInit& services = AddServices();
    ASSERT_TRUE(RunFramesUntil([&] { return services.IsServicesInitialised(); }));
    EXPECT_EQ(log.Count(LogLevel::Warning), 1u);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "was not JSON lines"));
    EXPECT_EQ(ReadFile(usagePath.string() + ".1"), "not json\n");
}

// A headless run can be over before the worker has reported: the end of the run waits for
// the report, so the events that waited for the services still reach the file.
TEST_F(ServicesInitTest, ARunThatEndsBeforeTheReportStillWritesTheEventsThatWaited) {
    const testing::MemoryUsageEvents usage(std::make_shared<analytics::FileEventSink>(usagePath));
    {
        platform::Engine shortRun;
        shortRun.CreateObject("Services").AddComponent<ServicesInit>();
        analytics::LogEvent(analytics::kEventLogin);
        shortRun.Tick(1.0 / 60.0);
    }
    EXPECT_TRUE(analytics::ServicesStarted());
    EXPECT_TRUE(ReadFile(usagePath).starts_with(R"({"name":"login")"));
}

// The check's worker may still be reading a large usage file when the app ends: the
// start-up waits for it instead of leaving it to write into freed memory.
TEST_F(ServicesInitTest, EndingTheRunDuringTheCheckWaitsForTheWorker) {
    fs::create_directories(usagePath.parent_path());
    std::string lines;
    while (lines.size() < 900 * 1024) {
        lines += R"({"name":"NUDGE","parameters":{"value":1},"time":"2024-05-01T12:00:00.250Z"})"
                 "\n";
    }
    WriteFile(usagePath, lines);
    for (int run = 0; run < 3; ++run) {
        const testing::MemoryUsageEvents usage(
            std::make_shared<analytics::FileEventSink>(usagePath));
        platform::Engine shortRun;
        shortRun.CreateObject("Services").AddComponent<ServicesInit>();
        shortRun.Tick(1.0 / 60.0); // starts the check; the engine goes at once
    }
    EXPECT_EQ(ReadFile(usagePath), lines);
    EXPECT_EQ(log.Count(LogLevel::Error) + log.Count(LogLevel::Warning), 0u);
}

} // namespace
} // namespace tamboro
