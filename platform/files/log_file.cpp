#include "platform/files.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace tamboro::platform {
namespace {

namespace fs = std::filesystem;

std::string Quoted(const fs::path& path) {
    return "\"" + path.string() + "\"";
}

FileFault OsFault(int error, std::string step) {
    return {std::move(step), std::strerror(error)};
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

// The folder is created private to the user: a log tells what they did and when.
std::optional<FileFault> CreateFolder(const fs::path& folder) {
    if (folder.empty()) {
        return std::nullopt;
    }
    std::error_code error;
    if (fs::create_directories(folder, error)) {
        fs::permissions(folder, fs::perms::owner_all, error);
    }
    if (error) {
        return FileFault{"creating the folder " + Quoted(folder), error.message()};
    }
    return std::nullopt;
}

// Opens the log for appending, created 0600. Non-blocking, so a pipe at the path fails
// instead of waiting for a reader; anything but a regular file is refused.
std::optional<FileFault> OpenForAppend(const fs::path& path, OpenLog& log, off_t& size) {
    log = OpenLog(::open(path.c_str(),
                         O_RDWR | O_APPEND | O_CREAT | O_CLOEXEC | O_NONBLOCK | O_NOCTTY, 0600));
    if (!log.IsOpen()) {
        const int error = errno;
        return OsFault(error, "opening " + Quoted(path));
    }
    struct stat status {};
    if (::fstat(log.Get(), &status) != 0) {
        const int error = errno;
        return OsFault(error, "inspecting " + Quoted(path));
    }
    if (!S_ISREG(status.st_mode)) {
        return FileFault{"appending to " + Quoted(path), "it is not a regular file"};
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
std::optional<FileFault> AppendWhole(int descriptor, const fs::path& path, off_t size,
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
                return FileFault{"writing " + Quoted(path),
                                 std::string(std::strerror(error)) +
                                     " (and a partial line remains: " + std::strerror(errno) + ")"};
            }
            return OsFault(error, "writing " + Quoted(path));
        }
        written += static_cast<std::size_t>(done);
    }
    return std::nullopt;
}

} // namespace

std::optional<FileFault> AppendLineToLog(const fs::path& path, std::string_view line,
                                         std::uintmax_t rotateBytes) {
    if (auto fault = CreateFolder(path.parent_path())) {
        return fault;
    }
    OpenLog log;
    off_t size = 0;
    if (auto fault = OpenForAppend(path, log, size)) {
        return fault;
    }
    if (size > 0 && static_cast<std::uintmax_t>(size) + line.size() > rotateBytes) {
        log.Reset();
        const fs::path old = path.string() + ".1";
        if (::rename(path.c_str(), old.c_str()) != 0 && errno != ENOENT) {
            const int error = errno;
            return OsFault(error, "moving " + Quoted(path) + " to " + Quoted(old));
        }
        if (auto fault = OpenForAppend(path, log, size)) {
            return fault;
        }
    }
    // A last line without its newline (a crash, another program) must not swallow this one.
    const std::string text =
        EndsInNewline(log.Get(), size) ? std::string(line) : "\n" + std::string(line);
    return AppendWhole(log.Get(), path, size, text);
}

} // namespace tamboro::platform
