/*
 * Takes an exclusive lock for a record, without waiting, by locking a file beside it. Acquire
 * makes the folder, opens the lock file and hands the descriptor to a FileLock, which holds the
 * lock until it is destroyed or assigned over. The result tells a held lock, a lock held elsewhere
 * and a fault apart.
 */
#include "platform/files.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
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

} // namespace

FileLock::Attempt FileLock::Acquire(const fs::path& record) {
    // "run/state" is locked through "run/state.lock", while a bare "state" has no parent path and
    // skips the folder step.
    fs::path path = record;
    path += ".lock";
    const fs::path folder = path.parent_path();
    if (!folder.empty()) {
        std::error_code error;
        if (fs::create_directories(folder, error)) {
            fs::permissions(folder, fs::perms::owner_all, error);
        }
        if (error) {
            return {.lock = {},
                    .heldElsewhere = false,
                    .fault = FileFault{"creating the folder " + Quoted(folder), error.message()}};
        }
    }
    // A link planted at the lock's name must not make us create or lock another file.
    const int descriptor =
        ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0600);
    if (descriptor < 0) {
        const int error = errno;
        return {
            .lock = {}, .heldElsewhere = false, .fault = OsFault(error, "opening " + Quoted(path))};
    }
    // Owns the descriptor before flock is tried, so the failure returns below close it too.
    FileLock lock(descriptor, path);
    // flock belongs to the open file, so the lock lasts exactly as long as this descriptor
    // and ends with the process, even one that is killed.
    while (::flock(descriptor, LOCK_EX | LOCK_NB) != 0) {
        const int error = errno;
        if (error == EINTR) {
            continue;
        }
        if (error == EWOULDBLOCK) {
            return {.lock = {}, .heldElsewhere = true, .fault = {}};
        }
        return {
            .lock = {}, .heldElsewhere = false, .fault = OsFault(error, "locking " + Quoted(path))};
    }
    return {.lock = std::move(lock), .heldElsewhere = false, .fault = {}};
}

FileLock::FileLock(int descriptor, fs::path path)
    : descriptor_(descriptor), path_(std::move(path)) {}

FileLock::FileLock(FileLock&& other) noexcept
    : descriptor_(std::exchange(other.descriptor_, -1)), path_(std::move(other.path_)) {}

FileLock& FileLock::operator=(FileLock&& other) noexcept {
    if (this != &other) {
        // Closing here gives up the lock held so far; -1 marks an object that owns nothing.
        if (descriptor_ >= 0) {
            ::close(descriptor_);
        }
        descriptor_ = std::exchange(other.descriptor_, -1);
        path_ = std::move(other.path_);
    }
    return *this;
}

// The lock file stays on disk: unlinking it could let two processes each lock a different file
// under the same name.
FileLock::~FileLock() {
    if (descriptor_ >= 0) {
        ::close(descriptor_);
    }
}

} // namespace tamboro::platform
