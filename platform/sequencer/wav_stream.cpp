/*
 * Streams interleaved float samples into a WAV file through libsndfile, over a file descriptor
 * that this code opens or is handed. Open and OnDescriptor both end in Start, which attaches the
 * encoder. Write converts samples into a pending buffer and FlushPending hands full buffers to the
 * encoder. Commit then flushes the rest, finishes the header, syncs, closes and, through GiveName,
 * renames. Failures after Start go through Failed, which keeps the first message and calls
 * Discard; a set error_ or committed_ makes later Write and Commit calls return an error before
 * they touch the closed handles.
 */
#include "platform/sequencer/wav_stream.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fmt/format.h>
#include <sndfile.h>
#include <sys/stat.h>
#include <unistd.h>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace tamboro::platform {

// The encoder borrows the descriptor, so the file is closed first and the descriptor after it. A
// null file or a descriptor of -1 means already closed, which lets Discard run more than once.
struct WavStream::Handles {
    int descriptor = -1;
    SNDFILE* file = nullptr;
    sf_count_t bytesPerFrame = 0;
};

namespace {

constexpr int kNameAttempts = 16;
// Both the capacity reserved by the constructor and the fill level at which Write flushes, so the
// pending buffer never reallocates.
constexpr std::size_t kPendingSamples = 32768; // 64 kB of 16-bit samples

/// Full scale to 16 bits, as libsndfile converts: scaled by 32767, rounded to nearest
/// (even on ties), limited to the 16-bit range instead of wrapping round; NaN becomes 0.
/// Eight at a time where SSE2 is there: it is most of the cost of writing a long render.
void ToPcm16(std::span<const float> in, std::int16_t* out) {
    constexpr float kScale = 32767.0f;
    std::size_t i = 0;
#if defined(__SSE2__)
    const __m128 scale = _mm_set1_ps(kScale);
    const __m128 top = _mm_set1_ps(32767.0f);
    const __m128 bottom = _mm_set1_ps(-32768.0f);
    const auto limited = [&](const float* from) {
        const __m128 scaled = _mm_mul_ps(_mm_loadu_ps(from), scale);
        // Limited first: a float beyond the 32-bit range would convert to INT_MIN. With a
        // NaN, min and max return their second operand; the ordered mask then zeroes it.
        const __m128 clamped = _mm_max_ps(_mm_min_ps(scaled, top), bottom);
        // The conversion rounds by the current rounding mode, as lrint does below, so both loops
        // agree: with the default mode 0.5 scales to 16383.5 and becomes 16384, while 1.5 is
        // limited to 32767.
        return _mm_cvtps_epi32(_mm_and_ps(clamped, _mm_cmpord_ps(scaled, scaled)));
    };
    // Written as i + 8 <= size because size - 8 would wrap round for short input. Of 20 samples,
    // two rounds take 16 and the loop below takes the last 4.
    for (; i + 8 <= in.size(); i += 8) {
        const __m128i packed = _mm_packs_epi32(limited(in.data() + i), limited(in.data() + i + 4));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), packed);
    }
#endif
    for (; i < in.size(); ++i) {
        const float scaled = in[i] * kScale;
        out[i] =
            std::isnan(scaled)
                ? std::int16_t{0}
                : static_cast<std::int16_t>(std::lrint(std::clamp(scaled, -32768.0f, 32767.0f)));
    }
}

std::string SystemError() {
    return std::strerror(errno);
}

/// Creates the temporary file beside `path` with the permissions a new file would get.
int CreateTemporary(const std::string& path, std::string& temporaryPath) {
    for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
        temporaryPath = TemporaryFileName(path);
        // O_EXCL makes the call fail when the name is taken, so another file is never opened by
        // mistake. Only that case is worth a new name; other errors return at once, with errno
        // still set for the caller's message.
        const int descriptor =
            open(temporaryPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (descriptor >= 0 || errno != EEXIST) {
            return descriptor;
        }
    }
    return -1;
}

/// The end of a chain of symbolic links, which need not exist yet (as the shell's ">"
/// follows a link to a missing file); `path` itself when it is no link.
std::string FollowLinks(const std::string& path) {
    constexpr int kMostLinks = 40; // as the kernel allows
    std::filesystem::path at = path;
    std::error_code error;
    // The bound ends a loop of links that point at each other. An error while testing a path
    // counts as "no link" and stops the walk there.
    for (int i = 0; i < kMostLinks && std::filesystem::is_symlink(at, error); ++i) {
        const std::filesystem::path next = std::filesystem::read_symlink(at, error);
        if (error) {
            break;
        }
        // A relative link counts from the folder that holds it: "a/out.wav" linking to "b.wav"
        // leads to "a/b.wav".
        at = next.is_absolute() ? next : at.parent_path() / next;
    }
    return at.string();
}

/// Makes sure the rename into the folder is on the disk too; some file systems cannot
/// sync a folder, which only costs durability, never the file's content.
void SyncFolderOf(const std::string& path) {
    const std::filesystem::path folder = std::filesystem::path(path).parent_path();
    // A bare file name such as "out.wav" has an empty parent path, which stands for the current
    // folder.
    const int descriptor = open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_CLOEXEC);
    if (descriptor >= 0) {
        fsync(descriptor);
        close(descriptor);
    }
}

} // namespace

Result<std::unique_ptr<WavStream>> WavStream::Open(const std::string& path, int channels,
                                                   int sampleRate, WavFormat format,
                                                   ExistingFile existing) {
    if (channels < 1 || sampleRate < 1) {
        return Error{fmt::format("{}: expected at least one channel at a positive rate", path)};
    }
    std::error_code ignored;
    // symlink_status looks at the link itself, so even a link to a missing file counts as
    // something already there.
    if (existing == ExistingFile::Keep &&
        std::filesystem::exists(std::filesystem::symlink_status(path, ignored))) {
        return Error{fmt::format("{}: expected a new WAV file, found one already there", path)};
    }
    // When replacing, a link is followed, so the file it names gets the render and the link
    // stays.
    const std::string target = existing == ExistingFile::Keep ? path : FollowLinks(path);
    // Errors are ignored here: a missing target simply does not exist and passes both checks, and
    // an unusable path is reported when the temporary file is created.
    const std::filesystem::file_status status = std::filesystem::status(target, ignored);
    if (std::filesystem::is_directory(status)) {
        return Error{fmt::format("{}: expected a writable WAV file, found a folder", path)};
    }
    // Renaming over a device or a pipe would replace it with a plain file.
    if (std::filesystem::exists(status) && !std::filesystem::is_regular_file(status)) {
        return Error{fmt::format(
            "{}: expected a writable WAV file, found a device or pipe (it is not a regular file)",
            path)};
    }
    std::string temporaryPath;
    auto handles = std::make_unique<Handles>();
    // Created beside the resolved target, not beside the link, so that the final rename stays
    // within one folder.
    handles->descriptor = CreateTemporary(target, temporaryPath);
    if (handles->descriptor < 0) {
        return Error{fmt::format("{}: expected a writable WAV file ({})", path, SystemError())};
    }
    const Naming naming = existing == ExistingFile::Keep ? Naming::NoReplace : Naming::Replace;
    // Owned from here on: a failure below removes the temporary file.
    return Start(std::make_unique<WavStream>(Opened{}, target, std::move(temporaryPath), naming,
                                             channels, format, std::move(handles)),
                 sampleRate);
}

Result<std::unique_ptr<WavStream>> WavStream::OnDescriptor(int descriptor, const std::string& path,
                                                           int channels, int sampleRate,
                                                           WavFormat format) {
    auto handles = std::make_unique<Handles>();
    handles->descriptor = descriptor;
    // Built before the arguments are checked, so that the descriptor already has an owner and a
    // refused call closes it too.
    auto stream = std::make_unique<WavStream>(Opened{}, path, std::string(), Naming::Caller,
                                              channels, format, std::move(handles));
    if (channels < 1 || sampleRate < 1) {
        return Error{fmt::format("{}: expected at least one channel at a positive rate", path)};
    }
    return Start(std::move(stream), sampleRate);
}

Result<std::unique_ptr<WavStream>> WavStream::Start(std::unique_ptr<WavStream> stream,
                                                    int sampleRate) {
    SF_INFO info{};
    info.samplerate = sampleRate;
    info.channels = stream->channels_;
    const bool pcm = stream->format_ == WavFormat::Pcm16;
    info.format = SF_FORMAT_WAV | (pcm ? SF_FORMAT_PCM_16 : SF_FORMAT_FLOAT);
    Handles& handles = *stream->handles_;
    // Stereo takes 4 bytes a frame as 16-bit samples and 8 as floats; Commit uses this to check
    // the file's size.
    handles.bytesPerFrame = stream->channels_ * (pcm ? 2 : 4);
    // SF_FALSE keeps sf_close from closing the descriptor, which Commit still needs for fsync and
    // fstat. If the open fails, returning destroys the stream and with it the descriptor and any
    // temporary file.
    handles.file = sf_open_fd(handles.descriptor, SFM_WRITE, &info, SF_FALSE);
    if (handles.file == nullptr) {
        return Error{fmt::format("{}: expected a writable WAV file ({})", stream->path_,
                                 sf_strerror(nullptr))};
    }
    return stream;
}

WavStream::WavStream(Opened /*key*/, std::string path, std::string temporaryPath, Naming naming,
                     int channels, WavFormat format, std::unique_ptr<Handles> handles)
    : path_(std::move(path)), temporaryPath_(std::move(temporaryPath)), naming_(naming),
      channels_(channels), format_(format), handles_(std::move(handles)) {
    (format_ == WavFormat::Pcm16 ? pendingPcm_.reserve(kPendingSamples)
                                 : pendingFloat_.reserve(kPendingSamples));
}

WavStream::~WavStream() {
    if (!committed_) {
        Discard();
    }
}

// Closes the encoder before the descriptor it writes through. The unlink depends on the descriptor
// still being open here, so code that has already closed it must remove the temporary file itself.
void WavStream::Discard() {
    if (handles_->file != nullptr) {
        sf_close(handles_->file);
        handles_->file = nullptr;
    }
    if (handles_->descriptor >= 0) {
        close(handles_->descriptor);
        handles_->descriptor = -1;
        if (naming_ != Naming::Caller) {
            unlink(temporaryPath_.c_str());
        }
    }
}

// Callers build the message first, while the encoder is still open to be asked for its error text.
// Only the first message is kept, and that one is returned.
Result<void> WavStream::Failed(std::string message) {
    if (error_.empty()) {
        error_ = std::move(message);
    }
    Discard();
    return Error{error_};
}

Result<void> WavStream::Write(std::span<const float> interleaved) {
    if (!error_.empty() || committed_) {
        return Error{error_.empty() ? path_ + ": expected no write after the commit" : error_};
    }
    // A partial frame would shift the channels of everything after it, so it ends the stream for
    // good instead of being dropped.
    if (interleaved.size() % static_cast<std::size_t>(channels_) != 0) {
        return Failed(fmt::format("{}: expected whole frames of {} channels", path_, channels_));
    }
    while (!interleaved.empty()) {
        const std::size_t pending =
            format_ == WavFormat::Pcm16 ? pendingPcm_.size() : pendingFloat_.size();
        // Never 0, because a full buffer is flushed at once, so the loop always advances. With
        // 32000 samples pending, a block of 2000 first gives 768, which triggers a flush, and then
        // the remaining 1232.
        const std::size_t count = std::min(interleaved.size(), kPendingSamples - pending);
        const std::span<const float> part = interleaved.first(count);
        if (format_ == WavFormat::Pcm16) {
            pendingPcm_.resize(pending + count); // within the reserved capacity
            ToPcm16(part, pendingPcm_.data() + pending);
        } else {
            pendingFloat_.insert(pendingFloat_.end(), part.begin(), part.end());
        }
        interleaved = interleaved.subspan(count);
        if (pending + count == kPendingSamples) {
            if (Result<void> flushed = FlushPending(); !flushed) {
                return flushed;
            }
        }
    }
    return Success();
}

std::int64_t WavStream::Frames() const {
    // Only the buffer of the chosen format is ever filled, so the sum is that buffer's size. In
    // stereo, 1000 pending samples add 500 frames.
    const std::size_t pending = pendingPcm_.size() + pendingFloat_.size();
    return frames_ + static_cast<std::int64_t>(pending / static_cast<std::size_t>(channels_));
}

Result<void> WavStream::FlushPending() {
    const std::size_t samples =
        format_ == WavFormat::Pcm16 ? pendingPcm_.size() : pendingFloat_.size();
    if (samples == 0) {
        return Success();
    }
    const auto count = static_cast<sf_count_t>(samples);
    const sf_count_t written = format_ == WavFormat::Pcm16
                                   ? sf_write_short(handles_->file, pendingPcm_.data(), count)
                                   : sf_write_float(handles_->file, pendingFloat_.data(), count);
    if (written != count) {
        return Failed(fmt::format("{}: expected to write {} more frames after {} ({})", path_,
                                  count / channels_, frames_, sf_strerror(handles_->file)));
    }
    // Counted only after a complete write, so the error above reports the frames that went before.
    // Clearing keeps the reserved capacity for the next samples.
    frames_ += count / channels_;
    pendingPcm_.clear();
    pendingFloat_.clear();
    return Success();
}

Result<void> WavStream::Commit() {
    if (!error_.empty() || committed_) {
        return Error{error_.empty() ? path_ + ": expected one commit" : error_};
    }
    if (Result<void> flushed = FlushPending(); !flushed) {
        return flushed;
    }
    // The outcome is read from the encoder's error state just below, not from this call's result.
    sf_command(handles_->file, SFC_UPDATE_HEADER_NOW, nullptr, 0);
    if (sf_error(handles_->file) != SF_ERR_NO_ERROR) {
        return Failed(fmt::format("{}: expected to write the WAV header ({})", path_,
                                  sf_strerror(handles_->file)));
    }
    const int closed = sf_close(handles_->file);
    // Cleared before the result is checked, so that Discard cannot close the encoder a second
    // time. With the handle gone, the error text comes from the returned number.
    handles_->file = nullptr;
    if (closed != 0) {
        return Failed(fmt::format("{}: expected to complete the WAV file ({})", path_,
                                  sf_error_number(closed)));
    }
    struct stat written {};
    if (fsync(handles_->descriptor) != 0 || fstat(handles_->descriptor, &written) != 0) {
        return Failed(fmt::format("{}: expected to flush the WAV file to the disk ({})", path_,
                                  SystemError()));
    }
    // A lower bound, since the header adds bytes of its own: 48000 stereo 16-bit frames need at
    // least 192000.
    if (written.st_size < frames_ * handles_->bytesPerFrame) {
        return Failed(
            fmt::format("{}: expected {} frames on the disk, found fewer", path_, frames_));
    }
    const int descriptor = handles_->descriptor;
    // Given up before the close, because a descriptor must not be closed twice even if close
    // reports an error. Discard then skips its unlink, hence the one below.
    handles_->descriptor = -1;
    if (close(descriptor) != 0) {
        if (naming_ != Naming::Caller) {
            unlink(temporaryPath_.c_str());
        }
        return Failed(fmt::format("{}: expected to close the WAV file ({})", path_, SystemError()));
    }
    // The rename comes last, when the data is synced and the descriptor closed, so the name never
    // points at an unfinished file. committed_ is set only after it succeeds.
    if (Result<void> named = GiveName(); !named) {
        return named;
    }
    committed_ = true;
    return Success();
}

Result<void> WavStream::GiveName() {
    switch (naming_) {
    case Naming::Caller:
        return Success();
    case Naming::Replace:
        if (std::rename(temporaryPath_.c_str(), path_.c_str()) != 0) {
            // Saved first, because unlink may overwrite errno.
            const std::string reason = SystemError();
            unlink(temporaryPath_.c_str());
            return Failed(
                fmt::format("{}: expected to rename {} to it ({})", path_, temporaryPath_, reason));
        }
        break;
    case Naming::NoReplace:
        // A file that appeared at the path during the render is kept.
        if (const std::optional<FileFault> fault = RenameWithoutReplacing(temporaryPath_, path_)) {
            unlink(temporaryPath_.c_str());
            return Failed(fmt::format("{}: expected a new WAV file ({})", path_, fault->reason));
        }
        break;
    }
    SyncFolderOf(path_);
    return Success();
}

} // namespace tamboro::platform
