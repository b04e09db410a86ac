// The analytics client: event lines, the JSON-lines file sink with its rotation and faults,
// the start of the services and the default usage path.

#include "platform/analytics.h"
#include "platform/log.h"
#include "tests/support/temporary_folder.h"

#include <csignal>
#include <cstdlib>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <vector>

namespace tamboro::platform::analytics {
namespace {

namespace fs = std::filesystem;
using test_support::FolderNames;
using test_support::ReadFile;
using test_support::TemporaryFolder;
using test_support::WriteFile;

// 2024-05-01T12:00:00.250Z
const std::chrono::system_clock::time_point kNoon =
    std::chrono::system_clock::time_point(std::chrono::milliseconds(1714564800250LL));

// The fixed time makes the JSON of an event fully predictable, so tests can compare whole lines
// and rely on their length.
Event At(std::string name, std::vector<Parameter> parameters = {}) {
    return Event{std::move(name), std::move(parameters), kNoon};
}

// The newlines are dropped, and one at the very end adds no empty entry: "a\nb\n" gives two lines.
// A last line without a newline is still returned.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream stream(text);
    for (std::string line; std::getline(stream, line);) {
        lines.push_back(line);
    }
    return lines;
}

// Parsing throws on a line that is not whole JSON, and at() throws when the name is absent, so
// each comparison of names also proves that the file holds nothing but complete events.
std::vector<std::string> NamesIn(const fs::path& file) {
    std::vector<std::string> names;
    for (const std::string& line : Lines(ReadFile(file))) {
        names.push_back(nlohmann::json::parse(line).at("name").get<std::string>());
    }
    return names;
}

TEST(EventJson, NameParametersInOrderAndUtcTime) {
    EXPECT_EQ(EventJson(At("login")),
              R"({"name":"login","parameters":{},"time":"2024-05-01T12:00:00.250Z"})");
    EXPECT_EQ(EventJson(At("NUDGE", {{"value", std::int64_t{-3}}, {"why", std::string("a\"b")}})),
              R"({"name":"NUDGE","parameters":{"value":-3,"why":"a\"b"},)"
              R"("time":"2024-05-01T12:00:00.250Z"})");
    EXPECT_EQ(EventLine("NUDGE", {{"value", std::int64_t{3}}}), "[analytics] NUDGE value=3");
    // The byte 0xff occurs nowhere in valid UTF-8, and nlohmann's dump throws on such text by
    // default. The space after it also ends the hex escape, which would swallow a following hex
    // digit.
    const std::string broken = EventJson(At("bad\xff name"));
    EXPECT_TRUE(nlohmann::json::accept(broken)) << "a stray byte is replaced, not thrown";
}

class FileSinkTest : public ::testing::Test {
protected:
    TemporaryFolder folder;
    // Both paths are built from folder and so must be declared after it. Neither state nor tamboro
    // exists yet, which leaves their creation to the sink.
    fs::path path = folder.Path() / "state" / "tamboro" / "usage.jsonl";
    fs::path old = path.string() + ".1";
};

TEST_F(FileSinkTest, PrepareMakesAPrivateFolderAndFileAndWritesAppendJsonLines) {
    FileEventSink sink(path);
    const EventSink::Preparation preparation = sink.Prepare();
    EXPECT_FALSE(preparation.fault);
    EXPECT_FALSE(preparation.notice);
    sink.Write(At("login"));
    sink.Write(At("NUDGE", {{"value", std::int64_t{2}}}));
    EXPECT_EQ(NamesIn(path), (std::vector<std::string>{"login", "NUDGE"}));
    // The mask 0777 drops the file-type bits that stat puts in the same field, leaving the
    // permissions: read and write for the owner on the file, and full access for the owner alone
    // on the folder.
    struct stat status {};
    ASSERT_EQ(::stat(path.c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0600u);
    ASSERT_EQ(::stat(path.parent_path().c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0700u);

    // The first sink is still alive here, so the second must add to the end of the file rather
    // than truncate it. It also shows that Write works without a call to Prepare.
    FileEventSink again(path); // a later run appends, opening on its first write
    again.Write(At("select_item"));
    EXPECT_EQ(NamesIn(path), (std::vector<std::string>{"login", "NUDGE", "select_item"}));
}

TEST_F(FileSinkTest, RotatesBeforeALineWouldPassTheCapKeepingOneOldFile) {
    // The 1 is for the newline. All the names used have eight characters and share one time, so
    // every line has exactly this length and the cap is a whole number of lines.
    const std::size_t lineBytes = EventJson(At("event-00")).size() + 1;
    FileEventSink sink(path, 3 * lineBytes); // three lines fit, the fourth rotates
    // Events 00 to 02 fill the file. Event 03 moves them to the old file, and event 06 moves 03 to
    // 05 there in their place, so 00 to 02 are gone and the current file ends with 06 and 07.
    for (int i = 0; i < 8; ++i) {
        sink.Write(At("event-0" + std::to_string(i)));
    }
    EXPECT_EQ(NamesIn(old), (std::vector<std::string>{"event-03", "event-04", "event-05"}));
    EXPECT_EQ(NamesIn(path), (std::vector<std::string>{"event-06", "event-07"}));
    EXPECT_EQ(FolderNames(path.parent_path()),
              (std::vector<std::string>{"usage.jsonl", "usage.jsonl.1"}));
    EXPECT_LE(fs::file_size(path), 3 * lineBytes);
}

struct ExistingFileCase {
    std::string name;
    std::string content;
    bool isJsonLines;
};

// GoogleTest finds this function through the type's namespace and uses it to show the parameter in
// its messages; without it a struct like this is printed as raw bytes.
void PrintTo(const ExistingFileCase& value, std::ostream* out) {
    *out << value.name;
}

class ExistingUsageFile : public FileSinkTest,
                          public ::testing::WithParamInterface<ExistingFileCase> {};

// A file that is not JSON lines is kept, byte for byte, as the old file; a good one is
// appended to.
TEST_P(ExistingUsageFile, IsKeptAsideWhenItIsNotJsonLines) {
    // The file has to be there before the sink is prepared, so the test makes the folders that the
    // sink would otherwise create.
    fs::create_directories(path.parent_path());
    WriteFile(path, GetParam().content);
    FileEventSink sink(path);
    const EventSink::Preparation preparation = sink.Prepare();
    EXPECT_FALSE(preparation.fault);
    sink.Write(At("login"));
    // Empty content takes this branch too: it has no bad line, so Prepare gives no notice, no old
    // file appears and the first event becomes the whole file.
    if (GetParam().isJsonLines) {
        EXPECT_FALSE(preparation.notice);
        EXPECT_EQ(ReadFile(path), GetParam().content + EventJson(At("login")) + "\n");
        EXPECT_FALSE(fs::exists(old));
    } else {
        // An assertion that stops the test is needed because the next line dereferences the
        // optional. Setting a file aside counts as a notice and not as a fault, so events are
        // still saved.
        ASSERT_TRUE(preparation.notice);
        EXPECT_NE(preparation.notice->find("was not JSON lines"), std::string::npos);
        EXPECT_EQ(ReadFile(old), GetParam().content);
        EXPECT_EQ(NamesIn(path), (std::vector<std::string>{"login"}));
    }
}

// NoNewlineAtTheEnd is valid JSON, but an appended event would join its line and spoil both.
// ArrayLine is valid JSON as well, yet a line must be an object. The names become part of the test
// names, so they must be unique and use only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Contents, ExistingUsageFile,
    ::testing::Values(ExistingFileCase{"Empty", "", true},
                      ExistingFileCase{"TwoEvents", "{\"name\":\"a\"}\n{\"name\":\"b\"}\n", true},
                      ExistingFileCase{"PlainText", "hello there\n", false},
                      ExistingFileCase{"TruncatedLastLine", "{\"name\":\"a\"}\n{\"name\":\"b",
                                       false},
                      ExistingFileCase{"NoNewlineAtTheEnd", "{\"name\":\"a\"}", false},
                      ExistingFileCase{"ArrayLine", "[1,2]\n", false},
                      ExistingFileCase{"BlankLine", "{\"name\":\"a\"}\n\n", false}),
    [](const auto& param) { return param.param.name; });

TEST_F(FileSinkTest, UnwritableStorageIsAFaultAndOneWarningWhateverIsWritten) {
    // A regular file in the folder's place makes its creation fail even for root, whom permission
    // bits would not stop.
    WriteFile(folder.Path() / "state", "a file where a folder should be");
    FileEventSink sink(path);
    const EventSink::Preparation preparation = sink.Prepare();
    ASSERT_TRUE(preparation.fault);
    EXPECT_NE(preparation.fault->find("creating the folder"), std::string::npos);
    // The capture begins after Prepare, so the count covers the three writes alone: the first
    // failure warns and the repeats stay quiet.
    LogCapture log;
    for (int i = 0; i < 3; ++i) {
        sink.Write(At("login"));
    }
    EXPECT_EQ(log.Count(LogLevel::Warning), 1u);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "usage events are not being saved"));
}

// A write that runs out of room (here a file-size limit in place of a full disk) takes back
// what it wrote, so the file never holds half an event.
TEST_F(FileSinkTest, AFailedWriteLeavesNoHalfLine) {
    FileEventSink sink(path);
    sink.Write(At("login"));
    const auto before = ReadFile(path);
    const std::string big(512, 'x');

    // The limit applies to the whole process, so the old value is kept to be put back before the
    // checks run.
    rlimit saved{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    // Passing the file-size limit raises SIGXFSZ, whose default action ends the process. Once it
    // is ignored, the write fails with EFBIG instead, the "File too large" looked for below.
    const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limited = saved;
    // Only the soft limit is lowered, since an unprivileged process can raise that again but not
    // the hard one. The file may grow by 100 bytes while the value alone has 512, so a line can be
    // written only in part.
    limited.rlim_cur = before.size() + 100;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limited), 0);
    LogCapture log;
    sink.Write(At("NUDGE", {{"big", big}}));
    sink.Write(At("NUDGE", {{"big", big}}));
    ::setrlimit(RLIMIT_FSIZE, &saved);
    // The handler comes back after the limit is lifted; in the other order, a write past the limit
    // in between would end the process.
    std::signal(SIGXFSZ, previousHandler);

    EXPECT_EQ(ReadFile(path), before);
    // Two writes failed in a row, but they share one warning.
    EXPECT_EQ(log.Count(LogLevel::Warning), 1u);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "File too large"));
    sink.Write(At("select_item"));
    EXPECT_EQ(NamesIn(path), (std::vector<std::string>{"login", "select_item"}))
        << "later events are written again";
}

// The services: events wait until the default app is obtained, then go to the sink.
class ClientTest : public ::testing::Test {
protected:
    // The order of these members matters: sink must exist before UseSink installs it, and previous
    // takes the sink that was in use, which UseSink returns.
    std::shared_ptr<MemoryEventSink> sink = std::make_shared<MemoryEventSink>();
    std::shared_ptr<EventSink> previous = UseSink(sink);
    LogCapture log;

    // The sink in use is shared by the whole process, so it is put back for whatever runs next in
    // it. The destructor's body runs before the members go, so previous is still valid here.
    ~ClientTest() override { UseSink(previous); }

    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (const Event& event : sink->Events()) {
            names.push_back(event.name);
        }
        return names;
    }
};

TEST_F(ClientTest, EventsWaitForTheStartThenGoStraightToTheSink) {
    LogEvent(kEventLogin);
    LogEvent("NUDGE", {{"value", std::int64_t{4}}});
    EXPECT_TRUE(sink->Events().empty());
    EXPECT_FALSE(ServicesStarted());
    // Obtaining the app is what starts the services. The waiting events are handed over in order
    // before the call returns, so the names can be checked at once.
    EXPECT_EQ(DefaultApp().Sink(), sink.get());
    EXPECT_TRUE(ServicesStarted());
    EXPECT_EQ(Names(), (std::vector<std::string>{"login", "NUDGE"}));
    LogEvent(kEventTutorialComplete);
    EXPECT_EQ(Names(), (std::vector<std::string>{"login", "NUDGE", "tutorial_complete"}));
    // An event that had to wait keeps its parameters; index 1 is the NUDGE logged before the
    // start.
    EXPECT_EQ(sink->Events()[1].parameters, (std::vector<Parameter>{{"value", std::int64_t{4}}}));
    EXPECT_TRUE(log.Contains(LogLevel::Info, "[analytics] NUDGE value=4")) << "still logged";
}

TEST_F(ClientTest, OnlyTheFirstEventsWaitAndTheRestAreCountedOnce) {
    // This is 44 events more than may wait. The earliest are kept and the later ones dropped, so
    // e0 is still at the front, and a single warning gives the number lost instead of 44 separate
    // ones.
    for (std::size_t i = 0; i < kMaxPendingEvents + 44; ++i) {
        LogEvent("e" + std::to_string(i));
    }
    DefaultApp();
    ASSERT_EQ(sink->Events().size(), kMaxPendingEvents);
    EXPECT_EQ(sink->Events().front().name, "e0");
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "44 usage events"));
    EXPECT_EQ(log.Count(LogLevel::Warning), 1u);
}

TEST_F(ClientTest, WithoutASinkEventsAreOnlyLogged) {
    // This replaces the sink the fixture installed. The fixture still holds that one, so the test
    // can check at the end that nothing reached it.
    UseSink(nullptr);
    LogEvent(kEventLogin);
    EXPECT_EQ(DefaultApp().Sink(), nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Info, "[analytics] login"));
    EXPECT_TRUE(sink->Events().empty());
}

TEST_F(ClientTest, TheDependencyCheckReportsOnAWorkerThread) {
    struct Outcome {
        DependencyReport report;
        std::thread::id thread;
    };
    // Installs the given sink, runs one check on it and returns what the callback received. The
    // chosen sink stays in use afterwards, until the next call or the fixture's destructor
    // replaces it.
    const auto check = [](const std::shared_ptr<EventSink>& chosen) {
        UseSink(chosen);
        std::optional<Outcome> outcome;
        { // the check waits for its worker when it goes
            // The worker writes outcome without a lock, so it must not be read before the closing
            // brace below, where the destructor has waited for the worker.
            const DependencyCheck running([&outcome](DependencyReport report) {
                outcome = {report, std::this_thread::get_id()};
            });
        }
        return outcome;
    };
    const std::optional<Outcome> available = check(sink);
    ASSERT_TRUE(available);
    EXPECT_EQ(available->report.status, DependencyStatus::Available);
    EXPECT_NE(available->thread, std::this_thread::get_id());

    const TemporaryFolder folder;
    // An empty regular file stands where the sink needs a folder, so preparing the storage fails
    // with the system's "Not a directory", which the report carries in its detail.
    WriteFile(folder.Path() / "state", "");
    const std::optional<Outcome> failed =
        check(std::make_shared<FileEventSink>(folder.Path() / "state" / "usage.jsonl"));
    ASSERT_TRUE(failed);
    EXPECT_EQ(failed->report.status, DependencyStatus::UnavailableStorage);
    EXPECT_EQ(DependencyStatusName(failed->report.status), "UnavailableStorage");
    EXPECT_NE(failed->report.detail.find("Not a directory"), std::string::npos);
    EXPECT_EQ(check(nullptr)->report.status, DependencyStatus::Available) << "nothing to check";
}

// Sets or unsets one environment variable and restores it afterwards.
class ScopedEnvironment {
public:
    ScopedEnvironment(std::string name, const std::optional<std::string>& value)
        : name_(std::move(name)) {
        // The value is copied into a string at once, because a later setenv or unsetenv may
        // invalidate the pointer from getenv. A variable that was not set leaves previous_ empty,
        // so it is unset again at the end rather than set to empty text.
        if (const char* old = std::getenv(name_.c_str())) {
            previous_ = old;
        }
        Apply(value);
    }
    ~ScopedEnvironment() { Apply(previous_); }
    // A copy would restore the variable a second time, possibly over a value set since.
    ScopedEnvironment(const ScopedEnvironment&) = delete;
    ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

private:
    void Apply(const std::optional<std::string>& value) const {
        if (value) {
            ::setenv(name_.c_str(), value->c_str(), 1);
        } else {
            ::unsetenv(name_.c_str());
        }
    }
    std::string name_;
    std::optional<std::string> previous_;
};

TEST(DefaultUsagePath, FollowsStateHomeThenHome) {
    struct Case {
        std::optional<std::string> stateHome;
        std::optional<std::string> home;
        std::string expected;
    };
    // Only an absolute XDG_STATE_HOME counts. A relative, empty or unset one falls back to
    // .local/state under HOME, so "relative" with /home/p gives a path below /home/p/.local/state.
    for (const Case& c :
         {Case{"/state", "/home/p", "/state/tamboro/usage.jsonl"},
          Case{"relative", "/home/p", "/home/p/.local/state/tamboro/usage.jsonl"},
          Case{"", "/home/p", "/home/p/.local/state/tamboro/usage.jsonl"},
          Case{std::nullopt, "/home/q", "/home/q/.local/state/tamboro/usage.jsonl"}}) {
        SCOPED_TRACE(c.expected);
        // Both variables are set in every round, so the machine's own values cannot affect the
        // result, and both are restored before the next round begins.
        const ScopedEnvironment stateHome("XDG_STATE_HOME", c.stateHome);
        const ScopedEnvironment home("HOME", c.home);
        EXPECT_EQ(DefaultUsagePath(), fs::path(c.expected));
    }
}

} // namespace
} // namespace tamboro::platform::analytics
