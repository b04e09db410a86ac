#pragma once

#include "platform/files.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tamboro::platform {

/// A folder that one run of a command fills with several files (the shots, log and audio of
/// a scripted run), so that it holds the whole previous run or the whole new one, never a
/// mix: each file is written under a temporary name in the folder and Commit() gives them
/// all their names at the end. Dropping the folder uncommitted removes the temporary files
/// and leaves the previous run as it was.
///
/// The folder may be shared with other users: it must be a folder of this user (a link to
/// one must be this user's too), files are created without following links and never
/// under a name that exists, and the renames replace whatever sits at a name (a link is
/// replaced, never followed).
/// @code
///   RunFolder::Opened opened = RunFolder::Open(out, kExtensions);
///   if (!opened.folder) { return Fail(opened.fault->Describe()); }
///   RunFolder::NewFile log = opened.folder->Create("log.txt");
///   // ... write log.descriptor and close it ...
///   if (auto fault = opened.folder->Commit({})) { return Fail(fault->Describe()); }
/// @endcode
class RunFolder {
public:
    struct Opened {
        std::unique_ptr<RunFolder> folder;
        std::optional<FileFault> fault; ///< when there is no folder
    };
    /// Opens the folder at `path`, creating it (and its parents) when missing, and removes
    /// the temporary files of killed runs of a name ending in one of `extensions`.
    static Opened Open(const std::filesystem::path& path,
                       std::span<const std::string_view> extensions);

    /// A file of the run, open for writing under a temporary name until Commit().
    struct NewFile {
        int descriptor = -1;            ///< the caller's, to close before Commit()
        std::optional<FileFault> fault; ///< when there is no descriptor
    };
    /// Creates the file `name` (a plain name, no folder) of the run. A second file of the
    /// same name replaces the first one.
    NewFile Create(const std::string& name);

    /// The bytes of the regular file `name` in the folder when it is this user's, a link
    /// not followed; nothing when there is no such file or it is larger than `maxBytes`.
    std::optional<std::string> ReadOwnFile(const std::string& name, std::size_t maxBytes) const;

    /// Removes the files of the previous run named in `previous` that this run does not
    /// write, then gives every created file its name and syncs the folder. Nothing is
    /// renamed when a name is taken by a folder.
    std::optional<FileFault> Commit(std::span<const std::string> previous);

    const std::filesystem::path& Path() const { return path_; }

    ~RunFolder();
    RunFolder(const RunFolder&) = delete;
    RunFolder& operator=(const RunFolder&) = delete;

    /// Only Open makes folders.
    class Key {
        friend class RunFolder;
        Key() = default;
    };
    RunFolder(Key, std::filesystem::path path, int descriptor);

private:
    struct Staged {
        std::string name;
        std::string temporary;
    };

    std::filesystem::path path_;
    int descriptor_;
    std::vector<Staged> staged_;
    bool committed_ = false;
};

} // namespace tamboro::platform
