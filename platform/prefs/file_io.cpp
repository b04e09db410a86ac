/*
 * Reads whole files, replaces a file in one step and moves a file aside under a free name. The
 * low-level helpers report failure through errno, which the public functions save at once and turn
 * into a FileFault with the step and the system's reason; nothing is logged here. A write runs in
 * a strict order: temporary file, sync, close, rename, folder sync. Until the rename succeeds the
 * target is untouched, and the guard deletes the temporary file on every early return.
 */
#include "platform/prefs/file_io.h"

#include <array>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <fmt/format.h>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>
#include <utility>

namespace tamboro::platform {
namespace {

namespace fs = std::filesystem;

std::string Quoted(const fs::path& path) {
    return fmt::format("\"{}\"", path.string());
}

// `error` is the errno of the failed call, taken before anything else could change it.
FileFault OsFault(int error, std::string step) {
    return {std::move(step), std::system_category().message(error)};
}

FileContent FailedRead(FileFault fault) {
    return {.kind = FileContent::Kind::Failed, .bytes = {}, .fault = std::move(fault)};
}

// Owns an open file descriptor.
class FileDescriptor {
public:
    explicit FileDescriptor(int descriptor) : descriptor_(descriptor) {}
    ~FileDescriptor() {
        if (descriptor_ >= 0) {
            ::close(descriptor_);
        }
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;

    bool IsOpen() const { return descriptor_ >= 0; }
    int Get() const { return descriptor_; }
    /// Closes now, so that an error only reported by close is seen.
    bool Close() { return ::close(std::exchange(descriptor_, -1)) == 0; }

private:
    // Negative when nothing is owned. Close stores -1 before its result is known, so the
    // destructor cannot close the same number again after the system has given it to another file.
    int descriptor_;
};

// Removes a temporary file unless it was renamed into place.
class TemporaryFileGuard {
public:
    explicit TemporaryFileGuard(fs::path path) : path_(std::move(path)) {}
    ~TemporaryFileGuard() {
        if (!released_) {
            ::unlink(path_.c_str());
        }
    }
    TemporaryFileGuard(const TemporaryFileGuard&) = delete;
    TemporaryFileGuard& operator=(const TemporaryFileGuard&) = delete;

    void Release() { released_ = true; }

private:
    fs::path path_;
    bool released_ = false;
};

// False with errno set when a write failed.
bool WriteAll(int descriptor, std::string_view content) {
    while (!content.empty()) {
        // A write may take only part of the content: of 10 bytes it may accept 4, and the next
        // round then starts at the fifth with 6 left.
        const ssize_t written = ::write(descriptor, content.data(), content.size());
        if (written < 0 && errno == EINTR) {
            continue;
        }
        if (written < 0) {
            return false;
        }
        if (written == 0) {
            // A write of zero bytes sets no errno and would make this loop spin, so it is reported
            // as an I/O error.
            errno = EIO;
            return false;
        }
        content.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

// False with errno set when a read failed.
bool ReadAll(int descriptor, std::string& bytes) {
    std::array<char, 64 * 1024> buffer{};
    while (true) {
        // A short read is not the end of the file; only a result of 0 is. Bytes appended before an
        // error stay in `bytes`, so a caller must discard them when this returns false.
        const ssize_t got = ::read(descriptor, buffer.data(), buffer.size());
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got < 0) {
            return false;
        }
        if (got == 0) {
            return true;
        }
        bytes.append(buffer.data(), static_cast<std::size_t>(got));
    }
}

fs::path FolderOf(const fs::path& path) {
    // A bare "preferences.json" has an empty parent path, which could not be opened for syncing;
    // "." names the same folder.
    return path.has_parent_path() ? path.parent_path() : fs::path(".");
}

// The file that a save replaces: the target of a symbolic link, else the path itself.
fs::path ResolveLink(const fs::path& path) {
    std::error_code error;
    if (!fs::is_symlink(fs::symlink_status(path, error))) {
        return path;
    }
    fs::path target = fs::weakly_canonical(path, error);
    return error ? path : target;
}

// Makes a finished rename durable: syncing the file itself covers its data, not the folder entry
// that names it.
std::optional<FileFault> SyncFolder(const fs::path& folder) {
    const FileDescriptor descriptor(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!descriptor.IsOpen()) {
        const int error = errno;
        return OsFault(error, "opening the folder " + Quoted(folder) + " to sync it");
    }
    // Some file systems cannot sync a folder at all (EINVAL); the rename still stands.
    if (::fsync(descriptor.Get()) != 0 && errno != EINVAL) {
        const int error = errno;
        return OsFault(error, "syncing the folder " + Quoted(folder));
    }
    return std::nullopt;
}

// True when renamed; false with errno set otherwise (EEXIST when `to` is taken).
bool RenameNoReplace(const fs::path& from, const fs::path& to) {
    // The kernel checks and renames in one step here, so no other program can take the name in
    // between. EINVAL or ENOSYS means that the flag or the call is not supported, and only those
    // lead to the fallback below; other errors, EEXIST among them, go to the caller in errno.
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) {
        return true;
    }
    if (errno != EINVAL && errno != ENOSYS) {
        return false;
    }
    // This file system cannot refuse to replace: check first, which only races with
    // another program creating that very name at the same moment.
    std::error_code error;
    // symlink_status does not follow links, so a link that points nowhere still counts as a taken
    // name.
    if (fs::exists(fs::symlink_status(to, error))) {
        errno = EEXIST;
        return false;
    }
    return std::rename(from.c_str(), to.c_str()) == 0;
}

} // namespace

FileContent ReadWholeFile(const fs::path& path) {
    // O_NONBLOCK keeps the open from hanging on a named pipe that has no writer, and O_NOCTTY
    // keeps a terminal from becoming the controlling one. Both matter because the file type is
    // only checked after opening.
    const FileDescriptor descriptor(
        ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY));
    if (!descriptor.IsOpen()) {
        const int error = errno;
        // ENOTDIR means that a parent in the path is not a folder, as when "a" in "a/b.json" is a
        // plain file. No such file can exist then, so it counts as missing and not as a failed
        // read.
        if (error == ENOENT || error == ENOTDIR) {
            return {.kind = FileContent::Kind::Missing, .bytes = {}, .fault = {}};
        }
        return FailedRead(OsFault(error, "opening " + Quoted(path)));
    }
    struct stat info {};
    // Inspects the open descriptor and not the path, so the file checked is the one read even if
    // the path is replaced meanwhile.
    if (::fstat(descriptor.Get(), &info) != 0) {
        const int error = errno;
        return FailedRead(OsFault(error, "inspecting " + Quoted(path)));
    }
    if (!S_ISREG(info.st_mode)) {
        return FailedRead({"reading " + Quoted(path), S_ISDIR(info.st_mode)
                                                          ? "it is a folder, not a file"
                                                          : "it is not a regular file"});
    }
    FileContent content{.kind = FileContent::Kind::Read, .bytes = {}, .fault = {}};
    if (!ReadAll(descriptor.Get(), content.bytes)) {
        const int error = errno;
        return FailedRead(OsFault(error, "reading " + Quoted(path)));
    }
    return content;
}

std::optional<FileFault> WriteFileAtomically(const fs::path& path, std::string_view content) {
    // The temporary file goes beside the resolved target and not beside the link, because a rename
    // cannot cross file systems.
    const fs::path target = ResolveLink(path);
    const fs::path folder = FolderOf(target);
    std::error_code folderError;
    fs::create_directories(folder, folderError);
    if (folderError) {
        return FileFault{"creating the folder " + Quoted(folder), folderError.message()};
    }

    std::string temporaryName = target.string() + ".tmp-XXXXXX";
    // mkostemp overwrites the six X's in `temporaryName` with the name it chose, so the path is
    // built from it only afterwards. The new file is readable and writable by its owner alone, and
    // the target takes over those permissions with the rename.
    FileDescriptor descriptor(::mkostemp(temporaryName.data(), O_CLOEXEC));
    if (!descriptor.IsOpen()) {
        const int error = errno;
        return OsFault(error, "creating a temporary file in " + Quoted(folder));
    }
    const fs::path temporary(temporaryName);
    TemporaryFileGuard guard(temporary);
    if (!WriteAll(descriptor.Get(), content)) {
        const int error = errno;
        return OsFault(error, "writing " + Quoted(temporary));
    }
    // Must come before the rename: otherwise a power loss could leave the target's name on a file
    // whose data never reached the disk.
    if (::fsync(descriptor.Get()) != 0) {
        const int error = errno;
        return OsFault(error, "syncing " + Quoted(temporary));
    }
    if (!descriptor.Close()) {
        const int error = errno;
        return OsFault(error, "closing " + Quoted(temporary));
    }
    if (std::rename(temporary.c_str(), target.c_str()) != 0) {
        const int error = errno;
        return OsFault(error, "renaming " + Quoted(temporary) + " over " + Quoted(target));
    }
    // The temporary name is gone after the rename, so the guard has nothing left to delete.
    guard.Release();
    // The new content is already in place here. A fault from this step means that the rename may
    // not survive a power loss, not that the old file is still there.
    return SyncFolder(folder);
}

MovedAside MoveAsideWithoutReplacing(const fs::path& path, std::string_view suffix) {
    constexpr int kMaxAttempts = 1000;
    const std::string base = path.string() + std::string(suffix);
    for (int attempt = 1; attempt <= kMaxAttempts; ++attempt) {
        // The first try uses the bare name and later ones count from 2: with "p.corrupt-T" and
        // "p.corrupt-T-2" taken, the third try yields "p.corrupt-T-3".
        fs::path candidate(attempt == 1 ? base : fmt::format("{}-{}", base, attempt));
        if (RenameNoReplace(path, candidate)) {
            return {.newPath = std::move(candidate), .fault = {}};
        }
        const int error = errno;
        // Only a taken name is worth another try; any other error ends the search at once.
        if (error != EEXIST) {
            return {.newPath = {},
                    .fault =
                        OsFault(error, "renaming " + Quoted(path) + " to " + Quoted(candidate))};
        }
    }
    return {.newPath = {},
            .fault = FileFault{"renaming " + Quoted(path) + " aside",
                               fmt::format("the names \"{}\" to \"{}-{}\" are all taken", base,
                                           base, kMaxAttempts)}};
}

} // namespace tamboro::platform
