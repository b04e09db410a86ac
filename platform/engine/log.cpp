/*
 * Sends log messages to one process-wide sink, or to stderr while none is set. Write and SetSink
 * share a mutex, so the sink cannot be swapped during a call. LogCapture puts a collecting sink in
 * place for its lifetime and then restores the one it displaced.
 */
#include "platform/log.h"

#include <cstdio>
#include <mutex>

namespace tamboro::platform {
namespace {

void WriteToStderr(LogLevel level, std::string_view message) {
    // A string_view need not end in a null character, so the precision bounds each read; printf
    // requires it as an int.
    std::fprintf(stderr, "[%.*s] %.*s\n", static_cast<int>(LogLevelName(level).size()),
                 LogLevelName(level).data(), static_cast<int>(message.size()), message.data());
}

struct LogState {
    std::mutex mutex;
    LogSink sink;
};

LogState& State() {
    static LogState state;
    return state;
}

} // namespace

std::string_view LogLevelName(LogLevel level) {
    switch (level) {
    case LogLevel::Info:
        return "info";
    case LogLevel::Warning:
        return "warning";
    case LogLevel::Error:
        return "error";
    }
    return "?";
}

void Log::Write(LogLevel level, std::string_view message) {
    LogState& state = State();
    // Held while the sink runs, so a sink must not call Write or SetSink: the mutex is not
    // recursive.
    const std::lock_guard lock(state.mutex);
    if (state.sink) {
        state.sink(level, message);
    } else {
        WriteToStderr(level, message);
    }
}

LogSink Log::SetSink(LogSink sink) {
    LogState& state = State();
    const std::lock_guard lock(state.mutex);
    LogSink previous = std::move(state.sink);
    state.sink = std::move(sink);
    return previous;
}

LogCapture::LogCapture() {
    // The sink keeps a pointer to this object. Nested captures must therefore end in reverse
    // order, or a later one would restore a sink whose capture is gone.
    previous_ = Log::SetSink([this](LogLevel level, std::string_view message) {
        lines_.push_back({level, std::string(message)});
    });
}

LogCapture::~LogCapture() {
    Log::SetSink(std::move(previous_));
}

bool LogCapture::Contains(LogLevel level, std::string_view fragment) const {
    for (const LogLine& line : lines_) {
        if (line.level == level && line.message.find(fragment) != std::string::npos) {
            return true;
        }
    }
    return false;
}

std::size_t LogCapture::Count(LogLevel level) const {
    std::size_t count = 0;
    for (const LogLine& line : lines_) {
        count += line.level == level ? 1 : 0;
    }
    return count;
}

std::vector<std::string> LogCapture::Messages() const {
    std::vector<std::string> messages;
    messages.reserve(lines_.size());
    for (const LogLine& line : lines_) {
        messages.push_back(line.message);
    }
    return messages;
}

} // namespace tamboro::platform
