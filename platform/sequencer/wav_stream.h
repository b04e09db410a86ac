#pragma once

#include "platform/files.h"
#include "platform/result.h"
#include "platform/sequencer/wav_writer.h"

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace tamboro::platform {

/// A WAV file written block by block that appears under its name only when complete.
/// The samples go to a temporary file beside the target ("out.wav.tmp-<pid>-XXXXXX");
/// Commit() completes the header, flushes the file to the disk and renames it. Every write
/// is checked, and dropping the stream without a successful Commit() removes the
/// temporary file, so a render cut short (a full disk, an error, an exception) never
/// leaves a WAV that looks valid. With ExistingFile::Replace a symbolic link is followed
/// (its target gets the file); with ExistingFile::Keep nothing already at the path, nor
/// anything that appears there during the render, is replaced. A folder, a device or a
/// pipe at the path is refused.
/// @code
///   auto wav = WavStream::Open("bar.wav", 2, 48000, WavFormat::Pcm16);
///   if (!wav) { return wav.Error(); }
///   wav.Value()->Write(block);      // as often as needed
///   Result<void> done = wav.Value()->Commit();
/// @endcode
class WavStream {
public:
    static Result<std::unique_ptr<WavStream>> Open(const std::string& path, int channels,
                                                   int sampleRate, WavFormat format,
                                                   ExistingFile existing = ExistingFile::Replace);
    /// A stream into a file the caller has opened (`descriptor`, which the stream takes)
    /// and names itself: Commit() completes and closes the file, renames nothing, and a
    /// stream dropped uncommitted leaves the file to the caller. `path` names it in errors.
    static Result<std::unique_ptr<WavStream>> OnDescriptor(int descriptor, const std::string& path,
                                                           int channels, int sampleRate,
                                                           WavFormat format);
    ~WavStream();
    /// How Commit() gives the file its name.
    enum class Naming {
        Replace,   ///< renamed over what is at the path
        NoReplace, ///< renamed only when nothing is at the path
        Caller,    ///< not renamed: the caller names the file
    };
    /// Only Open() can name this: it makes a stream for a temporary file it has opened.
    class Opened {
        friend class WavStream;
        Opened() = default;
    };
    struct Handles; ///< the open temporary file (defined in the .cpp)
    WavStream(Opened, std::string path, std::string temporaryPath, Naming naming, int channels,
              WavFormat format, std::unique_ptr<Handles> handles);

    WavStream(const WavStream&) = delete;
    WavStream& operator=(const WavStream&) = delete;

    /// Appends whole frames of interleaved samples. After a failed write every later call
    /// fails with the same error.
    Result<void> Write(std::span<const float> interleaved);
    /// Completes the file and gives it its name; the stream takes no more writes.
    Result<void> Commit();

    /// Frames taken so far, written or still pending.
    std::int64_t Frames() const;
    const std::string& Path() const { return path_; }

private:
    static Result<std::unique_ptr<WavStream>> Start(std::unique_ptr<WavStream> stream,
                                                    int sampleRate);
    Result<void> Failed(std::string message);
    Result<void> FlushPending();
    Result<void> GiveName();
    void Discard();

    std::string path_;
    std::string temporaryPath_; ///< empty when the caller names the file
    Naming naming_;
    int channels_;
    WavFormat format_;
    std::unique_ptr<Handles> handles_;
    /// Samples converted but not yet written: the file gets few large writes, not one per
    /// rendered block.
    std::vector<std::int16_t> pendingPcm_;
    std::vector<float> pendingFloat_;
    std::int64_t frames_ = 0;
    std::string error_; ///< the first failure; empty while all is well
    bool committed_ = false;
};

} // namespace tamboro::platform
