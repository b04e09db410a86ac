#pragma once

// Our analytics client. Usage events stay on this machine: the program chooses a sink
// (a JSON-lines file under the XDG state folder, memory for tests, or none) and nothing is
// sent anywhere else.
//
// Life of an event:
//   1. `LogEvent` writes the event to the log as one info line and stamps it with the wall
//      clock.
//   2. Until the services have started, events wait in memory (the first
//      kMaxPendingEvents of them; later ones are dropped and counted).
//   3. The dependency check gets the sink's storage ready on a worker thread and reports
//      there. Whoever started it hands the report to the main thread.
//   4. `DefaultApp` (main thread) obtains the client's default app instance, which starts
//      the services: the waiting events go to the sink in order, later ones at once.
// Without a sink, events are only logged.
//
// Threads: everything here runs on the main thread, except what the dependency check
// runs on its worker (the sink's Prepare and the check's callback). Sinks lock their own
// state, so a Write on the main thread and a Prepare on the worker never race.

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <variant>
#include <vector>

namespace tamboro::platform::analytics {

// Names of the analytics service's standard events and parameters.
inline constexpr std::string_view kEventLogin = "login";
inline constexpr std::string_view kEventTutorialBegin = "tutorial_begin";
inline constexpr std::string_view kEventTutorialComplete = "tutorial_complete";
inline constexpr std::string_view kEventSelectItem = "select_item";
inline constexpr std::string_view kParameterItems = "items";

/// One named event parameter: text or integer.
struct Parameter {
    std::string name;
    std::variant<std::string, std::int64_t> value;

    bool operator==(const Parameter&) const = default;
};

/// One usage event as the client keeps it.
struct Event {
    std::string name;
    std::vector<Parameter> parameters;
    std::chrono::system_clock::time_point time;
};

/// The event as one line of JSON, without the newline. Parameters become an object in
/// their order; the time is UTC with milliseconds:
/// {"name":"NUDGE","parameters":{"value":3},"time":"2024-05-01T12:00:00.250Z"}
std::string EventJson(const Event& event);

/// Where started services write events.
class EventSink {
public:
    virtual ~EventSink() = default;
    /// Gets the storage ready. The dependency check calls it on its worker thread; a
    /// failure comes back as `fault`, and a repair the sink made on the way as `notice`.
    struct Preparation {
        std::optional<std::string> fault;
        std::optional<std::string> notice;
    };
    virtual Preparation Prepare() = 0;
    /// Stores one event (main thread). A sink reports its own failures and never throws.
    virtual void Write(const Event& event) = 0;
};

/// Keeps every event in memory (tests).
class MemoryEventSink final : public EventSink {
public:
    Preparation Prepare() override { return {}; }
    void Write(const Event& event) override;
    /// A copy of the events written so far, in order.
    std::vector<Event> Events() const;

private:
    mutable std::mutex mutex_;
    std::vector<Event> events_;
};

/// Appends events as JSON lines to one file, created private to the user with its folder.
/// - Rotation: an event that would take the file past `rotateBytes` first moves the file
///   to "<path>.1" (replacing the older one), so at most two files are kept.
/// - A file that is not JSON lines (every line an object, a newline at the end) is moved
///   to "<path>.1" by Prepare, which says so in its notice; the new file starts empty.
/// - A failed write (a full disk) removes what it wrote of the line, so the file never
///   holds half an event; the first failure is logged as a warning, later events are
///   tried again without a further line.
/// Write opens the file itself when Prepare has not run.
class FileEventSink final : public EventSink {
public:
    static constexpr std::uintmax_t kDefaultRotateBytes = 1024 * 1024;

    explicit FileEventSink(std::filesystem::path path,
                           std::uintmax_t rotateBytes = kDefaultRotateBytes);
    ~FileEventSink() override;
    FileEventSink(const FileEventSink&) = delete;
    FileEventSink& operator=(const FileEventSink&) = delete;

    Preparation Prepare() override;
    void Write(const Event& event) override;
    const std::filesystem::path& Path() const { return path_; }

private:
    Preparation PrepareLocked();
    std::optional<std::string> Rotate();
    std::optional<std::string> AppendLine(const std::string& line);
    void ReportWriteFailure(const std::string& reason);

    const std::filesystem::path path_;
    const std::uintmax_t rotateBytes_;
    std::mutex mutex_;
    int fd_ = -1;
    bool failureReported_ = false;
};

/// "$XDG_STATE_HOME/tamboro/usage.jsonl" (an absolute XDG_STATE_HOME only), else
/// "~/.local/state/tamboro/usage.jsonl"; nothing when no home folder is known.
std::optional<std::filesystem::path> DefaultUsagePath();

/// Chooses where started services write (null: nowhere) and returns the previous sink.
/// The services go back to not started, with no event waiting.
std::shared_ptr<EventSink> UseSink(std::shared_ptr<EventSink> sink);

/// What the dependency check found.
enum class DependencyStatus {
    Available,
    UnavailableStorage, // the sink's storage cannot be written
};
std::string_view DependencyStatusName(DependencyStatus status);

struct DependencyReport {
    DependencyStatus status = DependencyStatus::Available;
    /// Why the storage is unavailable, or what the check repaired; empty when neither.
    std::string detail;
};

/// The client's dependency check: gets the current sink ready on a worker thread and calls
/// `onStatus` there with the report. Destroying the check waits for the worker, so a
/// callback never outlives its check.
/// @code
///   auto report = std::make_shared<std::promise<DependencyReport>>();
///   DependencyCheck check([report](DependencyReport r) { report->set_value(r); });
/// @endcode
class DependencyCheck {
public:
    explicit DependencyCheck(std::function<void(DependencyReport)> onStatus);
    DependencyCheck(const DependencyCheck&) = delete;
    DependencyCheck& operator=(const DependencyCheck&) = delete;

private:
    std::jthread worker_;
};

/// The client's default app instance: the running services.
class App {
public:
    /// The sink the services write to; null when there is none.
    EventSink* Sink() const;
};

/// Most events kept while the services have not started.
inline constexpr std::size_t kMaxPendingEvents = 256;

/// Obtains the default app instance (main thread). The first call after UseSink starts
/// the services: the waiting events go to the sink, in order, and a warning says how many
/// did not fit in memory, if any.
App& DefaultApp();

/// True once DefaultApp has started the services (until the next UseSink).
bool ServicesStarted();

/// Logs a usage event: an info line "[analytics] NAME" followed by " name=value" per
/// parameter, and the event for the sink (see the top of this file).
/// @code
///   analytics::LogEvent("NUDGE", {{"value", std::int64_t{3}}});
/// @endcode
void LogEvent(std::string_view name, const std::vector<Parameter>& parameters = {});

/// The log line LogEvent writes for that event (tests match on it).
std::string EventLine(std::string_view name, const std::vector<Parameter>& parameters = {});

} // namespace tamboro::platform::analytics
