/*
 * Collects the files of a run under temporary names in one folder and gives them their final names
 * together at the end. Open checks the folder and keeps it open, Create stages a file for the
 * caller to fill, and Commit removes leftovers of the previous run and renames the staged files.
 * File operations after Open go through the held descriptor, so they stay in the checked folder
 * even if its path is later pointed elsewhere. Destroying the object without a completed Commit
 * deletes the temporaries that remain.
 */
#include "platform/files/run_folder.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <fmt/format.h>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace tamboro::platform {
namespace {

namespace fs = std::filesystem;

constexpr int kNameAttempts = 16;

std::string Quoted(const fs::path& path) {
    return fmt::format("\"{}\"", path.string());
}

FileFault OsFault(int error, std::string step) {
    return {std::move(step), std::system_category().message(error)};
}

// An open folder, or why there is none.
struct OpenedFolder {
    // Stays -1 when there is a fault; otherwise the receiver has to close it.
    int descriptor = -1;
    std::optional<FileFault> fault;
};

OpenedFolder Refused(FileFault fault) {
    return {.descriptor = -1, .fault = std::move(fault)};
}

// Keeps names given to the *at calls inside the folder: "a/b" and ".." are refused, while ".a"
// passes.
bool IsPlainName(std::string_view name) {
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string_view::npos;
}

// Opens the folder itself: a link to it only when the link is this user's, and the folder
// must be this user's too, so that another user cannot point the run at files of theirs.
OpenedFolder OpenOwnFolder(const fs::path& path) {
    struct stat link {};
    if (::lstat(path.c_str(), &link) != 0) {
        const int error = errno;
        return Refused(OsFault(error, "opening the folder " + Quoted(path)));
    }
    if (S_ISLNK(link.st_mode) && link.st_uid != ::geteuid()) {
        return Refused(
            {"writing into " + Quoted(path), "it is a link that belongs to another user"});
    }
    // A path that was no link at lstat is opened with O_NOFOLLOW, so a link swapped in between the
    // two calls makes open fail instead of being followed.
    const int flags = O_RDONLY | O_DIRECTORY | O_CLOEXEC | (S_ISLNK(link.st_mode) ? 0 : O_NOFOLLOW);
    const int descriptor = ::open(path.c_str(), flags);
    if (descriptor < 0) {
        const int error = errno;
        return Refused(OsFault(error, "opening the folder " + Quoted(path)));
    }
    struct stat folder {};
    // Asks the open descriptor rather than the path, so the owner checked is that of the folder
    // really in use.
    if (::fstat(descriptor, &folder) != 0 || folder.st_uid != ::geteuid()) {
        ::close(descriptor);
        return Refused({"writing into " + Quoted(path), "the folder belongs to another user"});
    }
    return {.descriptor = descriptor, .fault = {}};
}

} // namespace

RunFolder::Opened RunFolder::Open(const fs::path& path,
                                  std::span<const std::string_view> extensions) {
    std::error_code error;
    fs::create_directories(path, error);
    if (error) {
        return {.folder = nullptr,
                .fault = FileFault{"creating the folder " + Quoted(path), error.message()}};
    }
    OpenedFolder opened = OpenOwnFolder(path);
    if (opened.fault) {
        return {.folder = nullptr, .fault = std::move(opened.fault)};
    }
    // Runs only once the folder is known to be this user's, and before this object has staged
    // anything of its own.
    RemoveStaleTemporaryFilesIn(path, extensions);
    return {.folder = std::make_unique<RunFolder>(Key{}, path, opened.descriptor), .fault = {}};
}

RunFolder::RunFolder(Key /*key*/, fs::path path, int descriptor)
    : path_(std::move(path)), descriptor_(descriptor) {}

RunFolder::~RunFolder() {
    // The unlinks need the folder descriptor, so it is closed last. After a Commit that failed
    // midway, names already renamed are simply not found here.
    if (!committed_) {
        for (const Staged& staged : staged_) {
            ::unlinkat(descriptor_, staged.temporary.c_str(), 0);
        }
    }
    ::close(descriptor_);
}

// Stages a file for `name` and returns its descriptor, which is not kept here, so closing it is up
// to the caller. Nothing appears under `name` itself until Commit.
RunFolder::NewFile RunFolder::Create(const std::string& name) {
    if (!IsPlainName(name)) {
        return {.descriptor = -1,
                .fault = FileFault{"writing " + Quoted(path_ / name), "it is not a plain name"}};
    }
    for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
        std::string temporary = TemporaryFileName(name);
        const int descriptor =
            ::openat(descriptor_, temporary.c_str(),
                     O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY, 0666);
        // O_EXCL refuses a name already in use, so an existing file is never overwritten; another
        // temporary name is tried, up to kNameAttempts times.
        if (descriptor < 0 && errno == EEXIST) {
            continue;
        }
        if (descriptor < 0) {
            const int error = errno;
            return {.descriptor = -1,
                    .fault = OsFault(error, "creating a file in " + Quoted(path_))};
        }
        // Creating "a" twice leaves one entry, the newer. The older temporary goes only after the
        // new one is open, so a failed Create keeps what was staged before.
        const auto same = std::ranges::find(staged_, name, &Staged::name);
        if (same != staged_.end()) {
            ::unlinkat(descriptor_, same->temporary.c_str(), 0);
            staged_.erase(same);
        }
        staged_.push_back({name, std::move(temporary)});
        return {.descriptor = descriptor, .fault = {}};
    }
    return {.descriptor = -1, .fault = OsFault(EEXIST, "creating a file in " + Quoted(path_))};
}

// Gives nullopt for a file that cannot be opened, is not regular, belongs to another user or
// exceeds maxBytes. An empty file gives an empty string instead.
std::optional<std::string> RunFolder::ReadOwnFile(const std::string& name,
                                                  std::size_t maxBytes) const {
    if (!IsPlainName(name)) {
        return std::nullopt;
    }
    const int descriptor = ::openat(descriptor_, name.c_str(),
                                    O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (descriptor < 0) {
        return std::nullopt;
    }
    struct stat info {};
    std::optional<std::string> bytes;
    if (::fstat(descriptor, &info) == 0 && S_ISREG(info.st_mode) && info.st_uid == ::geteuid() &&
        static_cast<std::uintmax_t>(info.st_size) <= maxBytes) {
        bytes.emplace(static_cast<std::size_t>(info.st_size), '\0');
        std::size_t got = 0;
        while (got < bytes->size()) {
            const ssize_t read = ::read(descriptor, bytes->data() + got, bytes->size() - got);
            if (read < 0 && errno == EINTR) {
                continue;
            }
            if (read <= 0) {
                break;
            }
            got += static_cast<std::size_t>(read);
        }
        // If the file shrank after fstat, read returns 0 early: with 10 bytes expected and 6 read,
        // this drops the 4 filler zeros. Bytes added since fstat are not read.
        bytes->resize(got);
    }
    ::close(descriptor);
    return bytes;
}

std::optional<FileFault> RunFolder::Commit(std::span<const std::string> previous) {
    const auto isStaged = [this](const std::string& name) {
        return std::ranges::find(staged_, name, &Staged::name) != staged_.end();
    };
    // A file cannot be renamed over a folder, so this is checked for all staged names before
    // anything is removed or renamed.
    for (const Staged& staged : staged_) {
        struct stat info {};
        if (::fstatat(descriptor_, staged.name.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0 &&
            S_ISDIR(info.st_mode)) {
            return FileFault{"writing " + Quoted(path_ / staged.name), "it is a folder"};
        }
    }
    for (const std::string& name : previous) {
        struct stat info {};
        // A staged name is left in place because its rename replaces the old file in one step.
        // With "a" and "b" from before and only "a" staged, just "b" is removed.
        if (!IsPlainName(name) || isStaged(name) ||
            ::fstatat(descriptor_, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0 ||
            S_ISDIR(info.st_mode)) {
            continue;
        }
        if (::unlinkat(descriptor_, name.c_str(), 0) != 0 && errno != ENOENT) {
            const int error = errno;
            return OsFault(error, "removing " + Quoted(path_ / name) + " of the previous run");
        }
    }
    for (const Staged& staged : staged_) {
        if (::renameat(descriptor_, staged.temporary.c_str(), descriptor_, staged.name.c_str()) !=
            0) {
            const int error = errno;
            return OsFault(error, "renaming " + Quoted(path_ / staged.temporary) + " to " +
                                      Quoted(path_ / staged.name));
        }
    }
    // Set before the sync, so a sync fault is reported although all files already have their final
    // names.
    committed_ = true;
    // Some file systems cannot sync a folder at all (EINVAL); the renames still stand.
    if (::fsync(descriptor_) != 0 && errno != EINVAL) {
        const int error = errno;
        return OsFault(error, "syncing the folder " + Quoted(path_));
    }
    return std::nullopt;
}

} // namespace tamboro::platform
