#include "app/profile/practice_log.h"

#include "platform/files.h"
#include "platform/json_record.h"
#include "platform/log.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <fmt/format.h>
#include <map>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace tamboro {
namespace {

namespace fs = std::filesystem;

std::tm LocalTime(double epochSeconds) {
    const auto seconds = static_cast<std::time_t>(std::floor(epochSeconds));
    std::tm local{};
    localtime_r(&seconds, &local);
    return local;
}

// Seconds since 1970 of local midnight starting the day of `now`, and of the Monday
// starting its week.
std::pair<double, double> DayAndWeekStart(double now) {
    std::tm day = LocalTime(now);
    day.tm_hour = 0;
    day.tm_min = 0;
    day.tm_sec = 0;
    day.tm_isdst = -1;
    std::tm monday = day;
    monday.tm_mday -= (day.tm_wday + 6) % 7;
    return {static_cast<double>(std::mktime(&day)), static_cast<double>(std::mktime(&monday))};
}

std::string Quoted(const fs::path& path) {
    return "\"" + path.string() + "\"";
}

std::string OsReason(int error) {
    return std::strerror(error);
}

// Reads one file of the log; a missing file has no sessions, and one that is not a regular
// file or is far larger than the log ever grows is reported and not read.
void ReadLines(const fs::path& path, std::size_t maxBytes, std::vector<PracticeSession>& sessions,
               int& unreadable) {
    const platform::FileContent content = platform::ReadWholeFile(path, maxBytes);
    if (content.kind == platform::FileContent::Kind::Failed) {
        platform::Log::Warning("The practice log cannot be read (" + content.fault->Describe() +
                               "); its sessions are not counted");
        return;
    }
    std::istringstream in(content.bytes);
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty()) {
            continue;
        }
        PracticeSession session;
        const platform::JsonReadResult result = platform::OverwriteJsonRecord(line, session);
        if (!result.IsClean() || session.variation.empty()) {
            ++unreadable;
            continue;
        }
        sessions.push_back(std::move(session));
    }
}

// Closes the descriptor it holds.
class OpenLog {
public:
    OpenLog() = default;
    explicit OpenLog(int descriptor) : descriptor_(descriptor) {}
    ~OpenLog() { Reset(); }
    OpenLog(const OpenLog&) = delete;
    OpenLog& operator=(const OpenLog&) = delete;
    OpenLog& operator=(OpenLog&& other) noexcept {
        Reset();
        descriptor_ = std::exchange(other.descriptor_, -1);
        return *this;
    }

    int Get() const { return descriptor_; }
    bool IsOpen() const { return descriptor_ >= 0; }
    void Reset() {
        if (descriptor_ >= 0) {
            ::close(descriptor_);
        }
        descriptor_ = -1;
    }

private:
    int descriptor_ = -1;
};

// The folder is created private to the user: the log tells when and what they practised.
std::optional<std::string> CreateFolder(const fs::path& folder) {
    if (folder.empty()) {
        return std::nullopt;
    }
    std::error_code error;
    if (fs::create_directories(folder, error)) {
        fs::permissions(folder, fs::perms::owner_all, error);
    }
    if (error) {
        return "creating the folder " + Quoted(folder) + ": " + error.message();
    }
    return std::nullopt;
}

// Opens the log for appending, created 0600. Non-blocking, so a pipe at the path fails
// instead of waiting for a reader; anything but a regular file is refused.
std::optional<std::string> OpenForAppend(const fs::path& path, OpenLog& log, off_t& size) {
    log = OpenLog(::open(path.c_str(),
                         O_RDWR | O_APPEND | O_CREAT | O_CLOEXEC | O_NONBLOCK | O_NOCTTY, 0600));
    if (!log.IsOpen()) {
        return "opening " + Quoted(path) + ": " + OsReason(errno);
    }
    struct stat status {};
    if (::fstat(log.Get(), &status) != 0) {
        return "inspecting " + Quoted(path) + ": " + OsReason(errno);
    }
    if (!S_ISREG(status.st_mode)) {
        return Quoted(path) + " is not a regular file";
    }
    size = status.st_size;
    return std::nullopt;
}

// True when the file of `size` bytes ends in a newline (or is empty).
bool EndsInNewline(int descriptor, off_t size) {
    if (size == 0) {
        return true;
    }
    char last = '\0';
    return ::pread(descriptor, &last, 1, size - 1) == 1 && last == '\n';
}

// Writes all of `text` at the end of the file of `size` bytes; on a failure the part that
// made it is cut off again, so the file never keeps half a line.
std::optional<std::string> AppendWhole(int descriptor, const fs::path& path, off_t size,
                                       std::string_view text) {
    std::size_t written = 0;
    while (written < text.size()) {
        const ssize_t done = ::write(descriptor, text.data() + written, text.size() - written);
        if (done < 0 && errno == EINTR) {
            continue;
        }
        if (done <= 0) {
            const int error = done < 0 ? errno : EIO;
            if (written > 0 && ::ftruncate(descriptor, size) != 0) {
                return "writing " + Quoted(path) + ": " + OsReason(error) +
                       " (and a partial line remains: " + OsReason(errno) + ")";
            }
            return "writing " + Quoted(path) + ": " + OsReason(error);
        }
        written += static_cast<std::size_t>(done);
    }
    return std::nullopt;
}

} // namespace

PracticeLog::PracticeLog(std::filesystem::path path, std::uintmax_t rotateBytes)
    : path_(std::move(path)), rotateBytes_(rotateBytes) {}

std::optional<fs::path> PracticeLog::DefaultPath() {
    return platform::UserStateFile("practice.jsonl");
}

bool PracticeLog::Append(const PracticeSession& session) {
    const std::optional<std::string> fault = AppendLine(platform::WriteJsonRecord(session) + "\n");
    if (!fault) {
        return true;
    }
    if (!failureReported_) {
        failureReported_ = true;
        platform::Log::Warning("The practice log cannot be written (" + *fault +
                               "); this session is not recorded");
    }
    return false;
}

std::optional<std::string> PracticeLog::AppendLine(const std::string& line) const {
    if (auto fault = CreateFolder(path_.parent_path())) {
        return fault;
    }
    OpenLog log;
    off_t size = 0;
    if (auto fault = OpenForAppend(path_, log, size)) {
        return fault;
    }
    if (size > 0 && static_cast<std::uintmax_t>(size) + line.size() > rotateBytes_) {
        log.Reset();
        const fs::path old = path_.string() + ".1";
        if (::rename(path_.c_str(), old.c_str()) != 0 && errno != ENOENT) {
            return "moving " + Quoted(path_) + " to " + Quoted(old) + ": " + OsReason(errno);
        }
        if (auto fault = OpenForAppend(path_, log, size)) {
            return fault;
        }
    }
    // A last line without its newline (a crash, another program) must not swallow this one.
    const std::string text = EndsInNewline(log.Get(), size) ? line : "\n" + line;
    return AppendWhole(log.Get(), path_, size, text);
}

std::vector<PracticeSession> PracticeLog::Read() const {
    std::vector<PracticeSession> sessions;
    int unreadable = 0;
    // The log stays under the rotation size; a file far larger is not ours to read.
    const std::size_t maxBytes =
        std::max<std::size_t>(platform::MAX_TEXT_FILE_BYTES, 2 * rotateBytes_);
    ReadLines(path_.string() + ".1", maxBytes, sessions, unreadable);
    ReadLines(path_, maxBytes, sessions, unreadable);
    if (unreadable > 0) {
        platform::Log::Warning(fmt::format(
            "The practice log \"{}\" has {} line{} that could not be read; they are left in "
            "the file and not counted",
            path_.string(), unreadable, unreadable == 1 ? "" : "s"));
    }
    return sessions;
}

PracticeSummary PracticeLog::Summarise(const std::vector<PracticeSession>& sessions, double now) {
    const auto [dayStart, weekStart] = DayAndWeekStart(now);
    PracticeSummary summary;
    std::map<std::string, std::int32_t> highest;
    for (const PracticeSession& session : sessions) {
        const double minutes = session.seconds / 60.0;
        if (session.startedAt >= dayStart && session.startedAt <= now) {
            summary.todayMinutes += minutes;
        }
        if (session.startedAt >= weekStart && session.startedAt <= now) {
            summary.weekMinutes += minutes;
        }
        std::int32_t& best = highest[session.variation];
        best = std::max({best, session.tempoStart, session.tempoEnd});
    }
    summary.highestTempo.assign(highest.begin(), highest.end());
    return summary;
}

std::string PracticeLog::SummaryText(const PracticeSummary& summary) {
    std::string text = fmt::format("Today: {:.1f} min\nThis week: {:.1f} min\n",
                                   summary.todayMinutes, summary.weekMinutes);
    if (summary.highestTempo.empty()) {
        return text + "No sessions yet\n";
    }
    text += "Highest tempo:\n";
    for (const auto& [variation, tempo] : summary.highestTempo) {
        text += fmt::format("  {} {}\n", variation, tempo);
    }
    return text;
}

std::string PracticeLog::LocalDate(double epochSeconds) {
    const std::tm local = LocalTime(epochSeconds);
    return fmt::format("{:04}-{:02}-{:02}T{:02}:{:02}:{:02}", local.tm_year + 1900,
                       local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec);
}

} // namespace tamboro
