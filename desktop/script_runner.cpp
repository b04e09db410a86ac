#include "desktop/script_runner.h"

#include "app/listen/play_along_listener.h"
#include "app/screens/tamboro_scene_activator.h"
#include "app/shell/global_logic_activator.h"
#include "desktop/app_session.h"
#include "desktop/touch_feeder.h"
#include "platform/log.h"
#include "platform/render/frame_renderer.h"
#include "platform/render/image.h"

#include <cmath>
#include <cstdio>
#include <fmt/format.h>
#include <fstream>
#include <optional>
#include <system_error>

namespace tamboro::desktop {
namespace {

constexpr double kFrameSeconds = 1.0 / kScriptFramesPerSecond;
constexpr const char* kCommand = "tamboro script";
constexpr int kFinger = 0;

std::uint64_t FramesFor(double seconds) {
    return static_cast<std::uint64_t>(std::llround(seconds * kScriptFramesPerSecond));
}

// Writes every log line to out/log.txt with the frame it was written in (0 before the
// first frame); warnings and errors go to stderr as well.
class FrameLog {
public:
    explicit FrameLog(const std::filesystem::path& path) : file_(path) {
        previous_ = platform::Log::SetSink([this](platform::LogLevel level, std::string_view text) {
            const std::uint64_t frame = engine_ != nullptr ? engine_->FrameCount() : 0;
            file_ << fmt::format("frame {} [{}] {}\n", frame, platform::LogLevelName(level), text);
            if (level != platform::LogLevel::Info) {
                std::fprintf(stderr, "[%s] %.*s\n", platform::LogLevelName(level).data(),
                             static_cast<int>(text.size()), text.data());
            }
        });
    }
    ~FrameLog() { platform::Log::SetSink(std::move(previous_)); }
    FrameLog(const FrameLog&) = delete;
    FrameLog& operator=(const FrameLog&) = delete;

    bool IsOpen() const { return file_.is_open(); }
    void Follow(const platform::Engine& engine) { engine_ = &engine; }
    bool Close() {
        file_.close();
        return !file_.fail();
    }

private:
    std::ofstream file_;
    const platform::Engine* engine_ = nullptr;
    platform::LogSink previous_;
};

int Fail(const std::string& message) {
    std::fprintf(stderr, "%s: %s\n", kCommand, message.c_str());
    return 1;
}

class ScriptRun {
public:
    ScriptRun(AppSession& session, const ScriptRunOptions& options, platform::Image& image)
        : engine_(session.Engine()), audio_(*session.Offline()), options_(options), image_(image) {}

    // Runs the steps; the status of a failed shot, else nothing.
    std::optional<int> Run(const std::vector<ScriptStep>& steps) {
        for (const ScriptStep& step : steps) {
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
    struct Flash {
        std::uint64_t frame;
        int slot;
    };
    const std::vector<Flash>& Flashes() const { return flashes_; }

private:
    std::optional<int> RunStep(const ScriptStep& step) {
        switch (step.kind) {
        case ScriptStep::Kind::Wait:
            RunFrames(FramesFor(step.seconds));
            break;
        case ScriptStep::Kind::Tap:
            feeder_.Press(kFinger, Pixel(step.from));
            RunFrames(1);
            feeder_.Release(kFinger, Pixel(step.from));
            RunFrames(1);
            break;
        case ScriptStep::Kind::Press:
            feeder_.Press(kFinger, Pixel(step.from));
            RunFrames(1);
            break;
        case ScriptStep::Kind::Move:
            feeder_.Move(kFinger, Pixel(step.from));
            RunFrames(1);
            break;
        case ScriptStep::Kind::Release:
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
            engine_.GetInput().QueuePadHit(
                {platform::PadSource::Keyboard, step.note, step.velocity});
            break;
        case ScriptStep::Kind::Midi:
            engine_.GetInput().QueuePadHit({platform::PadSource::Midi, step.note, step.velocity});
            break;
        }
        return std::nullopt;
    }

    // From fractions of the screen measured from its top-left corner to engine pixels
    // (origin bottom-left, y up).
    glm::vec2 Pixel(glm::vec2 fraction) {
        lastPosition_ = {fraction.x * static_cast<float>(options_.size.width),
                         (1.0f - fraction.y) * static_cast<float>(options_.size.height)};
        return lastPosition_;
    }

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
        feeder_.Press(kFinger, Pixel(step.from));
        RunFrames(1);
        const std::uint64_t frames = std::max<std::uint64_t>(1, FramesFor(step.seconds));
        for (std::uint64_t i = 1; i <= frames; ++i) {
            const float t = static_cast<float>(i) / static_cast<float>(frames);
            feeder_.Move(kFinger, Pixel(step.from + (step.to - step.from) * t));
            RunFrames(1);
        }
        feeder_.Release(kFinger, Pixel(step.to));
        RunFrames(1);
    }

    void RunFrames(std::uint64_t count) {
        for (std::uint64_t i = 0; i < count && !engine_.QuitRequested(); ++i) {
            feeder_.QueueFrame(engine_.GetInput());
            engine_.Tick(kFrameSeconds);
            NoteFlashes();
            audio_.AdvanceSeconds(kFrameSeconds);
        }
    }

    // The play-along screen flashes a slot on the first frame its sixteenth sounds.
    void NoteFlashes() {
        const TamboroSceneActivator* screen = TamboroSceneActivator::Instance();
        const int tick = screen != nullptr ? screen->CurrentTick() : -1;
        if (tick != lastTick_ && tick >= 0) {
            flashes_.push_back({engine_.FrameCount(), tick});
        }
        lastTick_ = tick;
    }

    std::optional<int> Shot(const std::string& name) {
        renderer_.RenderFrame(engine_, image_);
        const std::filesystem::path path = options_.out / (name + ".png");
        if (const platform::ImageIoStatus written = image_.WritePng(path.string()); !written.Ok()) {
            return Fail(written.error);
        }
        ++shots_;
        platform::Log::Info(fmt::format("Shot \"{}\" written to {}", name, path.string()));
        return std::nullopt;
    }

    platform::Engine& engine_;
    platform::OfflineAudio& audio_;
    const ScriptRunOptions& options_;
    platform::Image& image_;
    TouchFeeder feeder_;
    platform::FrameRenderer renderer_;
    glm::vec2 lastPosition_{0.0f};
    int shots_ = 0;
    int lastTick_ = -1;
    std::vector<Flash> flashes_;
};

std::optional<int> WriteEvents(const std::filesystem::path& path,
                               const std::vector<platform::NoteEvent>& events) {
    std::ofstream file(path);
    for (const platform::NoteEvent& event : events) {
        file << fmt::format("{} {} {:.3f}\n", event.sample, event.key, event.velocity);
    }
    file.close();
    if (file.fail()) {
        return Fail("cannot write " + path.string());
    }
    return std::nullopt;
}

std::optional<int> WriteFlashes(const std::filesystem::path& path,
                                const std::vector<ScriptRun::Flash>& flashes) {
    std::ofstream file(path);
    for (const ScriptRun::Flash& flash : flashes) {
        file << fmt::format("{} {}\n", flash.frame, flash.slot);
    }
    file.close();
    if (file.fail()) {
        return Fail("cannot write " + path.string());
    }
    return std::nullopt;
}

// Each judged stroke of the last play-along session, "stroke FRAME BAR SLOT VOICE GRADE
// OFFSET_MS" (FRAME: the frame it was judged in), then each hit that played none, "extra
// FRAME VOICE".
std::optional<int> WriteJudged(const std::filesystem::path& path) {
    std::ofstream file(path);
    const GlobalLogicActivator* globalLogic = GlobalLogicActivator::Instance();
    const PlayAlongListener* listener = globalLogic != nullptr ? globalLogic->listener : nullptr;
    const StrokeJudge* judge = listener != nullptr ? listener->Judge() : nullptr;
    if (judge != nullptr) {
        static constexpr const char* kGrades[] = {"perfect", "good", "early", "late", "missed"};
        for (std::size_t i = 0; i < judge->Strokes().size(); ++i) {
            const Judgement& judgement = judge->Judgements()[i];
            if (!judgement.judged) {
                continue;
            }
            file << fmt::format("stroke {} {} {} {} {} {:.3f}\n", listener->JudgedFrame(i),
                                judge->Strokes()[i].bar, listener->StrokeSlot(i),
                                judge->Strokes()[i].voice,
                                kGrades[static_cast<int>(judgement.grade)], judgement.offsetMs);
        }
        for (std::size_t i = 0; i < judge->Hits().size(); ++i) {
            if (!judge->PlaysAStroke(i)) {
                file << fmt::format("extra {} {}\n", listener->HitFrame(i), judge->Hits()[i].voice);
            }
        }
    }
    file.close();
    if (file.fail()) {
        return Fail("cannot write " + path.string());
    }
    return std::nullopt;
}

} // namespace

ScriptRunReport RunScript(const std::vector<ScriptStep>& steps, const ScriptRunOptions& options,
                          const SharedOptions& shared) {
    ScriptRunReport report;
    std::error_code error;
    std::filesystem::create_directories(options.out, error);
    if (error) {
        report.status = Fail(
            fmt::format("cannot make the folder {} ({})", options.out.string(), error.message()));
        return report;
    }
    platform::ImageResult made = platform::Image::Create(options.size.width, options.size.height);
    if (!made.image) {
        report.status = Fail(made.error);
        return report;
    }
    FrameLog log(options.out / "log.txt");
    if (!log.IsOpen()) {
        report.status = Fail("cannot write " + (options.out / "log.txt").string());
        return report;
    }

    CatalogueLoadResult catalogue = LoadAppCatalogue(shared, kCommand);
    if (!catalogue.Ok()) {
        report.status = 1;
        return report;
    }
    AppSessionOptions sessionOptions;
    sessionOptions.screen = options.size;
    sessionOptions.audio = AudioOutput::Offline;
    sessionOptions.preferences = PreferenceChoice::PrivateUnlessNamed;
    std::unique_ptr<AppSession> session =
        AppSession::Start(std::move(catalogue), shared, sessionOptions, kCommand);
    if (session == nullptr) {
        report.status = 1;
        return report;
    }
    log.Follow(session->Engine());

    ScriptRun run(*session, options, *made.image);
    const std::optional<int> failed = run.Run(steps);
    report.frames = session->Engine().FrameCount();
    report.shots = run.Shots();
    if (failed) {
        report.status = *failed;
        return report;
    }

    platform::OfflineAudio& audio = *session->Offline();
    if (const platform::AudioStatus written =
            audio.WriteWav((options.out / "audio.wav").string(), platform::WavFormat::Pcm16);
        !written) {
        report.status = Fail(written.Error());
        return report;
    }
    if (const auto failedEvents = WriteEvents(options.out / "events.txt", audio.Events())) {
        report.status = *failedEvents;
        return report;
    }
    if (const auto failedFlashes = WriteFlashes(options.out / "flashes.txt", run.Flashes())) {
        report.status = *failedFlashes;
        return report;
    }
    if (const auto failedJudged = WriteJudged(options.out / "judged.txt")) {
        report.status = *failedJudged;
        return report;
    }
    if (!log.Close()) {
        report.status = Fail("cannot write " + (options.out / "log.txt").string());
    }
    return report;
}

} // namespace tamboro::desktop
