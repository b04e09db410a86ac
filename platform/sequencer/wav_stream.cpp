#include "platform/sequencer/wav_stream.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fmt/format.h>
#include <random>
#include <sndfile.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tamboro::platform {

struct WavStream::Handles {
    int descriptor = -1;
    SNDFILE* file = nullptr;
    sf_count_t bytesPerFrame = 0;
};

namespace {

constexpr int kNameAttempts = 16;

std::string SystemError() {
    return std::strerror(errno);
}

std::string TemporaryName(const std::string& path, std::mt19937_64& random) {
    return fmt::format("{}.tmp-{}-{:016x}", path, getpid(), random());
}

/// Creates the temporary file beside `path` with the permissions a new file would get.
int CreateTemporary(const std::string& path, std::string& temporaryPath) {
    std::mt19937_64 random(std::random_device{}());
    for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
        temporaryPath = TemporaryName(path, random);
        const int descriptor =
            open(temporaryPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (descriptor >= 0 || errno != EEXIST) {
            return descriptor;
        }
    }
    return -1;
}

/// Makes sure the rename into the folder is on the disk too; some file systems cannot
/// sync a folder, which only costs durability, never the file's content.
void SyncFolderOf(const std::string& path) {
    const std::filesystem::path folder = std::filesystem::path(path).parent_path();
    const int descriptor = open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_CLOEXEC);
    if (descriptor >= 0) {
        fsync(descriptor);
        close(descriptor);
    }
}

} // namespace

AudioResult<std::unique_ptr<WavStream>> WavStream::Open(const std::string& path, int channels,
                                                        int sampleRate, WavFormat format) {
    if (channels < 1 || sampleRate < 1) {
        return AudioError{
            fmt::format("{}: expected at least one channel at a positive rate", path)};
    }
    std::error_code ignored;
    if (std::filesystem::is_directory(path, ignored)) {
        return AudioError{fmt::format("{}: expected a writable WAV file, found a folder", path)};
    }
    std::string temporaryPath;
    auto handles = std::make_unique<Handles>();
    handles->descriptor = CreateTemporary(path, temporaryPath);
    if (handles->descriptor < 0) {
        return AudioError{
            fmt::format("{}: expected a writable WAV file ({})", path, SystemError())};
    }
    SF_INFO info{};
    info.samplerate = sampleRate;
    info.channels = channels;
    info.format = SF_FORMAT_WAV | (format == WavFormat::Pcm16 ? SF_FORMAT_PCM_16 : SF_FORMAT_FLOAT);
    handles->bytesPerFrame = channels * (format == WavFormat::Pcm16 ? 2 : 4);
    handles->file = sf_open_fd(handles->descriptor, SFM_WRITE, &info, SF_FALSE);
    // Owned from here on: a failure below removes the temporary file.
    std::unique_ptr<WavStream> stream(
        new WavStream(path, std::move(temporaryPath), channels, std::move(handles)));
    if (stream->handles_->file == nullptr) {
        return AudioError{
            fmt::format("{}: expected a writable WAV file ({})", path, sf_strerror(nullptr))};
    }
    // Out-of-range floats are limited instead of wrapping around in 16-bit output.
    sf_command(stream->handles_->file, SFC_SET_CLIPPING, nullptr, SF_TRUE);
    return stream;
}

WavStream::WavStream(std::string path, std::string temporaryPath, int channels,
                     std::unique_ptr<Handles> handles)
    : path_(std::move(path)), temporaryPath_(std::move(temporaryPath)), channels_(channels),
      handles_(std::move(handles)) {}

WavStream::~WavStream() {
    if (!committed_) {
        Discard();
    }
}

void WavStream::Discard() {
    if (handles_->file != nullptr) {
        sf_close(handles_->file);
        handles_->file = nullptr;
    }
    if (handles_->descriptor >= 0) {
        close(handles_->descriptor);
        handles_->descriptor = -1;
        unlink(temporaryPath_.c_str());
    }
}

AudioStatus WavStream::Failed(std::string message) {
    if (error_.empty()) {
        error_ = std::move(message);
    }
    Discard();
    return AudioError{error_};
}

AudioStatus WavStream::Write(std::span<const float> interleaved) {
    if (!error_.empty() || committed_) {
        return AudioError{error_.empty() ? path_ + ": expected no write after the commit" : error_};
    }
    if (interleaved.size() % static_cast<std::size_t>(channels_) != 0) {
        return Failed(fmt::format("{}: expected whole frames of {} channels", path_, channels_));
    }
    const auto frames =
        static_cast<sf_count_t>(interleaved.size() / static_cast<std::size_t>(channels_));
    if (frames == 0) {
        return AudioOk();
    }
    if (sf_writef_float(handles_->file, interleaved.data(), frames) != frames) {
        return Failed(fmt::format("{}: expected to write {} more frames after {} ({})", path_,
                                  frames, frames_, sf_strerror(handles_->file)));
    }
    frames_ += frames;
    return AudioOk();
}

AudioStatus WavStream::Commit() {
    if (!error_.empty() || committed_) {
        return AudioError{error_.empty() ? path_ + ": expected one commit" : error_};
    }
    sf_command(handles_->file, SFC_UPDATE_HEADER_NOW, nullptr, 0);
    if (sf_error(handles_->file) != SF_ERR_NO_ERROR) {
        return Failed(fmt::format("{}: expected to write the WAV header ({})", path_,
                                  sf_strerror(handles_->file)));
    }
    const int closed = sf_close(handles_->file);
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
    if (written.st_size < frames_ * handles_->bytesPerFrame) {
        return Failed(
            fmt::format("{}: expected {} frames on the disk, found fewer", path_, frames_));
    }
    const int descriptor = handles_->descriptor;
    handles_->descriptor = -1;
    if (close(descriptor) != 0) {
        unlink(temporaryPath_.c_str());
        return Failed(fmt::format("{}: expected to close the WAV file ({})", path_, SystemError()));
    }
    if (std::rename(temporaryPath_.c_str(), path_.c_str()) != 0) {
        const std::string reason = SystemError();
        unlink(temporaryPath_.c_str());
        return Failed(
            fmt::format("{}: expected to rename {} to it ({})", path_, temporaryPath_, reason));
    }
    SyncFolderOf(path_);
    committed_ = true;
    return AudioOk();
}

} // namespace tamboro::platform
