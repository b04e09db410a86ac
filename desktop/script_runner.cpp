/*
 * Plays a parsed script against a headless app and collects what it showed and played in one
 * folder. RunScript() opens the folder, then the log, the app session and the audio file, and
 * hands the steps to ScriptRun, which turns them into queued input and runs frames. A frame ticks
 * the engine and then advances the offline audio by the same length, so touches, picture and sound
 * share one clock. Outputs are written under temporary names, and the commit at the end, reached
 * only when the steps and the closing of the files succeeded, gives them their real ones.
 */
#include "desktop/script_runner.h"

#include "app/listen/play_along_listener.h"
#include "app/screens/pane_screen.h"
#include "app/screens/tamboro_scene_activator.h"
#include "app/shell/global_logic_activator.h"
#include "app/ui/tamboro_colours.h"
#include "desktop/app_session.h"
#include "desktop/command_support.h"
#include "desktop/microphone_onsets.h"
#include "desktop/paned_picture.h"
#include "desktop/touch_feeder.h"
#include "platform/files/run_folder.h"
#include "platform/log.h"
#include "platform/onset.h"
#include "platform/render/frame_renderer.h"
#include "platform/render/image.h"
#include "platform/sequencer/wav_stream.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fmt/format.h>
#include <optional>
#include <unistd.h>

namespace tamboro::desktop {
namespace {

// The length of a frame for the engine and the offline audio alike; the two drift apart if they
// are ever advanced by different amounts.
constexpr double kFrameSeconds = 1.0 / kScriptFramesPerSecond;
constexpr const char* kCommand = "tamboro script";
constexpr int kFinger = 0;
using layout::landscape::PaneScreen;

// Rounds to the nearest whole frame at 60 fps: 0.5 s is 30 frames, 0.01 s (0.6 of a frame) is 1,
// and 0.005 s (0.3) is 0, so a very short wait runs nothing.
std::uint64_t FramesFor(double seconds) {
    return static_cast<std::uint64_t>(std::llround(seconds * kScriptFramesPerSecond));
}

// The names of what a run writes besides its shots, and the endings of every file it
// writes (for the temporary files a killed run left behind).
constexpr const char* kLogName = "log.txt";
constexpr const char* kAudioName = "audio.wav";
constexpr const char* kEventsName = "events.txt";
constexpr const char* kFlashesName = "flashes.txt";
// An output with a new ending needs that ending added here, or its leftovers are not covered.
constexpr std::string_view kRunEndings[] = {".png", ".txt", ".wav"};
// A previous run's log is read for the shots it wrote; a longer one is left unread.
constexpr std::size_t kMaxPreviousLogBytes = std::size_t{64} << 20U;

// Call it straight after the failing call, since a later library call may change errno.
std::string SystemError() {
    return std::strerror(errno);
}

// False with errno set when a write failed.
bool WriteAll(int descriptor, std::string_view bytes) {
    // A write may take only part of the bytes, so the loop drops what was taken and offers the
    // rest. A call interrupted by a signal is tried again.
    while (!bytes.empty()) {
        const ssize_t written = ::write(descriptor, bytes.data(), bytes.size());
        if (written < 0 && errno == EINTR) {
            continue;
        }
        if (written <= 0) {
            // A write of 0 bytes sets no errno, so EIO stands in to give the caller a reason to
            // print.
            errno = written == 0 ? EIO : errno;
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

// A text file of the run, written as the run goes: buffered, every write checked, the
// first failure kept for Close().
class TextOutput {
public:
    // A failure to create or open the file is kept in error_ and leaves file_ null; callers see it
    // through IsOpen() or Close().
    TextOutput(platform::RunFolder& folder, const std::string& name) : path_(folder.Path() / name) {
        const platform::RunFolder::NewFile created = folder.Create(name);
        if (created.fault) {
            error_ = created.fault->Describe();
            return;
        }
        // On success the stream owns the descriptor and fclose() closes it; on failure it still
        // has to be closed by hand, after errno has been read for the message.
        file_ = ::fdopen(created.descriptor, "w");
        if (file_ == nullptr) {
            error_ = fmt::format("opening {}: {}", path_.string(), SystemError());
            ::close(created.descriptor);
        }
    }
    // Reached with the file still open only when a run is abandoned before Close(), so the result
    // of fclose() is not looked at.
    ~TextOutput() {
        if (file_ != nullptr) {
            std::fclose(file_);
        }
    }
    TextOutput(const TextOutput&) = delete;
    TextOutput& operator=(const TextOutput&) = delete;

    bool IsOpen() const { return file_ != nullptr; }
    // Does nothing after the first failure, so error_ keeps the original cause and not a later
    // consequence of it.
    void Write(std::string_view text) {
        if (file_ != nullptr && error_.empty() &&
            std::fwrite(text.data(), 1, text.size(), file_) != text.size()) {
            error_ = fmt::format("writing {}: {}", path_.string(), SystemError());
        }
    }
    // Flushes the file to the disk and closes it; the first failure, else nothing.
    std::optional<std::string> Close() {
        // Covers a file that never opened as well as a second Close(); both give back the error
        // kept so far, if there is one.
        if (file_ == nullptr) {
            return error_.empty() ? std::nullopt : std::optional<std::string>(error_);
        }
        // Clears file_ first so that the destructor cannot close the same stream twice.
        FILE* file = std::exchange(file_, nullptr);
        const bool flushed = std::fflush(file) == 0 && ::fsync(::fileno(file)) == 0;
        // Saved before fclose(), which may overwrite errno; the message below uses this value when
        // the flush or fsync was what failed.
        const int flushError = errno;
        const bool closed = std::fclose(file) == 0;
        if (error_.empty() && (!flushed || !closed)) {
            error_ = fmt::format("writing {}: {}", path_.string(),
                                 std::strerror(flushed ? errno : flushError));
        }
        return error_.empty() ? std::nullopt : std::optional<std::string>(error_);
    }

private:
    std::filesystem::path path_;
    FILE* file_ = nullptr;
    std::string error_;
};

// Writes every log line to the run's log.txt with the frame it was written in (0 before
// the first frame); warnings and errors go to stderr as well.
class FrameLog {
public:
    // The file is opened before the sink is set, as the sink writes to it. The sink holds this
    // object's address, which is why the class cannot be copied and why the destructor puts the
    // previous sink back.
    explicit FrameLog(platform::RunFolder& folder) : file_(folder, kLogName) {
        previous_ = platform::Log::SetSink([this](platform::LogLevel level, std::string_view text) {
            const std::uint64_t frame = engine_ != nullptr ? engine_->FrameCount() : 0;
            file_.Write(
                fmt::format("frame {} [{}] {}\n", frame, platform::LogLevelName(level), text));
            if (level != platform::LogLevel::Info) {
                std::fprintf(stderr, "[%s] %.*s\n", platform::LogLevelName(level).data(),
                             static_cast<int>(text.size()), text.data());
            }
        });
    }
    ~FrameLog() { platform::Log::SetSink(std::move(previous_)); }
    FrameLog(const FrameLog&) = delete;
    FrameLog& operator=(const FrameLog&) = delete;

    bool IsOpen() const { return file_.IsOpen(); }
    void Follow(const platform::Engine& engine) { engine_ = &engine; }
    // Later lines go nowhere.
    std::optional<std::string> Close() { return file_.Close(); }

private:
    TextOutput file_;
    // Null until Follow() is called, which makes lines from loading and start-up carry frame 0.
    const platform::Engine* engine_ = nullptr;
    platform::LogSink previous_;
};

// The shots a previous run's log says it wrote, as file names.
std::vector<std::string> ShotsOfLog(std::string_view log) {
    constexpr std::string_view kShot = "] Shot \"";
    constexpr std::string_view kWritten = "\" written to ";
    std::vector<std::string> shots;
    // Searches for the line that ScriptRun::Shot() logs. For example, `] Shot "home" written to
    // out/home.png` gives "home.png".
    for (std::size_t at = log.find(kShot); at != std::string_view::npos;
         at = log.find(kShot, at + 1)) {
        const std::size_t start = at + kShot.size();
        const std::size_t end = log.find('"', start);
        if (end == std::string_view::npos) {
            break;
        }
        const std::string_view name = log.substr(start, end - start);
        // The names come from a file on disk and are handed to the folder's commit, so each must
        // pass the same rule as a name in a script; one with a '/' is dropped. The second test
        // starts at the closing quote because kWritten begins with it.
        if (IsShotName(name) && log.substr(end).starts_with(kWritten)) {
            shots.push_back(std::string(name) + ".png");
        }
    }
    return shots;
}

// Returns the status of a failed run, so a caller can print the reason and leave in one statement.
int Fail(const std::string& message) {
    std::fprintf(stderr, "%s: %s\n", kCommand, ShownLine(message).c_str());
    return 1;
}

// Where the app's picture sits in a shot of `size` without panes. The screens are laid out
// for portrait (9:16 or taller); a wider size shows the picture whole at the shot's height,
// centred between bars of the background, as the window does.
PanedPicture::Whole WholePicture(platform::ScreenSize size) {
    constexpr int kAspectWidth = 9;
    constexpr int kAspectHeight = 16;
    // Compares width/height with 9/16 by cross-multiplying, which keeps it in whole numbers.
    // 1080x1920 gives 17280 on both sides, so the picture fills the shot.
    if (size.width * kAspectHeight <= size.height * kAspectWidth) {
        return {size, {0, 0}};
    }
    // A 1920x1080 shot gets a picture 608 wide (1080 * 9 / 16 = 607.5, rounded) at x = 656, half
    // of the 1312 pixels left over.
    const int width = std::max(
        1, static_cast<int>(std::lround(size.height * double{kAspectWidth} / kAspectHeight)));
    return {{width, size.height}, {(size.width - width) / 2, 0}};
}

// Carries out the steps and holds what lasts between them: the finger's last position, the current
// picture layout and how much of the capture was heard. Time passes only in RunFrames(); the steps
// that never call it (shot, hit, midi) take none. It keeps references to the session's engine and
// audio, the options and the folder, so all of them must outlive it.
class ScriptRun {
public:
    // The session must have been started with offline audio, because Offline() is dereferenced
    // here.
    ScriptRun(AppSession& session, const ScriptRunOptions& options, platform::Image image,
              platform::RunFolder& folder, std::optional<platform::AudioTake> capture)
        : engine_(session.Engine()), audio_(*session.Offline()), options_(options),
          place_(PanedPicture::For(options.size, PaneScreen::Whole, WholePicture(options.size))),
          image_(std::move(image)), folder_(folder), events_(folder, kEventsName),
          flashes_(folder, kFlashesName), capture_(std::move(capture)) {
        // Before anything is loaded a frame shows the screens' background, as the window does.
        renderer_.clearColour = LoadTamboroColours(ShippedPalettePath()).lightYellow;
        // The microphone exists exactly when there is a capture, so code that has tested
        // microphone_ may read capture_ without a test of its own.
        if (capture_) {
            microphone_.emplace(capture_->sampleRate);
        }
    }

    // Runs the steps; the status of a failed shot, else nothing.
    std::optional<int> Run(const std::vector<ScriptStep>& steps) {
        for (const ScriptStep& step : steps) {
            // An app that quits, say on a back key, ends the script early but is no failure: the
            // run still completes and names its files.
            if (engine_.QuitRequested()) {
                platform::Log::Info(
                    fmt::format("The app quit; the script stops before line {}", step.line));
                break;
            }
            if (auto failed = RunStep(step)) {
                return failed;
            }
        }
        return std::nullopt;
    }

    int Shots() const { return shots_; }
    const std::vector<std::string>& ShotFiles() const { return shotFiles_; }

    // Writes the note starts of the frames run so far, and forgets them.
    void WriteEvents() {
        // Called after each frame, so the list of events stays short; without the clearing below,
        // the same notes would be written again on the next frame.
        for (const platform::NoteEvent& event : audio_.Events()) {
            events_.Write(fmt::format("{} {} {:.3f}\n", event.sample, event.key, event.velocity));
        }
        audio_.ClearEvents();
    }

    // Completes events.txt and flashes.txt; the first failure, else nothing.
    std::optional<std::string> CloseOutputs() {
        WriteEvents();
        // Both files are closed before either result is looked at, so a fault in events.txt does
        // not leave flashes.txt open.
        std::optional<std::string> events = events_.Close();
        std::optional<std::string> flashes = flashes_.Close();
        return events ? events : flashes;
    }

private:
    std::optional<int> RunStep(const ScriptStep& step) {
        switch (step.kind) {
        case ScriptStep::Kind::Wait:
            RunFrames(FramesFor(step.seconds));
            break;
        case ScriptStep::Kind::Tap:
            // The frame between press and release is needed: it lets the app see the finger down
            // before it is lifted.
            feeder_.Press(kFinger, PressPixel(step.from));
            RunFrames(1);
            feeder_.Release(kFinger, Pixel(step.from));
            RunFrames(1);
            break;
        case ScriptStep::Kind::Press:
            feeder_.Press(kFinger, PressPixel(step.from));
            RunFrames(1);
            break;
        case ScriptStep::Kind::Move:
            feeder_.Move(kFinger, Pixel(step.from));
            RunFrames(1);
            break;
        case ScriptStep::Kind::Release:
            // A release has no coordinates of its own, so the finger lifts where the last press or
            // move left it.
            feeder_.Release(kFinger, lastPosition_);
            RunFrames(1);
            break;
        case ScriptStep::Kind::Drag:
            Drag(step);
            break;
        case ScriptStep::Kind::Key:
            PressKey(step.name);
            RunFrames(1);
            break;
        case ScriptStep::Kind::Shot:
            return Shot(step.name);
        case ScriptStep::Kind::Hit:
            // Only queued, as no frame is run here: a hit that ends the script, or comes just
            // before a shot, needs a wait after it to have any effect.
            engine_.GetInput().QueuePadHit(
                {platform::PadSource::Keyboard, step.note, step.velocity});
            break;
        case ScriptStep::Kind::Midi:
            engine_.GetInput().QueuePadHit({platform::PadSource::Midi, step.note, step.velocity});
            break;
        }
        return std::nullopt;
    }

    // From fractions of the shot measured from its top-left corner to engine pixels
    // (origin at the picture's bottom-left, y up).
    // A touch keeps the pane it was pressed in (see PanedPicture::PaneAt).
    glm::vec2 Pixel(glm::vec2 fraction) {
        // Remembers the result for a later release step. Use PressPixel() for a new touch, as this
        // one converts with the pane of the last press.
        lastPosition_ = place_.ToEngine(InShot(fraction), pressedPane_);
        return lastPosition_;
    }
    glm::vec2 PressPixel(glm::vec2 fraction) {
        // The pane has to be chosen before Pixel() runs, which uses it for the conversion.
        pressedPane_ = place_.PaneAt(InShot(fraction));
        return Pixel(fraction);
    }
    glm::vec2 InShot(glm::vec2 fraction) const {
        // On a 1080x1920 shot the fraction (0.5, 0.25) is (540, 480), still measured from the
        // top-left corner; ToEngine() turns it into engine pixels.
        return {fraction.x * static_cast<float>(options_.size.width),
                fraction.y * static_cast<float>(options_.size.height)};
    }

    // A landscape shot shows the screen in front in its panes, or whole while a popup is
    // over it; the picture is drawn at the size that asks for.
    void FollowPanes() {
        // Runs at the start of each frame. The layout and the engine's screen size change
        // together, since touches and shots are converted through place_ while the engine draws at
        // the size given to SetScreen().
        const PaneScreen screen = ScreenForPanes();
        if (screen == paneScreen_) {
            return;
        }
        paneScreen_ = screen;
        place_ = PanedPicture::For(options_.size, screen, WholePicture(options_.size));
        engine_.SetScreen(place_.Picture());
    }

    // The shot: the picture, or the picture placed in a wider shot.
    const platform::Image& ShotImage() {
        // Without panes and with a picture as big as the shot, the rendered image is already the
        // result and no second one is needed.
        if (!place_.Paned() && place_.Picture().width == options_.size.width &&
            place_.Picture().height == options_.size.height) {
            return image_;
        }
        // Made once and reused by later shots, since the shot's size is fixed for the run.
        if (!shot_) {
            platform::Result<platform::Image> made =
                platform::Image::Create(options_.size.width, options_.size.height);
            if (!made.HasValue()) {
                return image_;
            }
            shot_ = std::move(made).Value();
        }
        place_.Compose(image_, *shot_, BackgroundWord());
        return *shot_;
    }

    std::uint32_t BackgroundWord() const {
        // Maps 0..1 to 0..255, clamping first so that a value out of range cannot spill into the
        // neighbouring channel; 0.5 becomes 128.
        const auto channel = [](float value) {
            return static_cast<std::uint32_t>(std::lround(std::clamp(value, 0.0f, 1.0f) * 255.0f));
        };
        const glm::vec4 colour = renderer_.clearColour; // opaque
        // Packed as alpha, red, green, blue from the highest byte down, with alpha full.
        return 0xFF000000U | channel(colour.r) << 16U | channel(colour.g) << 8U | channel(colour.b);
    }

    // Handles the names listed in kScriptKeys. A name added there needs a branch here too;
    // otherwise its step runs a frame with no key pressed.
    void PressKey(const std::string& name) {
        platform::Input& input = engine_.GetInput();
        if (name == "back") {
            input.QueueBackKey();
        } else if (name == "space") {
            input.QueueKey(platform::Key::Space);
        } else if (name == "enter") {
            input.QueueKey(platform::Key::Enter);
        }
    }

    void Drag(const ScriptStep& step) {
        feeder_.Press(kFinger, PressPixel(step.from));
        RunFrames(1);
        // At least one move, so that a drag of 0 seconds still reaches its end point. A drag of
        // 0.1 s has 6 moves and takes 8 frames in all, counting the press and the release.
        const std::uint64_t frames = std::max<std::uint64_t>(1, FramesFor(step.seconds));
        for (std::uint64_t i = 1; i <= frames; ++i) {
            // Starts at 1/frames, because the press already stood at the start, and ends at
            // exactly 1, which puts the last move on the end point.
            const float t = static_cast<float>(i) / static_cast<float>(frames);
            feeder_.Move(kFinger, Pixel(step.from + (step.to - step.from) * t));
            RunFrames(1);
        }
        feeder_.Release(kFinger, Pixel(step.to));
        RunFrames(1);
    }

    void RunFrames(std::uint64_t count) {
        // Also stops in the middle of a step once the app quits, so a long wait does not keep
        // ticking an app that is done.
        for (std::uint64_t i = 0; i < count && !engine_.QuitRequested(); ++i) {
            // The order within a frame matters: the layout first, then the input, so that the tick
            // sees both, and the audio only after the tick, so that what the tick started can
            // sound in the same frame.
            FollowPanes();
            feeder_.QueueFrame(engine_.GetInput());
            if (microphone_) {
                // Comes before the tick while HearCapture() comes after it, so a sound heard in
                // one frame reaches the app in the next at the earliest.
                microphone_->Queue(engine_.GetInput(), 0.0);
            }
            engine_.Tick(kFrameSeconds);
            NoteFlashes();
            audio_.AdvanceSeconds(kFrameSeconds);
            WriteEvents();
            HearCapture();
        }
    }

    // The capture up to where the app's audio has run, heard by the microphone.
    void HearCapture() {
        if (!microphone_) {
            return;
        }
        ++framesHeard_;
        // Rounds the running total and not each frame's share, so the error never adds up. At
        // 16000 Hz a frame is 266.67 samples: the totals are 267, 533 and 800, and the frames feed
        // 267, 266 and 267.
        const auto until = std::min<std::size_t>(
            capture_->samples.size(),
            static_cast<std::size_t>(std::llround(static_cast<double>(framesHeard_) *
                                                  capture_->sampleRate * kFrameSeconds)));
        // Once the capture has run out, until stays at its length and nothing more is fed; the run
        // itself goes on.
        if (until > captureHeard_) {
            microphone_->Feed(capture_->samples.data() + captureHeard_, until - captureHeard_);
            captureHeard_ = until;
        }
    }

    // The play-along screen flashes a slot on the first frame its sixteenth sounds.
    void NoteFlashes() {
        const TamboroSceneActivator* screen = TamboroSceneActivator::Instance();
        // -1 stands for no play-along screen.
        const int tick = screen != nullptr ? screen->CurrentTick() : -1;
        // Writes a line when the tick changes, not on each frame: ticks 4, 4, 5 give two lines.
        // Since lastTick_ also follows the drop to -1, a session that starts again on the same
        // tick is written again.
        if (tick != lastTick_ && tick >= 0) {
            flashes_.Write(fmt::format("{} {}\n", engine_.FrameCount(), tick));
        }
        lastTick_ = tick;
    }

    std::optional<int> Shot(const std::string& name) {
        const platform::ScreenSize picture = place_.Picture();
        // The picture's size follows the panes, so the image from an earlier shot may no longer
        // fit.
        if (image_.Width() != picture.width || image_.Height() != picture.height) {
            platform::Result<platform::Image> made =
                platform::Image::Create(picture.width, picture.height);
            if (!made.HasValue()) {
                return Fail(made.Error());
            }
            image_ = std::move(made).Value();
        }
        // Draws the app as the last frame left it, without a tick, which is why a shot takes no
        // time.
        renderer_.RenderFrame(engine_, image_);
        const std::string file = name + ".png";
        const std::filesystem::path path = options_.out / file;
        std::string error;
        // Encoded before the file is created, so a failure here leaves no file behind.
        const std::optional<std::string> encoded = ShotImage().EncodePng(0, error);
        if (!encoded) {
            return Fail(fmt::format("cannot write PNG [{}]: {}", path.string(), error));
        }
        const platform::RunFolder::NewFile created = folder_.Create(file);
        if (created.fault) {
            return Fail(
                fmt::format("cannot write PNG [{}]: {}", path.string(), created.fault->Describe()));
        }
        const bool written = WriteAll(created.descriptor, *encoded);
        // Taken before close(), which may change errno; it is used only when the write failed.
        const std::string reason = SystemError();
        // close() stands first in the condition so that the descriptor is closed after a failed
        // write too.
        if (::close(created.descriptor) != 0 || !written) {
            return Fail(fmt::format("cannot write PNG [{}]: {}", path.string(),
                                    written ? SystemError() : reason));
        }
        shotFiles_.push_back(file);
        ++shots_;
        // ShotsOfLog() reads this line back in the next run to find the shots to replace. Change
        // the wording only together with kShot and kWritten, or old shots stay in the folder.
        platform::Log::Info(fmt::format("Shot \"{}\" written to {}", name, path.string()));
        return std::nullopt;
    }

    platform::Engine& engine_;
    platform::OfflineAudio& audio_;
    const ScriptRunOptions& options_;
    PanedPicture place_;
    // Matches the layout that place_ is built with, so FollowPanes() leaves the engine's screen
    // alone until panes are first needed.
    PaneScreen paneScreen_ = PaneScreen::Whole;
    int pressedPane_ = PanedPicture::kNoPane;
    platform::Image image_;
    std::optional<platform::Image> shot_;
    platform::RunFolder& folder_;
    TextOutput events_;
    TextOutput flashes_;
    TouchFeeder feeder_;
    platform::FrameRenderer renderer_;
    glm::vec2 lastPosition_{0.0f};
    int shots_ = 0;
    std::vector<std::string> shotFiles_;
    int lastTick_ = -1;
    std::optional<platform::AudioTake> capture_;
    std::optional<MicrophoneOnsets> microphone_;
    // Frames run since the start of the capture; with the sample rate it gives the position the
    // microphone should have reached.
    std::uint64_t framesHeard_ = 0;
    // Index of the first capture sample not yet fed.
    std::size_t captureHeard_ = 0;
};

// Streams everything the app plays into the run's audio.wav.
class AudioOutputFile {
public:
    // A failure here does not stop the run: it stays in status_ and Close() reports it once the
    // steps are done.
    AudioOutputFile(platform::RunFolder& folder, platform::OfflineAudio& audio) : audio_(audio) {
        const std::string path = (folder.Path() / kAudioName).string();
        const platform::RunFolder::NewFile created = folder.Create(kAudioName);
        if (created.fault) {
            status_ = platform::Error{created.fault->Describe()};
            return;
        }
        auto opened = platform::WavStream::OnDescriptor(
            created.descriptor, path, 2, audio.SampleRate(), platform::WavFormat::Pcm16);
        if (!opened) {
            status_ = platform::Error{opened.Error()};
            return;
        }
        wav_ = std::move(opened.Value());
        // Written as it is rendered, never held: the run's memory stays flat in its length.
        audio_.KeepAudio(false);
        // Skips further blocks after the first failed write, which keeps that failure for Close().
        // The sink holds this object's address, so the destructor has to remove it.
        audio_.SetBlockSink([this](std::span<const float> block) {
            if (status_) {
                status_ = wav_->Write(block);
            }
        });
    }
    ~AudioOutputFile() { audio_.SetBlockSink({}); }
    AudioOutputFile(const AudioOutputFile&) = delete;
    AudioOutputFile& operator=(const AudioOutputFile&) = delete;

    // Completes the file; the first failure, else nothing.
    std::optional<std::string> Close() {
        // Detached first, so that no block can arrive once the file is completed.
        audio_.SetBlockSink({});
        // A stream that has failed is not committed, and wav_ is null only when the constructor
        // already left an error in status_.
        if (status_ && wav_ != nullptr) {
            status_ = wav_->Commit();
        }
        return status_ ? std::nullopt : std::optional<std::string>(status_.Error());
    }

private:
    platform::OfflineAudio& audio_;
    std::unique_ptr<platform::WavStream> wav_;
    platform::Result<void> status_ = platform::Success();
};

// Each judged stroke of the last play-along session, "stroke FRAME BAR SLOT VOICE GRADE
// OFFSET_MS" (FRAME: the frame it was judged in), then each hit that played none, "extra
// FRAME VOICE".
std::optional<std::string> WriteJudged(platform::RunFolder& folder) {
    // The file is made even when there was no play-along session, and is then empty. The judge is
    // read from the running app, so call this while the session still exists.
    TextOutput file(folder, "judged.txt");
    const GlobalLogicActivator* globalLogic = GlobalLogicActivator::Instance();
    const PlayAlongListener* listener = globalLogic != nullptr ? globalLogic->listener : nullptr;
    const StrokeJudge* judge = listener != nullptr ? listener->Judge() : nullptr;
    if (judge != nullptr) {
        // Indexed by the grade's value, so the words must stay in the order of that enum.
        static constexpr const char* kGrades[] = {"perfect", "good", "early", "late", "missed"};
        for (std::size_t i = 0; i < judge->Strokes().size(); ++i) {
            // Strokes, judgements, judged frames and slots share the index i.
            const Judgement& judgement = judge->Judgements()[i];
            if (!judgement.judged) {
                continue;
            }
            file.Write(fmt::format("stroke {} {} {} {} {} {:.3f}\n", listener->JudgedFrame(i),
                                   judge->Strokes()[i].bar, listener->StrokeSlot(i),
                                   judge->Strokes()[i].voice,
                                   kGrades[static_cast<int>(judgement.grade)], judgement.offsetMs));
        }
        for (std::size_t i = 0; i < judge->Hits().size(); ++i) {
            if (!judge->PlaysAStroke(i)) {
                file.Write(
                    fmt::format("extra {} {}\n", listener->HitFrame(i), judge->Hits()[i].voice));
            }
        }
    }
    return file.Close();
}

} // namespace

// Destruction order matters here: the audio file and the script run are declared after the session
// and go before it, as both refer to its audio. A return before the commit gives up the new files.
ScriptRunReport RunScript(const std::vector<ScriptStep>& steps, const ScriptRunOptions& options,
                          const SharedOptions& shared) {
    ScriptRunReport report;
    // Every output is written under a temporary name and named only once the run is over:
    // a run that fails leaves the previous run's files as they were.
    platform::RunFolder::Opened opened = platform::RunFolder::Open(options.out, kRunEndings);
    if (!opened.folder) {
        report.status = Fail(opened.fault->Describe());
        return report;
    }
    platform::RunFolder& folder = *opened.folder;
    // The same calculation ScriptRun starts from, so the first image, the session's screen and the
    // layout agree in size.
    const PanedPicture::Whole place = WholePicture(options.size);
    platform::Result<platform::Image> made =
        platform::Image::Create(place.picture.width, place.picture.height);
    if (!made.HasValue()) {
        report.status = Fail(made.Error());
        return report;
    }
    // Opened before the catalogue and the session, so that what they log while starting is kept
    // too.
    FrameLog log(folder);
    if (!log.IsOpen()) {
        report.status = Fail(log.Close().value_or("cannot write " + std::string(kLogName)));
        return report;
    }

    CatalogueLoadResult catalogue = LoadAppCatalogue(shared, kCommand);
    if (!catalogue.Ok()) {
        report.status = 1;
        return report;
    }
    AppSessionOptions sessionOptions;
    sessionOptions.screen = place.picture;
    sessionOptions.audio = AudioOutput::Offline;
    sessionOptions.preferences = PreferenceChoice::PrivateUnlessNamed;
    std::unique_ptr<AppSession> session =
        AppSession::Start(std::move(catalogue), shared, sessionOptions, kCommand);
    if (session == nullptr) {
        report.status = 1;
        return report;
    }
    log.Follow(session->Engine());
    AudioOutputFile audio(folder, *session->Offline());

    std::optional<platform::AudioTake> capture;
    if (!options.capture.empty()) {
        auto read = platform::ReadAudioTake(options.capture.string());
        if (!read) {
            report.status = Fail(read.Error());
            return report;
        }
        capture = std::move(read.Value());
    }
    ScriptRun run(*session, options, std::move(made).Value(), folder, std::move(capture));
    const std::optional<int> failed = run.Run(steps);
    // Filled in before the failure check, so the report of a failed run also tells how far it
    // came.
    report.frames = session->Engine().FrameCount();
    report.shots = run.Shots();
    if (failed) {
        report.status = *failed;
        return report;
    }
    // The braced list runs its calls from left to right and completes all three before the loop
    // looks at a result. The log closes last, so lines logged while the others close still reach
    // it, and the first fault in this order is the one reported.
    for (std::optional<std::string> fault : {audio.Close(), run.CloseOutputs(), log.Close()}) {
        if (fault) {
            report.status = Fail(*fault);
            return report;
        }
    }
    if (const std::optional<std::string> fault = WriteJudged(folder)) {
        report.status = Fail(*fault);
        return report;
    }
    // The previous run's shots go with it; its other files are replaced.
    const std::vector<std::string> previousShots =
        ShotsOfLog(folder.ReadOwnFile(kLogName, kMaxPreviousLogBytes).value_or(""));
    // The previous log has to be read before this call, which puts the new log.txt in its place.
    // With no earlier log the list is empty and no old shots are named.
    if (const std::optional<platform::FileFault> fault = folder.Commit(previousShots)) {
        report.status = Fail(fault->Describe());
    }
    return report;
}

} // namespace tamboro::desktop
