#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace tamboro::platform {

enum class LogLevel { Info, Warning, Error };

std::string_view LogLevelName(LogLevel level);

/// Receives every log line. The default sink writes "[level] message" to stderr.
using LogSink = std::function<void(LogLevel, std::string_view)>;

/// Process-wide log. Never call it from the audio callback.
/// @code
///   Log::Error("NO CURRENT PACK FOUND FOR SKU: " + sku);
/// @endcode
class Log {
public:
    static void Write(LogLevel level, std::string_view message);
    static void Info(std::string_view message) { Write(LogLevel::Info, message); }
    static void Warning(std::string_view message) { Write(LogLevel::Warning, message); }
    static void Error(std::string_view message) { Write(LogLevel::Error, message); }

    /// Replaces the sink and returns the previous one; an empty sink restores the default.
    static LogSink SetSink(LogSink sink);
};

struct LogLine {
    LogLevel level;
    std::string message;
};

/// Captures every log line while it lives (tests assert on it instead of printing).
/// @code
///   LogCapture capture;
///   RunSomething();
///   EXPECT_TRUE(capture.Contains(LogLevel::Error, "NO CURRENT"));
/// @endcode
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<LogLine>& Lines() const { return lines_; }
    /// True when some line of `level` contains `fragment`.
    bool Contains(LogLevel level, std::string_view fragment) const;
    /// Number of lines of `level`.
    std::size_t Count(LogLevel level) const;
    /// Messages only, in order (any level).
    std::vector<std::string> Messages() const;
    void Clear() { lines_.clear(); }

private:
    std::vector<LogLine> lines_;
    LogSink previous_;
};

} // namespace tamboro::platform
