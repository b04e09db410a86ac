/*
 * Keeps usage events in memory until the services start, then passes them to the chosen sink,
 * which may be a JSON-lines file. LogEvent, UseSink and DefaultApp share one process-wide client
 * without a lock, so they belong on the main thread. The dependency check takes its own reference
 * to the sink and works on that alone from its worker. The file sink guards its descriptor with a
 * mutex, because the worker may prepare it while the main thread writes. UseSink comes first,
 * since it discards waiting events and returns the client to the not-started state.
 */
#include "platform/analytics.h"

#include "platform/files.h"
#include "platform/log.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <exception>
#include <fcntl.h>
#include <fmt/format.h>
#include <nlohmann/json.hpp>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace tamboro::platform::analytics {
namespace {

namespace fs = std::filesystem;

// The client's state behind its default app instance: one per process, as the service's
// own client has it. Main thread only.
struct Client {
    App app;
    // Shared, because a running dependency check holds a reference too and may outlast a switch to
    // another sink.
    std::shared_ptr<EventSink> sink;
    bool started = false;
    // Filled only while a sink is set and the services have not started.
    std::vector<Event> pending;
    std::size_t dropped = 0;
};

Client& TheClient() {
    static Client client;
    return client;
}

std::string UtcText(std::chrono::system_clock::time_point time) {
    using namespace std::chrono;
    const auto millis = floor<milliseconds>(time.time_since_epoch()).count();
    // Division in C++ rounds toward zero, so times before 1970 need the shift by 999 to round
    // down. At -1 ms this gives second -1, and the fraction below becomes -1 + 1000 = 999, never a
    // negative number.
    const auto seconds =
        static_cast<std::time_t>(millis >= 0 ? millis / 1000 : (millis - 999) / 1000);
    const auto fraction = static_cast<int>(millis - static_cast<long long>(seconds) * 1000);
    std::tm utc{};
    ::gmtime_r(&seconds, &utc);
    return fmt::format("{:04}-{:02}-{:02}T{:02}:{:02}:{:02}.{:03}Z", utc.tm_year + 1900,
                       utc.tm_mon + 1, utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec, fraction);
}

std::string Quoted(const fs::path& path) {
    return "\"" + path.string() + "\"";
}

std::string ErrnoText(int error) {
    return std::strerror(error);
}

// Every line a JSON object, and a newline at the end (an empty file passes).
bool IsJsonLines(std::string_view text) {
    if (text.empty()) {
        return true;
    }
    if (text.back() != '\n') {
        return false;
    }
    // The check above ensures a newline at the end, so find always succeeds here. A blank line
    // does not parse as JSON and fails the whole text.
    for (std::size_t start = 0; start < text.size();) {
        const std::size_t end = text.find('\n', start);
        // With exceptions switched off, a syntax error comes back as a discarded value.
        const auto parsed = nlohmann::json::parse(text.substr(start, end - start), nullptr, false);
        if (parsed.is_discarded() || !parsed.is_object()) {
            return false;
        }
        start = end + 1;
    }
    return true;
}

// Runs on the worker thread, so it uses only the sink it is given and never the client. Having no
// sink counts as available, since there is no storage that could fail.
DependencyReport CheckSink(EventSink* sink) {
    if (sink == nullptr) {
        return {};
    }
    try {
        EventSink::Preparation preparation = sink->Prepare();
        if (preparation.fault) {
            return {DependencyStatus::UnavailableStorage, std::move(*preparation.fault)};
        }
        return {DependencyStatus::Available, preparation.notice.value_or("")};
    } catch (const std::exception& error) {
        // The worker thread must not end in an exception: that would end the app.
        return {DependencyStatus::UnavailableStorage, error.what()};
    }
}

} // namespace

// ---------------------------------------------------------------------------------------
// Events

std::string EventJson(const Event& event) {
    // The ordered variant keeps keys as inserted; the plain json type would sort them by name.
    nlohmann::ordered_json json;
    json["name"] = event.name;
    nlohmann::ordered_json parameters = nlohmann::ordered_json::object();
    for (const Parameter& parameter : event.parameters) {
        // A parameter name that occurs twice keeps its first place and takes the last value,
        // whereas EventLine prints both.
        std::visit([&](const auto& value) { parameters[parameter.name] = value; }, parameter.value);
    }
    json["parameters"] = std::move(parameters);
    json["time"] = UtcText(event.time);
    // Names come from code and authored content; a stray byte must not cost the event.
    return json.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

// Text values are put in quotes and integers are not, so the text "3" and the number 3 look
// different in the log. Quotes inside a text are not escaped.
std::string EventLine(std::string_view name, const std::vector<Parameter>& parameters) {
    std::string line = "[analytics] " + std::string(name);
    for (const Parameter& parameter : parameters) {
        line += " " + parameter.name + "=";
        if (const auto* text = std::get_if<std::string>(&parameter.value)) {
            line += "\"" + *text + "\"";
        } else {
            line += std::to_string(std::get<std::int64_t>(parameter.value));
        }
    }
    return line;
}

void LogEvent(std::string_view name, const std::vector<Parameter>& parameters) {
    Log::Info(EventLine(name, parameters));
    Client& client = TheClient();
    if (!client.sink) {
        return;
    }
    // The time is taken now rather than at the write, so an event that waits keeps the moment it
    // was logged.
    Event event{std::string(name), parameters, std::chrono::system_clock::now()};
    if (client.started) {
        client.sink->Write(event);
    } else if (client.pending.size() < kMaxPendingEvents) {
        // With 256 events waiting, the next one is only counted; the earliest events are the ones
        // kept.
        client.pending.push_back(std::move(event));
    } else {
        ++client.dropped;
    }
}

// ---------------------------------------------------------------------------------------
// The client

std::shared_ptr<EventSink> UseSink(std::shared_ptr<EventSink> sink) {
    Client& client = TheClient();
    // The old sink is handed back to the caller, who can put it in place again later. Its waiting
    // events are not written to it.
    std::shared_ptr<EventSink> previous = std::exchange(client.sink, std::move(sink));
    client.started = false;
    client.pending.clear();
    client.dropped = 0;
    return previous;
}

EventSink* App::Sink() const {
    return TheClient().sink.get();
}

App& DefaultApp() {
    Client& client = TheClient();
    if (!client.started) {
        // Set before the waiting events are written, so an event logged during the loop would go
        // straight to the sink instead of growing the list being walked.
        client.started = true;
        if (client.sink) {
            for (const Event& event : client.pending) {
                client.sink->Write(event);
            }
        }
        client.pending.clear();
        if (client.dropped > 0) {
            Log::Warning(fmt::format("{} usage events logged before the services started did "
                                     "not fit in memory and were dropped",
                                     client.dropped));
            client.dropped = 0;
        }
    }
    return client.app;
}

bool ServicesStarted() {
    return TheClient().started;
}

std::string_view DependencyStatusName(DependencyStatus status) {
    switch (status) {
    case DependencyStatus::Available:
        return "Available";
    case DependencyStatus::UnavailableStorage:
        return "UnavailableStorage";
    }
    return "?";
}

// The sink is copied on the calling thread, before the worker starts, so the worker never reads
// the client. The copy also keeps the sink alive if UseSink replaces it meanwhile.
DependencyCheck::DependencyCheck(std::function<void(DependencyReport)> onStatus)
    : worker_([sink = TheClient().sink, onStatus = std::move(onStatus)] {
          onStatus(CheckSink(sink.get()));
      }) {}

std::optional<fs::path> DefaultUsagePath() {
    return UserStateFile("usage.jsonl");
}

// ---------------------------------------------------------------------------------------
// Sinks

void MemoryEventSink::Write(const Event& event) {
    const std::lock_guard lock(mutex_);
    events_.push_back(event);
}

std::vector<Event> MemoryEventSink::Events() const {
    const std::lock_guard lock(mutex_);
    return events_;
}

FileEventSink::FileEventSink(std::filesystem::path path, std::uintmax_t rotateBytes)
    : path_(std::move(path)), rotateBytes_(rotateBytes) {}

FileEventSink::~FileEventSink() {
    if (fd_ >= 0) {
        ::close(fd_);
    }
}

EventSink::Preparation FileEventSink::Prepare() {
    const std::lock_guard lock(mutex_);
    return PrepareLocked();
}

// The caller must hold mutex_. Write needs this step while it already has the lock, and locking a
// std::mutex twice on one thread is undefined.
EventSink::Preparation FileEventSink::PrepareLocked() {
    // An open descriptor means the file was prepared earlier, so a repeated call does nothing.
    if (fd_ >= 0) {
        return {};
    }
    std::error_code error;
    const fs::path folder = path_.parent_path();
    if (!folder.empty()) {
        // True only when a folder was really created, so one that already existed keeps its
        // permissions. Failing to restrict a new folder is not treated as a fault, hence the
        // clear.
        if (fs::create_directories(folder, error)) {
            fs::permissions(folder, fs::perms::owner_all, error);
            error.clear();
        }
        if (error) {
            return {"creating the folder " + Quoted(folder) + ": " + error.message(), {}};
        }
    }
    // Non-blocking, so a pipe left at the path fails instead of waiting for a reader.
    fd_ = ::open(path_.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NONBLOCK, 0600);
    if (fd_ < 0) {
        return {"opening " + Quoted(path_) + ": " + ErrnoText(errno), {}};
    }
    struct stat status {};
    // Asks about the open descriptor rather than the path, so the answer concerns the very file
    // that will be written.
    if (::fstat(fd_, &status) != 0 || !S_ISREG(status.st_mode)) {
        ::close(fd_);
        fd_ = -1;
        return {Quoted(path_) + " is not a regular file", {}};
    }
    // A file over the cap is rotated by the next write anyway; only a smaller one is read.
    if (status.st_size == 0 || static_cast<std::uintmax_t>(status.st_size) > rotateBytes_) {
        return {};
    }
    // Reads through the path because fd_ is open for writing only.
    const FileContent content = ReadWholeFile(path_, rotateBytes_);
    if (content.kind == FileContent::Kind::Failed) {
        return {content.fault->Describe(), {}};
    }
    if (IsJsonLines(content.bytes)) {
        return {};
    }
    if (auto fault = Rotate()) {
        return {std::move(fault), {}};
    }
    return {{},
            "the usage file " + Quoted(path_) + " was not JSON lines; it is now " +
                Quoted(path_.string() + ".1") + " and a new file has begun"};
}

// The descriptor is closed first because it follows the file through a rename, and later lines
// would land in the ".1" file. On failure fd_ stays -1, which makes the next Write prepare the
// file again.
std::optional<std::string> FileEventSink::Rotate() {
    if (fd_ >= 0) {
        ::close(fd_);
        fd_ = -1;
    }
    const fs::path old = path_.string() + ".1";
    // A file removed meanwhile leaves nothing to move.
    if (::rename(path_.c_str(), old.c_str()) != 0 && errno != ENOENT) {
        return "moving " + Quoted(path_) + " to " + Quoted(old) + ": " + ErrnoText(errno);
    }
    fd_ = ::open(path_.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NONBLOCK, 0600);
    if (fd_ < 0) {
        return "opening " + Quoted(path_) + ": " + ErrnoText(errno);
    }
    return std::nullopt;
}

std::optional<std::string> FileEventSink::AppendLine(const std::string& line) {
    // The size before the first byte is the point to cut back to. If 30 of 80 bytes reach a file
    // of 500 and the disk is then full, it is truncated to 500 again.
    struct stat status {};
    if (::fstat(fd_, &status) != 0) {
        return "reading the size of " + Quoted(path_) + ": " + ErrnoText(errno);
    }
    std::size_t written = 0;
    while (written < line.size()) {
        const ssize_t done = ::write(fd_, line.data() + written, line.size() - written);
        if (done < 0 && errno == EINTR) {
            continue;
        }
        if (done < 0) {
            // Saved at once, because ftruncate may overwrite errno with its own failure.
            const int error = errno;
            // Take back the part of the line that made it, so no half event stays behind.
            if (written > 0 && ::ftruncate(fd_, status.st_size) != 0) {
                return "writing " + Quoted(path_) + ": " + ErrnoText(error) +
                       " (and a partial line remains: " + ErrnoText(errno) + ")";
            }
            return "writing " + Quoted(path_) + ": " + ErrnoText(error);
        }
        // A write may take only part of the line; the loop goes on with the rest.
        written += static_cast<std::size_t>(done);
    }
    return std::nullopt;
}

void FileEventSink::Write(const Event& event) {
    const std::lock_guard lock(mutex_);
    // Covers both a sink that was never prepared and one whose last rotation failed.
    if (fd_ < 0) {
        Preparation preparation = PrepareLocked();
        if (preparation.fault) {
            ReportWriteFailure(*preparation.fault);
            return;
        }
        if (preparation.notice) {
            Log::Warning(*preparation.notice);
        }
    }
    const std::string line = EventJson(event) + "\n";
    struct stat status {};
    // An empty file is never rotated, so a line longer than the cap is still stored. Reaching the
    // cap exactly is allowed: with a cap of 1000 and 900 bytes present, a line of 100 stays and
    // one of 101 rotates.
    if (::fstat(fd_, &status) == 0 && status.st_size > 0 &&
        static_cast<std::uintmax_t>(status.st_size) + line.size() > rotateBytes_) {
        if (auto fault = Rotate()) {
            ReportWriteFailure(*fault);
            return;
        }
    }
    if (auto fault = AppendLine(line)) {
        ReportWriteFailure(*fault);
    }
}

void FileEventSink::ReportWriteFailure(const std::string& reason) {
    // The flag is never reset, so a sink warns once in its lifetime even if writing recovers and
    // fails again.
    if (failureReported_) {
        return;
    }
    failureReported_ = true;
    Log::Warning("usage events are not being saved: " + reason +
                 " (the app goes on; later events are tried again)");
}

} // namespace tamboro::platform::analytics
