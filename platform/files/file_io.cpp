#include "platform/files.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <fmt/format.h>
#include <optional>
#include <random>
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
        const ssize_t written = ::write(descriptor, content.data(), content.size());
        if (written < 0 && errno == EINTR) {
            continue;
        }
        if (written < 0) {
            return false;
        }
        if (written == 0) {
            errno = EIO;
            return false;
        }
        content.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

// "8 MB" for whole megabytes, else the byte count.
std::string DescribeSize(std::size_t bytes) {
    constexpr std::size_t kMegabyte = std::size_t{1} << 20U;
    if (bytes >= kMegabyte && bytes % kMegabyte == 0) {
        return fmt::format("{} MB", bytes / kMegabyte);
    }
    return fmt::format("{} bytes", bytes);
}

FileFault TooLarge(const fs::path& path, std::size_t maxBytes) {
    return {
        "reading " + Quoted(path),
        fmt::format("it is larger than {}, the most this input may hold", DescribeSize(maxBytes))};
}

// False with errno set when a read failed. Stops once more than `maxBytes` were read.
bool ReadAll(int descriptor, std::size_t maxBytes, std::string& bytes) {
    std::array<char, 64 * 1024> buffer{};
    while (bytes.size() <= maxBytes) {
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
    return true;
}

fs::path FolderOf(const fs::path& path) {
    return path.has_parent_path() ? path.parent_path() : fs::path(".");
}

// The file that a save replaces: the end of a chain of symbolic links (which need not exist
// yet: a link to a missing file is followed, as the shell's ">" does), else the path itself.
struct ResolvedPath {
    fs::path path;
    std::optional<FileFault> fault;
};

ResolvedPath ResolveLinks(const fs::path& path) {
    constexpr int kMaxLinks = 40; // as the kernel's own limit
    fs::path current = path;
    for (int hop = 0; hop < kMaxLinks; ++hop) {
        std::error_code error;
        if (!fs::is_symlink(fs::symlink_status(current, error))) {
            return {.path = current, .fault = {}};
        }
        const fs::path target = fs::read_symlink(current, error);
        if (error) {
            return {.path = {},
                    .fault = FileFault{"following the link " + Quoted(current), error.message()}};
        }
        current = target.is_absolute() ? target : FolderOf(current) / target;
    }
    return {.path = {}, .fault = OsFault(ELOOP, "following the links from " + Quoted(path))};
}

// A name WriteFileAtomically gives its temporary files: "<name>.tmp-<pid>-XXXXXX", or the
// "<name>.tmp-XXXXXX" of earlier versions. The process id, when there is one, is returned.
struct TemporaryName {
    bool matches = false;
    std::optional<pid_t> owner;
};

bool IsTemporarySuffix(std::string_view suffix) {
    constexpr std::size_t kRandomChars = 6; // mkostemp's XXXXXX
    return suffix.size() == kRandomChars && std::ranges::all_of(suffix, [](char c) {
               return std::isalnum(static_cast<unsigned char>(c)) != 0;
           });
}

TemporaryName ParseTemporaryName(std::string_view name, std::string_view base) {
    const std::string prefix = std::string(base) + ".tmp-";
    if (!name.starts_with(prefix)) {
        return {};
    }
    name.remove_prefix(prefix.size());
    if (IsTemporarySuffix(name)) {
        return {.matches = true, .owner = {}};
    }
    const std::size_t dash = name.find('-');
    pid_t owner = 0;
    const auto [end, error] =
        std::from_chars(name.data(), name.data() + std::min(dash, name.size()), owner);
    if (dash == std::string_view::npos || error != std::errc() || end != name.data() + dash ||
        owner <= 0 || !IsTemporarySuffix(name.substr(dash + 1))) {
        return {};
    }
    return {.matches = true, .owner = owner};
}

// A process that still runs may be saving right now; one we may not signal still runs.
bool IsRunning(pid_t process) {
    return process != ::getpid() && (::kill(process, 0) == 0 || errno == EPERM);
}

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
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) {
        return true;
    }
    if (errno != EINVAL && errno != ENOSYS) {
        return false;
    }
    // This file system cannot refuse to replace: check first, which only races with
    // another program creating that very name at the same moment.
    std::error_code error;
    if (fs::exists(fs::symlink_status(to, error))) {
        errno = EEXIST;
        return false;
    }
    return std::rename(from.c_str(), to.c_str()) == 0;
}

FileFault AlreadyThere(const fs::path& path) {
    return {"writing " + Quoted(path), "it already exists"};
}

// The fault of a failed RenameNoReplace, `error` being its errno.
FileFault AlreadyThereOr(int error, const fs::path& from, const fs::path& to) {
    if (error == EEXIST) {
        return AlreadyThere(to);
    }
    return OsFault(error, "renaming " + Quoted(from) + " to " + Quoted(to));
}

bool SomethingAt(const fs::path& path) {
    std::error_code error;
    return fs::exists(fs::symlink_status(path, error));
}

} // namespace

namespace {

// ReadWholeFile, or with `prefix` set only the first `*prefix` bytes of the file.
FileContent ReadRegularFile(const fs::path& path, std::size_t maxBytes,
                            std::optional<std::size_t> prefix) {
    const FileDescriptor descriptor(
        ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY));
    if (!descriptor.IsOpen()) {
        const int error = errno;
        if (error == ENOENT || error == ENOTDIR) {
            return {.kind = FileContent::Kind::Missing, .bytes = {}, .fault = {}};
        }
        return FailedRead(OsFault(error, "opening " + Quoted(path)));
    }
    struct stat info {};
    if (::fstat(descriptor.Get(), &info) != 0) {
        const int error = errno;
        return FailedRead(OsFault(error, "inspecting " + Quoted(path)));
    }
    if (!S_ISREG(info.st_mode)) {
        return FailedRead({"reading " + Quoted(path), S_ISDIR(info.st_mode)
                                                          ? "it is a folder, not a file"
                                                          : "it is not a regular file"});
    }
    // The size is checked before and after reading: the file may grow in between.
    if (static_cast<std::uintmax_t>(info.st_size) > maxBytes) {
        return FailedRead(TooLarge(path, maxBytes));
    }
    FileContent content{.kind = FileContent::Kind::Read, .bytes = {}, .fault = {}};
    const std::size_t limit = prefix ? std::min(*prefix, maxBytes) : maxBytes;
    content.bytes.reserve(std::min(static_cast<std::size_t>(info.st_size), limit));
    if (!ReadAll(descriptor.Get(), limit, content.bytes)) {
        const int error = errno;
        return FailedRead(OsFault(error, "reading " + Quoted(path)));
    }
    if (prefix) {
        content.bytes.resize(std::min(content.bytes.size(), *prefix));
    } else if (content.bytes.size() > maxBytes) {
        return FailedRead(TooLarge(path, maxBytes));
    }
    return content;
}

} // namespace

FileContent ReadWholeFile(const fs::path& path, std::size_t maxBytes) {
    return ReadRegularFile(path, maxBytes, std::nullopt);
}

FileContent ReadFileStart(const fs::path& path, std::size_t bytes, std::size_t maxBytes) {
    return ReadRegularFile(path, maxBytes, bytes);
}

namespace {

enum class MissingFolder { Create, Refuse };

// The permissions a new file gets from open(..., 0666): the process's umask applied.
mode_t DefaultFileMode() {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

// Gives the file open at `descriptor` the permission bits and group of `existing`.
std::optional<FileFault> TakeModeAndGroup(int descriptor, const fs::path& path,
                                          const struct stat& existing) {
    struct stat info {};
    if (::fstat(descriptor, &info) != 0) {
        const int error = errno;
        return OsFault(error, "inspecting " + Quoted(path));
    }
    if (info.st_gid != existing.st_gid &&
        ::fchown(descriptor, static_cast<uid_t>(-1), existing.st_gid) != 0) {
        const int error = errno;
        return OsFault(error, "giving " + Quoted(path) + " the group of the file it replaces");
    }
    // After the group: changing it may clear the set-group-ID bit.
    if (::fchmod(descriptor, existing.st_mode & 07777) != 0) {
        const int error = errno;
        return OsFault(error, "setting the permissions of " + Quoted(path));
    }
    return std::nullopt;
}

// WriteFileAtomically, with the choice of creating the folder and the new file's mode
// (mkostemp makes it 0600).
std::optional<FileFault> ReplaceAtomically(const fs::path& path, std::string_view content,
                                           MissingFolder missingFolder, std::optional<mode_t> mode,
                                           ExistingFile existing = ExistingFile::Replace) {
    const ResolvedPath resolved = ResolveLinks(path);
    if (resolved.fault) {
        return resolved.fault;
    }
    const fs::path& target = resolved.path;
    struct stat existingInfo {};
    const bool replacing = ::stat(target.c_str(), &existingInfo) == 0;
    // Renaming over a device or a pipe would replace it with a plain file.
    if (replacing && !S_ISREG(existingInfo.st_mode)) {
        return FileFault{"replacing " + Quoted(target), "it is not a regular file"};
    }
    const fs::path folder = FolderOf(target);
    if (missingFolder == MissingFolder::Create) {
        std::error_code folderError;
        fs::create_directories(folder, folderError);
        if (folderError) {
            return FileFault{"creating the folder " + Quoted(folder), folderError.message()};
        }
    }

    // The process id lets a later start tell a temporary file of a killed save from one that
    // another running instance is writing.
    std::string temporaryName = fmt::format("{}.tmp-{}-XXXXXX", target.string(), ::getpid());
    FileDescriptor descriptor(::mkostemp(temporaryName.data(), O_CLOEXEC));
    if (!descriptor.IsOpen()) {
        const int error = errno;
        return OsFault(error, "creating a temporary file in " + Quoted(folder));
    }
    const fs::path temporary(temporaryName);
    TemporaryFileGuard guard(temporary);
    if (replacing) {
        // The new file takes the old one's place: its permissions and group too, so that a
        // file shared with a group stays shared.
        if (auto fault = TakeModeAndGroup(descriptor.Get(), temporary, existingInfo)) {
            return fault;
        }
    } else if (mode && ::fchmod(descriptor.Get(), *mode) != 0) {
        const int error = errno;
        return OsFault(error, "setting the permissions of " + Quoted(temporary));
    }
    if (!WriteAll(descriptor.Get(), content)) {
        const int error = errno;
        return OsFault(error, "writing " + Quoted(temporary));
    }
    if (::fsync(descriptor.Get()) != 0) {
        const int error = errno;
        return OsFault(error, "syncing " + Quoted(temporary));
    }
    if (!descriptor.Close()) {
        const int error = errno;
        return OsFault(error, "closing " + Quoted(temporary));
    }
    if (existing == ExistingFile::Keep) {
        if (!RenameNoReplace(temporary, target)) {
            const int error = errno;
            return AlreadyThereOr(error, temporary, target);
        }
    } else if (std::rename(temporary.c_str(), target.c_str()) != 0) {
        const int error = errno;
        return OsFault(error, "renaming " + Quoted(temporary) + " over " + Quoted(target));
    }
    guard.Release();
    return SyncFolder(folder);
}

} // namespace

std::optional<FileFault> WriteFileAtomically(const fs::path& path, std::string_view content) {
    return ReplaceAtomically(path, content, MissingFolder::Create, std::nullopt);
}

std::optional<FileFault> WriteOutputFile(const fs::path& path, std::string_view content) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0 || S_ISREG(info.st_mode)) {
        return ReplaceAtomically(path, content, MissingFolder::Refuse, DefaultFileMode());
    }
    FileDescriptor descriptor(::open(path.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY));
    if (!descriptor.IsOpen()) {
        const int error = errno;
        return OsFault(error, "opening " + Quoted(path) + " for writing");
    }
    if (!WriteAll(descriptor.Get(), content)) {
        const int error = errno;
        return OsFault(error, "writing " + Quoted(path));
    }
    if (!descriptor.Close()) {
        const int error = errno;
        return OsFault(error, "closing " + Quoted(path));
    }
    return std::nullopt;
}

std::optional<FileFault> WriteOutputFile(const fs::path& path, std::string_view content,
                                         ExistingFile existing) {
    if (existing == ExistingFile::Replace) {
        return WriteOutputFile(path, content);
    }
    if (SomethingAt(path)) {
        return AlreadyThere(path);
    }
    return ReplaceAtomically(path, content, MissingFolder::Refuse, DefaultFileMode(), existing);
}

std::string TemporaryFileName(std::string_view name) {
    constexpr std::string_view kCharacters =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    std::mt19937 random(std::random_device{}());
    std::uniform_int_distribution<std::size_t> pick(0, kCharacters.size() - 1);
    std::string suffix(6, '\0');
    for (char& c : suffix) {
        c = kCharacters[pick(random)];
    }
    return fmt::format("{}.tmp-{}-{}", name, ::getpid(), suffix);
}

std::size_t RemoveStaleTemporaryFilesIn(const fs::path& folder,
                                        std::span<const std::string_view> extensions) {
    std::error_code error;
    fs::directory_iterator entries(folder, error);
    std::size_t removed = 0;
    for (; !error && entries != fs::directory_iterator(); entries.increment(error)) {
        const std::string name = entries->path().filename().string();
        const std::size_t mark = name.rfind(".tmp-");
        if (mark == std::string::npos) {
            continue;
        }
        const std::string_view base = std::string_view(name).substr(0, mark);
        const TemporaryName parsed = ParseTemporaryName(name, base);
        const bool ours = std::ranges::any_of(
            extensions, [base](std::string_view extension) { return base.ends_with(extension); });
        struct stat info {};
        if (!ours || !parsed.matches || !parsed.owner || IsRunning(*parsed.owner) ||
            ::lstat(entries->path().c_str(), &info) != 0 || !S_ISREG(info.st_mode) ||
            info.st_uid != ::geteuid()) {
            continue;
        }
        removed += ::unlink(entries->path().c_str()) == 0 ? 1 : 0;
    }
    return removed;
}

std::optional<FileFault> RenameWithoutReplacing(const fs::path& from, const fs::path& to) {
    if (RenameNoReplace(from, to)) {
        return std::nullopt;
    }
    const int error = errno;
    return AlreadyThereOr(error, from, to);
}

std::size_t RemoveStaleTemporaryFiles(const fs::path& path) {
    const ResolvedPath resolved = ResolveLinks(path);
    if (resolved.fault) {
        return 0;
    }
    const std::string base = resolved.path.filename().string();
    std::error_code error;
    fs::directory_iterator entries(FolderOf(resolved.path), error);
    std::size_t removed = 0;
    for (; !error && entries != fs::directory_iterator(); entries.increment(error)) {
        const TemporaryName name = ParseTemporaryName(entries->path().filename().string(), base);
        if (!name.matches || (name.owner && IsRunning(*name.owner)) ||
            !entries->is_regular_file(error)) {
            continue;
        }
        removed += ::unlink(entries->path().c_str()) == 0 ? 1 : 0;
    }
    return removed;
}

MovedAside MoveAsideWithoutReplacing(const fs::path& path, std::string_view suffix) {
    constexpr int kMaxAttempts = 1000;
    const std::string base = path.string() + std::string(suffix);
    for (int attempt = 1; attempt <= kMaxAttempts; ++attempt) {
        fs::path candidate(attempt == 1 ? base : fmt::format("{}-{}", base, attempt));
        if (RenameNoReplace(path, candidate)) {
            return {.newPath = std::move(candidate), .fault = {}};
        }
        const int error = errno;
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
