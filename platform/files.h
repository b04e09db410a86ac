#pragma once

// Reading and replacing whole files: every input file the app reads and every file it
// writes goes through here, so devices, pipes and huge files are refused in one place.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tamboro::platform {

/// One failed file-system step: what was being done and why it failed.
struct FileFault {
    std::string step;   ///< e.g. "renaming \"/a/b.tmp-x1\" over \"/a/b\""
    std::string reason; ///< the OS reason, e.g. "No space left on device"

    /// "<step>: <reason>".
    std::string Describe() const { return step + ": " + reason; }
};

/// The outcome of reading a whole file.
struct FileContent {
    enum class Kind { Read, Missing, Failed };
    Kind kind = Kind::Missing;
    std::string bytes;              ///< when Read
    std::optional<FileFault> fault; ///< when Failed
};

/// The largest text input read: catalogues, kit maps, preferences (authored ones are a few
/// kilobytes).
inline constexpr std::size_t MAX_TEXT_FILE_BYTES = std::size_t{8} << 20U;

/// Reads the whole regular file at `path`. No file there (or a parent that is not a
/// folder) is Missing; a folder, a device, a pipe, a file larger than `maxBytes` or a read
/// error is Failed. Never blocks on a pipe, and never holds more than `maxBytes` plus one
/// read block, even when the file grows while it is read.
/// @code
///   const FileContent content = ReadWholeFile(path, MAX_TEXT_FILE_BYTES);
///   if (content.kind == FileContent::Kind::Failed) { Log::Error(content.fault->Describe()); }
/// @endcode
FileContent ReadWholeFile(const std::filesystem::path& path, std::size_t maxBytes);

/// The first `bytes` bytes of the regular file at `path` (all of it when shorter), with
/// ReadWholeFile's refusals: for a header of a file too large to hold in memory, or too
/// large to read for no purpose. A file larger than `maxBytes` is still Failed.
FileContent ReadFileStart(const std::filesystem::path& path, std::size_t bytes,
                          std::size_t maxBytes);

/// Replaces the file at `path` with `content` so that readers see either the old or the
/// new file, never a mix, even across a crash: writes "<path>.tmp-<process id>-XXXXXX" in
/// the same folder (created when missing), syncs it, renames it over `path` and
/// syncs the folder. On failure the temporary file is removed and the old file is untouched
/// (unless only the final folder sync failed). A symbolic link at `path` is followed, also
/// when the file it points to does not exist yet, so the link stays and its target is
/// written. New files are private to the user.
std::optional<FileFault> WriteFileAtomically(const std::filesystem::path& path,
                                             std::string_view content);

/// Writes a command's output file. A regular file, or a name with no file yet, is replaced
/// as WriteFileAtomically does (a failed write leaves no half file under the name), except
/// that the folder must exist and a new file gets the usual permissions; anything
/// else that opens for writing (a pipe, a terminal, /dev/stdout) gets the bytes directly,
/// every write checked.
std::optional<FileFault> WriteOutputFile(const std::filesystem::path& path,
                                         std::string_view content);

/// What writing a command's output does to a file already under its name.
enum class ExistingFile {
    Replace, ///< as WriteOutputFile does
    Keep,    ///< leave it and fail with "it already exists"
};

/// WriteOutputFile, or with ExistingFile::Keep the same into a new file only: anything
/// already at `path` (a symbolic link included) is left alone and the write fails. The new
/// file is renamed into place without replacing, so a file that appears meanwhile is kept
/// too.
std::optional<FileFault> WriteOutputFile(const std::filesystem::path& path,
                                         std::string_view content, ExistingFile existing);

/// Removes the temporary files that saves to `path` left behind when their process was
/// killed: those of WriteFileAtomically whose process no longer runs. Returns how many.
std::size_t RemoveStaleTemporaryFiles(const std::filesystem::path& path);

/// "<name>.tmp-<this process's id>-XXXXXX" with six random letters and digits: the name
/// under which our writers keep a file until it is complete.
std::string TemporaryFileName(std::string_view name);

/// Removes the temporary files (TemporaryFileName) that writes into `folder` left behind
/// when their process was killed: regular files of this user whose process no longer runs,
/// of a name ending in one of `extensions` (".wav", say). Returns how many.
std::size_t RemoveStaleTemporaryFilesIn(const std::filesystem::path& folder,
                                        std::span<const std::string_view> extensions);

/// Renames `from` to `to` unless something (a symbolic link included) is at `to` already;
/// a file that appears there meanwhile is kept too. The fault says "it already exists"
/// then.
std::optional<FileFault> RenameWithoutReplacing(const std::filesystem::path& from,
                                                const std::filesystem::path& to);

/// Where the app's authored data (catalogue, kit map) was looked for, and where it was found.
struct AssetsFolder {
    std::optional<std::filesystem::path> found;
    std::vector<std::filesystem::path> searched; ///< in the order tried

    /// The file `name` of the found folder, else of the first one searched (so that an error
    /// names where it was looked for).
    std::filesystem::path File(std::string_view name) const;
    /// "\"/a\", \"/b\"": the folders searched, for messages.
    std::string SearchedText() const;
};

/// Finds the assets folder: the one $TAMBORO_ASSETS names when it is set, else
/// "<folder of the running program>/../share/tamboro/assets" (an installed tree: bin/tamboro
/// beside share/tamboro; the build tree is laid out the same way), else the same under the
/// install prefix the program was built for. Never the source tree the program was built
/// from: a moved or installed program must not depend on it.
AssetsFolder FindAssetsFolder();

/// Where MoveAsideWithoutReplacing put the file, or why it could not.
struct MovedAside {
    std::optional<std::filesystem::path> newPath;
    std::optional<FileFault> fault; ///< when newPath is empty
};

/// The kinds of the user's folders the app uses.
enum class UserFolder {
    Config, ///< $XDG_CONFIG_HOME, else ~/.config
    State,  ///< $XDG_STATE_HOME, else ~/.local/state
    Music,  ///< $XDG_MUSIC_DIR, else ~/Music
};

/// The user's folder of that kind: the variable's value when it is an absolute path (a
/// relative one is ignored, as the base-directory rules say), else the folder under the
/// home from $HOME or, without it, from the user database; nothing when no home is known.
std::optional<std::filesystem::path> UserFolderPath(UserFolder kind);

/// "<the state folder>/tamboro/<fileName>" (UserFolderPath(UserFolder::State)).
std::optional<std::filesystem::path> UserStateFile(std::string_view fileName);

/// Appends `line` (ending in a newline) to the JSON-lines log at `path`, whole or not at
/// all: a write cut short (a full disk) is cut back off, and a file whose last line lacks
/// its newline gets one first, so no line swallows another. A write that would take the
/// file past `rotateBytes` first renames it to "<path>.1" (replacing an older one). A new
/// file is created 0600, a new folder 0700. Only a regular file is written: a pipe, a
/// device or a folder at the path is refused without waiting.
std::optional<FileFault> AppendLineToLog(const std::filesystem::path& path, std::string_view line,
                                         std::uintmax_t rotateBytes);

/// An exclusive lock on a record that one program at a time may have open (the player
/// record of a window): held on the file "<record>.lock" beside it while the object lives,
/// released when it goes or when its process ends, however it ends. Advisory: it keeps out
/// only programs that take the same lock.
/// @code
///   FileLock::Attempt attempt = FileLock::Acquire(preferencesPath);
///   if (attempt.heldElsewhere) { /* another window has this record open */ }
/// @endcode
class FileLock {
public:
    struct Attempt;

    /// Takes the lock of `record`, creating its folder (0700) and the lock file (0600)
    /// when missing; never waits for a lock held elsewhere.
    static Attempt Acquire(const std::filesystem::path& record);

    FileLock(FileLock&& other) noexcept;
    FileLock& operator=(FileLock&& other) noexcept;
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;
    ~FileLock();

    /// "<record>.lock".
    const std::filesystem::path& Path() const { return path_; }

private:
    FileLock(int descriptor, std::filesystem::path path);

    int descriptor_ = -1;
    std::filesystem::path path_;
};

/// The outcome of FileLock::Acquire: the lock, or that another holds it, or why it could
/// not be tried.
struct FileLock::Attempt {
    std::optional<FileLock> lock;
    bool heldElsewhere = false;
    std::optional<FileFault> fault;
};

/// Renames `path` to "<path><suffix>", or to "<path><suffix>-2", "-3" ... when that name is
/// taken: an existing file is never replaced.
MovedAside MoveAsideWithoutReplacing(const std::filesystem::path& path, std::string_view suffix);

} // namespace tamboro::platform
