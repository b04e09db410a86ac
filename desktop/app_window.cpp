#include "desktop/app_window.h"

#include "app/profile/settings_manager.h"
#include "app/screens/pane_screen.h"
#include "app/ui/tamboro_colours.h"
#include "desktop/app_session.h"
#include "desktop/app_window_frame_stats.h"
#include "desktop/app_window_presenter.h"
#include "desktop/drum_keys.h"
#include "desktop/microphone_capture.h"
#include "desktop/paned_picture.h"
#include "desktop/system_midi_ports.h"
#include "desktop/touch_feeder.h"
#include "platform/log.h"
#include "platform/midi_input.h"
#include "platform/render/frame_renderer.h"
#include "platform/render/image.h"
#include "platform/sequencer/audio_engine.h"

#include <SDL.h>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tamboro::desktop {
namespace {

constexpr const char* kCommand = "tamboro";
constexpr const char* kTitle = "Tamboro";
constexpr double kDisplayShare = 0.9; // of the display's height
constexpr int kAspectWidth = 9;
constexpr int kAspectHeight = 16;
// The smallest picture on which every screen's words still read whole (at 169 px wide
// button labels break); the window is never made smaller than it.
constexpr int kMinimumHeight = 480;
// A stall (a window drag, a debugger) is not played as one long frame.
constexpr double kLongestFrame = 0.1;
constexpr double kFallbackRefresh = 60.0;
// Displays that report more are still drawn at most this often.
constexpr double kFastestRefresh = 240.0;
constexpr int kMouseFinger = 0;
// A picture unchanged for this many frames, with no sound and no input, is at rest: the
// loop then ticks the app only every kRestTick seconds (or at once for an event), which
// is how soon something that starts by itself (a timer of the app's) is seen.
constexpr int kFramesToRest = 30;
constexpr double kRestTick = 0.25;

void NoWindow(const std::string& what) {
    std::fprintf(stderr,
                 "%s: %s; to run the app without a display use 'tamboro script FILE --out DIR'\n",
                 kCommand, what.c_str());
}

std::string WithSdlError(std::string_view what) {
    return std::string(what) + " (SDL: " + SDL_GetError() + ")";
}

// No X11 or Wayland display is named and no SDL driver is asked for: say so at once rather
// than let SDL probe (and print about) every back end it knows.
bool NoDisplayNamed() {
    return SDL_getenv("DISPLAY") == nullptr && SDL_getenv("WAYLAND_DISPLAY") == nullptr &&
           SDL_getenv("SDL_VIDEODRIVER") == nullptr;
}

// Without a display SDL falls back to drivers that show nothing; those count as no
// display unless SDL_VIDEODRIVER asks for one by name.
bool DrawsNowhere() {
    const std::string_view driver = SDL_GetCurrentVideoDriver();
    return (driver == "offscreen" || driver == "dummy") && SDL_getenv("SDL_VIDEODRIVER") == nullptr;
}

// The video subsystem for as long as the window lives.
class SdlVideo {
public:
    SdlVideo() : ok_(SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) {}
    ~SdlVideo() {
        if (ok_) {
            SDL_QuitSubSystem(SDL_INIT_VIDEO);
        }
        // With every subsystem closed (the audio goes with the app, before this), let SDL
        // release what it keeps for the whole process, such as its D-Bus connection.
        if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0) {
            SDL_Quit();
        }
    }
    SdlVideo(const SdlVideo&) = delete;
    SdlVideo& operator=(const SdlVideo&) = delete;
    bool Ok() const { return ok_; }

private:
    bool ok_;
};

struct WindowDeleter {
    void operator()(SDL_Window* window) const { SDL_DestroyWindow(window); }
};

// The event that WakeAppWindow posts; registered once.
Uint32 WakeEventType() {
    static const Uint32 type = SDL_RegisterEvents(1);
    return type;
}

/// The 9:16 picture inside the window's drawable pixels, centred, with bars on the sides
/// or at the top and bottom.
struct Viewport {
    int x = 0;
    int y = 0;
    int width = 1;
    int height = 1;
};

Viewport Letterbox(int drawableWidth, int drawableHeight) {
    Viewport view;
    if (drawableWidth * kAspectHeight > drawableHeight * kAspectWidth) {
        view.height = drawableHeight;
        view.width =
            static_cast<int>(std::lround(drawableHeight * double{kAspectWidth} / kAspectHeight));
    } else {
        view.width = drawableWidth;
        view.height =
            static_cast<int>(std::lround(drawableWidth * double{kAspectHeight} / kAspectWidth));
    }
    view.width = std::clamp(view.width, 1, platform::Image::kMaxSide);
    view.height = std::clamp(view.height, 1, platform::Image::kMaxSide);
    view.x = (drawableWidth - view.width) / 2;
    view.y = (drawableHeight - view.height) / 2;
    return view;
}

// The screens' background colour from the palette: the bars around the picture, and every
// frame before the first screen has loaded.
glm::vec4 Background() {
    return LoadTamboroColours(ShippedPalettePath()).lightYellow;
}

SDL_Color BackgroundColour() {
    const glm::vec4 colour = Background();
    const auto channel = [](float value) {
        return static_cast<Uint8>(std::lround(std::clamp(value, 0.0f, 1.0f) * 255.0f));
    };
    return {channel(colour.r), channel(colour.g), channel(colour.b), SDL_ALPHA_OPAQUE};
}

// The background as a word of the window's picture.
std::uint32_t BackgroundWord() {
    const SDL_Color colour = BackgroundColour();
    return 0xFF000000U | std::uint32_t{colour.r} << 16U | std::uint32_t{colour.g} << 8U |
           std::uint32_t{colour.b};
}

enum class TouchStep { Press, Move, Release };

class AppWindow {
public:
    AppWindow(SDL_Window* window, std::unique_ptr<WindowPresenter> presenter)
        : window_(window), presenter_(std::move(presenter)) {
        frames_.clearColour = Background();
    }

    /// The window at 90 % of the display's height, or nothing (reported) without a display.
    static std::unique_ptr<AppWindow> Open() {
        SDL_Rect display{0, 0, 0, 0};
        if (SDL_GetDisplayBounds(0, &display) != 0 || display.h <= 0) {
            NoWindow(WithSdlError("cannot find a display"));
            return nullptr;
        }
        const int height =
            std::max(kMinimumHeight, static_cast<int>(std::lround(display.h * kDisplayShare)));
        const int width =
            static_cast<int>(std::lround(height * double{kAspectWidth} / kAspectHeight));
        SDL_Window* window =
            SDL_CreateWindow(kTitle, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                             SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
        if (window == nullptr) {
            NoWindow(WithSdlError("cannot open a window"));
            return nullptr;
        }
        SDL_SetWindowMinimumSize(window, kMinimumHeight * kAspectWidth / kAspectHeight,
                                 kMinimumHeight);
        std::unique_ptr<WindowPresenter> presenter =
            WindowPresenter::Open(window, BackgroundColour());
        if (presenter == nullptr) {
            SDL_DestroyWindow(window);
            NoWindow(WithSdlError("cannot draw into the window"));
            return nullptr;
        }
        // The background at once, so the window is never black while the app loads.
        presenter->PresentBackground();
        platform::Log::Info("Window renderer: " + presenter->Description());
        return std::make_unique<AppWindow>(window, std::move(presenter));
    }
    ~AppWindow() {
        presenter_.reset(); // before the window it draws into
        window_.reset();
    }
    AppWindow(const AppWindow&) = delete;
    AppWindow& operator=(const AppWindow&) = delete;

    /// The picture's size in pixels for the window as it is now.
    Viewport CurrentViewport() const {
        int width = 0;
        int height = 0;
        presenter_->DrawableSize(width, height);
        return Letterbox(std::max(width, 1), std::max(height, 1));
    }

    void RecordFramesTo(std::unique_ptr<FrameStatsFile> file) { frameStats_ = std::move(file); }

    int Run(AppSession& session);

private:
    /// Handles one event; true when it is one the app reacts to (not only the window's).
    bool HandleEvent(const SDL_Event& event, platform::Engine& engine);
    void HandleWindowEvent(const SDL_WindowEvent& event, platform::Engine& engine);
    /// From a window position to engine pixels for `finger`'s `step`: a touch keeps the
    /// pane it was pressed in until its release (see PanedPicture::PaneAt).
    glm::vec2 FromWindowPoint(int finger, TouchStep step, int x, int y);
    glm::vec2 FromWindowFraction(int finger, TouchStep step, float x, float y);
    int FingerFor(SDL_FingerID id, bool press);
    void Resize(platform::Engine& engine);
    /// The place of the picture for the window as it is now and the screen in front.
    PanedPicture CurrentPlace() const;
    /// Relays the window out when the screen in front changes how a landscape window
    /// shows it (in panes, or whole under a popup). True when the picture was re-sized, so
    /// the frame drawn last is gone.
    bool FollowPanes(platform::Engine& engine);
    /// What the window shows: the picture, or the window's image with its panes.
    const platform::Image& Frame();
    /// Waits for events until `until` (steady seconds) or the first event; handles every
    /// event waiting. True when one of them was input.
    bool WaitForEvents(double until, platform::Engine& engine);
    void ShowChanges();
    bool Paused(const platform::Engine& engine) const {
        return !focused_ && !engine.RunInBackground();
    }
    double RefreshSeconds() const;
    /// The drum keys pressed since the last frame, each as long before it as it was pressed.
    void QueueDrumKeys(platform::Input& input);

    std::unique_ptr<SDL_Window, WindowDeleter> window_;
    std::unique_ptr<WindowPresenter> presenter_;
    std::optional<platform::Image> image_; // the frame being drawn
    std::optional<platform::Image> shown_; // the frame on screen
    bool showWhole_ = true;                // the window needs the whole picture again
    Viewport viewport_;
    PanedPicture place_;
    layout::landscape::PaneScreen paneScreen_ = layout::landscape::PaneScreen::Whole;
    std::optional<platform::Image> paned_; // the window's image while it shows panes
    bool composeWhole_ = true;             // the panes need placing anew in paned_
    platform::FrameRenderer frames_;
    TouchFeeder touches_;
    std::map<SDL_FingerID, int> fingers_;
    std::map<int, int> fingerPanes_; // the pane each pressed finger holds
    DrumKeys drumKeys_;              // pressed since the last frame
    std::unique_ptr<FrameStatsFile> frameStats_;
    bool focused_ = true;
    bool closed_ = false;
};

glm::vec2 AppWindow::FromWindowPoint(int finger, TouchStep step, int x, int y) {
    // Mouse positions are in window points; the picture is in drawable pixels (HiDPI).
    int pointsWide = 1;
    int pointsHigh = 1;
    SDL_GetWindowSize(window_.get(), &pointsWide, &pointsHigh);
    return FromWindowFraction(finger, step,
                              static_cast<float>(x) / static_cast<float>(std::max(pointsWide, 1)),
                              static_cast<float>(y) / static_cast<float>(std::max(pointsHigh, 1)));
}

// From a position across the window (0..1 from its top-left) to engine pixels (origin at
// the picture's bottom-left, y up).
glm::vec2 AppWindow::FromWindowFraction(int finger, TouchStep step, float x, float y) {
    int pixelsWide = 1;
    int pixelsHigh = 1;
    presenter_->DrawableSize(pixelsWide, pixelsHigh);
    const glm::vec2 pixel{x * static_cast<float>(pixelsWide), y * static_cast<float>(pixelsHigh)};
    if (step == TouchStep::Press) {
        fingerPanes_[finger] = place_.PaneAt(pixel);
    }
    const auto held = fingerPanes_.find(finger);
    const int pane = held != fingerPanes_.end() ? held->second : place_.PaneAt(pixel);
    if (step == TouchStep::Release && held != fingerPanes_.end()) {
        fingerPanes_.erase(held);
    }
    return place_.ToEngine(pixel, pane);
}

int AppWindow::FingerFor(SDL_FingerID id, bool press) {
    if (const auto found = fingers_.find(id); found != fingers_.end()) {
        return found->second;
    }
    if (!press) {
        return -1;
    }
    int finger = kMouseFinger + 1;
    while (std::any_of(fingers_.begin(), fingers_.end(),
                       [finger](const auto& entry) { return entry.second == finger; })) {
        ++finger;
    }
    fingers_.emplace(id, finger);
    return finger;
}

PanedPicture AppWindow::CurrentPlace() const {
    int width = 0;
    int height = 0;
    presenter_->DrawableSize(width, height);
    const Viewport whole = Letterbox(std::max(width, 1), std::max(height, 1));
    return PanedPicture::For({std::max(width, 1), std::max(height, 1)}, paneScreen_,
                             {{whole.width, whole.height}, {whole.x, whole.y}});
}

bool AppWindow::FollowPanes(platform::Engine& engine) {
    const layout::landscape::PaneScreen screen = ScreenForPanes();
    if (screen == paneScreen_) {
        return false;
    }
    paneScreen_ = screen;
    const PanedPicture place = CurrentPlace();
    if (place.Paned() != place_.Paned() || place.Picture().width != place_.Picture().width ||
        place.Picture().height != place_.Picture().height) {
        Resize(engine);
        if (shown_) {
            presenter_->Present(*shown_, {}, true);
            showWhole_ = false;
        }
        return true;
    }
    // Two screens' panes can come out at one picture size (in a window that the panes fill
    // across) and still show other bands.
    place_ = place;
    composeWhole_ = true;
    return false;
}

const platform::Image& AppWindow::Frame() {
    if (!place_.Paned() || !paned_) {
        return *image_;
    }
    // After a resize every pane is placed anew; after a frame only what it redrew.
    const platform::PixelBox redrawn = frames_.LastStats().redrawn;
    if (composeWhole_ || redrawn.Empty()) {
        place_.Compose(*image_, *paned_, BackgroundWord());
        composeWhole_ = false;
    } else {
        place_.ComposeChange(*image_, *paned_, {redrawn.x0, redrawn.y0}, {redrawn.x1, redrawn.y1});
    }
    return *paned_;
}

void AppWindow::Resize(platform::Engine& engine) {
    place_ = CurrentPlace();
    showWhole_ = true;
    composeWhole_ = true;
    paned_.reset();
    if (place_.Paned()) {
        const platform::ScreenSize window = place_.Window();
        platform::Result<platform::Image> made =
            platform::Image::Create(std::min(window.width, platform::Image::kMaxSide),
                                    std::min(window.height, platform::Image::kMaxSide));
        if (made.HasValue()) {
            paned_ = std::move(made).Value();
        } else {
            platform::Log::Error("Window picture of " + std::to_string(window.width) + " x " +
                                 std::to_string(window.height) + ": " + made.Error());
        }
    }
    const platform::ScreenSize picture = place_.Picture();
    viewport_ = paned_ ? Viewport{0, 0, paned_->Width(), paned_->Height()}
                       : Viewport{place_.WholeOffset().x, place_.WholeOffset().y, picture.width,
                                  picture.height};
    presenter_->Place({viewport_.x, viewport_.y, viewport_.width, viewport_.height});
    if (image_ && image_->Width() == picture.width && image_->Height() == picture.height) {
        shown_ = Frame(); // the last picture, placed anew
        return;
    }
    platform::Result<platform::Image> made = platform::Image::Create(picture.width, picture.height);
    if (!made.HasValue()) {
        platform::Log::Error("Window picture of " + std::to_string(picture.width) + " x " +
                             std::to_string(picture.height) + ": " + made.Error());
        return;
    }
    image_ = std::move(made).Value();
    shown_.reset();
    engine.SetScreen(picture);
}

// Escape (and a phone's back key) is the back key; the drum keys' strokes go to `drumKeys`
// with the time of their event.
void PressKey(const SDL_KeyboardEvent& event, platform::Input& input, DrumKeys& drumKeys) {
    if (drumKeys.Press(event)) {
        return;
    }
    const SDL_Keycode key = event.keysym.sym;
    switch (key) {
    case SDLK_ESCAPE:
    case SDLK_AC_BACK:
        input.QueueBackKey();
        break;
    case SDLK_SPACE:
        input.QueueKey(platform::Key::Space);
        break;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
        input.QueueKey(platform::Key::Enter);
        break;
    default:
        break;
    }
}

// Sends the part of the picture that differs from what the window shows (or all of it
// after an expose or a resize).
void AppWindow::ShowChanges() {
    if (!image_) {
        return;
    }
    const platform::Image& frame = Frame();
    const bool comparable =
        shown_ && shown_->Width() == frame.Width() && shown_->Height() == frame.Height();
    const PictureRect changed =
        comparable ? ChangedRect(frame, *shown_) : PictureRect{0, 0, frame.Width(), frame.Height()};
    if (changed.Empty() && !showWhole_) {
        return;
    }
    presenter_->Present(frame, changed, showWhole_);
    showWhole_ = false;
    if (!comparable) {
        shown_ = frame;
        return;
    }
    const auto rowWords = static_cast<std::size_t>(frame.Width());
    for (int y = changed.y; y < changed.y + changed.height; ++y) {
        const std::size_t offset = static_cast<std::size_t>(y) * rowWords + changed.x;
        std::memcpy(shown_->Data() + offset, frame.Data() + offset,
                    static_cast<std::size_t>(changed.width) * sizeof(std::uint32_t));
    }
}

void AppWindow::HandleWindowEvent(const SDL_WindowEvent& event, platform::Engine& engine) {
    switch (event.event) {
    case SDL_WINDOWEVENT_FOCUS_GAINED:
        focused_ = true;
        break;
    case SDL_WINDOWEVENT_FOCUS_LOST:
        focused_ = false;
        touches_.CancelAll(); // the release may never reach us now
        fingers_.clear();
        fingerPanes_.clear();
        break;
    case SDL_WINDOWEVENT_SIZE_CHANGED:
        Resize(engine);
        if (shown_) {
            presenter_->Present(*shown_, {}, true);
            showWhole_ = false;
        } else {
            presenter_->PresentBackground();
        }
        break;
    case SDL_WINDOWEVENT_EXPOSED:
        if (shown_) {
            presenter_->Present(*shown_, {}, true);
        } else {
            presenter_->PresentBackground();
        }
        break;
    case SDL_WINDOWEVENT_CLOSE:
        closed_ = true;
        break;
    default:
        break;
    }
}

bool AppWindow::HandleEvent(const SDL_Event& event, platform::Engine& engine) {
    switch (event.type) {
    case SDL_QUIT:
        closed_ = true;
        break;
    case SDL_WINDOWEVENT:
        HandleWindowEvent(event.window, engine);
        return event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
               event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED;
    case SDL_MOUSEBUTTONDOWN:
        if (event.button.which != SDL_TOUCH_MOUSEID && event.button.button == SDL_BUTTON_LEFT) {
            SDL_CaptureMouse(SDL_TRUE); // so the release outside the window still arrives
            touches_.Press(kMouseFinger, FromWindowPoint(kMouseFinger, TouchStep::Press,
                                                         event.button.x, event.button.y));
        }
        break;
    case SDL_MOUSEMOTION:
        if (event.motion.which != SDL_TOUCH_MOUSEID) {
            touches_.Move(kMouseFinger, FromWindowPoint(kMouseFinger, TouchStep::Move,
                                                        event.motion.x, event.motion.y));
        }
        break;
    case SDL_MOUSEBUTTONUP:
        if (event.button.which != SDL_TOUCH_MOUSEID && event.button.button == SDL_BUTTON_LEFT) {
            SDL_CaptureMouse(SDL_FALSE);
            touches_.Release(kMouseFinger, FromWindowPoint(kMouseFinger, TouchStep::Release,
                                                           event.button.x, event.button.y));
        }
        break;
    case SDL_FINGERDOWN: {
        const int finger = FingerFor(event.tfinger.fingerId, true);
        touches_.Press(
            finger, FromWindowFraction(finger, TouchStep::Press, event.tfinger.x, event.tfinger.y));
        break;
    }
    case SDL_FINGERMOTION: {
        const int finger = FingerFor(event.tfinger.fingerId, false);
        touches_.Move(
            finger, FromWindowFraction(finger, TouchStep::Move, event.tfinger.x, event.tfinger.y));
        break;
    }
    case SDL_FINGERUP: {
        const int finger = FingerFor(event.tfinger.fingerId, false);
        touches_.Release(finger, FromWindowFraction(finger, TouchStep::Release, event.tfinger.x,
                                                    event.tfinger.y));
        fingers_.erase(event.tfinger.fingerId);
        break;
    }
    case SDL_KEYDOWN:
        if (event.key.repeat == 0) {
            PressKey(event.key, engine.GetInput(), drumKeys_);
        }
        break;
    default:
        break;
    }
    return true;
}

bool AppWindow::WaitForEvents(double until, platform::Engine& engine) {
    const double counterRate = static_cast<double>(SDL_GetPerformanceFrequency());
    const double now = static_cast<double>(SDL_GetPerformanceCounter()) / counterRate;
    SDL_Event event;
    bool input = false;
    const double wait = until - now;
    // SDL waits on the display's connection (and wakes for posted events); the timeout
    // is whole milliseconds, rounded up so the loop does not spin just short of `until`.
    const int timeout = wait > 0.0 ? static_cast<int>(std::ceil(wait * 1000.0)) : 0;
    if (SDL_WaitEventTimeout(&event, timeout) != 0) {
        input = HandleEvent(event, engine);
        while (!closed_ && SDL_PollEvent(&event) != 0) {
            input = HandleEvent(event, engine) || input;
        }
    }
    return input;
}

void AppWindow::QueueDrumKeys(platform::Input& input) {
    drumKeys_.Queue(input, SDL_GetTicks());
}

double AppWindow::RefreshSeconds() const {
    SDL_DisplayMode mode{};
    const int display = SDL_GetWindowDisplayIndex(window_.get());
    if (display >= 0 && SDL_GetCurrentDisplayMode(display, &mode) == 0 && mode.refresh_rate > 0) {
        return 1.0 / std::min(kFastestRefresh, static_cast<double>(mode.refresh_rate));
    }
    return 1.0 / kFallbackRefresh;
}

// The MIDI kit the practice record names, opened when the record names one (at start, once
// the settings are loaded, or when the record changes); a port that cannot be opened is
// tried again only when the record names another.
class MidiKit {
public:
    void Follow(platform::Input& input) {
        const SettingsManager* hub = SettingsManager::Instance();
        const std::string wanted = hub != nullptr ? hub->Practice().midiInputPort : "";
        if (wanted != tried_) {
            tried_ = wanted;
            port_.reset();
            if (!wanted.empty()) {
                Open(wanted);
            }
        }
        if (port_) {
            port_->Drain(input);
        }
    }

private:
    void Open(const std::string& wanted) {
        auto opened = OpenMidiKit(wanted);
        if (!opened) {
            platform::Log::Warning(opened.Error() + "; listening to no MIDI kit");
            return;
        }
        port_ = std::move(opened.Value());
        platform::Log::Info("Listening to the MIDI kit on \"" + port_->PortName() + "\"");
    }

    std::string tried_;
    std::unique_ptr<platform::MidiInput> port_;
};

// The microphone, recording while the practice record has it on. Its audio thread records
// whether frames run or not (the loop drains it at least every kRestTick); each stroke keeps
// the time it sounded, however late the frame that finds it.
class MicrophoneKit {
public:
    void Follow(platform::Input& input) {
        const SettingsManager* hub = SettingsManager::Instance();
        const bool wanted = hub != nullptr && hub->Practice().microphoneOn;
        if (wanted != tried_) {
            tried_ = wanted;
            capture_.reset();
            onsets_.reset();
            input.SetMicrophoneLevelDb(std::nullopt);
            if (wanted) {
                Open();
            }
        }
        if (capture_) {
            capture_->Drain(*onsets_, input);
        }
    }

private:
    void Open() {
        std::string error;
        capture_ = MicrophoneCapture::Open(error);
        if (!capture_) {
            platform::Log::Warning(error + "; listening to no microphone");
            return;
        }
        onsets_ = std::make_unique<MicrophoneOnsets>(capture_->SampleRate());
        platform::Log::Info("Listening to the microphone");
    }

    bool tried_ = false;
    std::unique_ptr<MicrophoneCapture> capture_;
    std::unique_ptr<MicrophoneOnsets> onsets_;
};

// The loop draws a frame only when the picture changed, at most once per display refresh,
// and sleeps in between: until the next refresh while anything moves or sounds, and while
// the picture is at rest, until an event arrives or the app's next slow tick.
int AppWindow::Run(AppSession& session) {
    platform::Engine& engine = session.Engine();
    Resize(engine);
    const double counterRate = static_cast<double>(SDL_GetPerformanceFrequency());
    auto seconds = [counterRate] {
        return static_cast<double>(SDL_GetPerformanceCounter()) / counterRate;
    };
    bool drew = false;
    double buildSeconds = 0.0;
    engine.SetRenderer([this, &drew, &buildSeconds, &seconds](platform::Engine& e) {
        if (image_) {
            const double start = seconds();
            drew = frames_.RenderFrameIfChanged(e, *image_);
            buildSeconds = seconds() - start;
        }
    });
    const platform::AudioEngine& audio = session.Audio().Engine();
    double lastFrame = seconds();
    int framesAtRest = 0;
    bool inputWaiting = true;
    MidiKit midi;
    MicrophoneKit microphone;
    while (!closed_ && !engine.QuitRequested()) {
        if (Paused(engine)) {
            // Nothing ticks; the window keeps its last picture until the app is in front.
            SDL_Event event;
            if (SDL_WaitEvent(&event) != 0) {
                inputWaiting = HandleEvent(event, engine) || inputWaiting;
            }
            lastFrame = seconds();
            continue;
        }
        const double refresh = RefreshSeconds();
        const bool sounding = audio.Sounding();
        const bool atRest = framesAtRest >= kFramesToRest && !sounding && !inputWaiting;
        const double due = lastFrame + (atRest ? kRestTick : refresh);
        if (seconds() < due) {
            inputWaiting = WaitForEvents(due, engine) || inputWaiting;
            continue;
        }
        if (closed_) {
            break;
        }
        const double frameStart = seconds();
        const auto frameBegan = std::chrono::steady_clock::now();
        const double dt = std::clamp(frameStart - lastFrame, 0.0, kLongestFrame);
        // Frames follow the refresh grid, so a frame that started late does not push
        // every later one back.
        lastFrame = frameStart - lastFrame < 2.0 * refresh
                        ? std::max(lastFrame + refresh, frameStart - refresh)
                        : frameStart;
        const bool causedByInput = inputWaiting;
        inputWaiting = false;
        FollowPanes(engine);
        touches_.QueueFrame(engine.GetInput());
        drew = false;
        QueueDrumKeys(engine.GetInput());
        midi.Follow(engine.GetInput());
        microphone.Follow(engine.GetInput());
        engine.Tick(dt);
        if (platform::RealtimeAudio* realtime = session.Realtime()) {
            realtime->Flush(); // takes the output back first when it was let go in silence
        } else {
            session.Audio().Flush();
        }
        // A frame that changed the screen in front is shown in that screen's panes at once;
        // drawn at the picture size of the panes before, it is dropped for the next one.
        if (FollowPanes(engine)) {
            framesAtRest = 0;
            inputWaiting = true;
            continue;
        }
        const double ticked = seconds();
        if (!drew) {
            ++framesAtRest;
            continue;
        }
        framesAtRest = 0;
        ShowChanges();
        const double presented = seconds();
        if (frameStats_) {
            const double tickSeconds = ticked - frameStart - buildSeconds;
            frameStats_->Write(
                {.time = std::chrono::duration<double>(frameBegan.time_since_epoch()).count(),
                 .cause = causedByInput ? FrameCause::Input
                          : sounding    ? FrameCause::Beat
                                        : FrameCause::Animation,
                 .tickMilliseconds = tickSeconds * 1e3,
                 .buildMilliseconds = buildSeconds * 1e3,
                 .presentMilliseconds = (presented - ticked) * 1e3,
                 .late = presented - frameStart > refresh});
        }
    }
    engine.SetRenderer({}); // it refers to this loop's counters
    return 0;
}

} // namespace

int RunAppWindow(const SharedOptions& shared) {
    CatalogueLoadResult catalogue = LoadAppCatalogue(shared, kCommand);
    if (!catalogue.Ok()) {
        return 1;
    }
    // Touch screens give fingers; mouse events made up from them would press twice.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    if (NoDisplayNamed()) {
        NoWindow("no display to open the window on");
        return 1;
    }
    const SdlVideo video;
    if (!video.Ok()) {
        NoWindow(WithSdlError("no display to open the window on"));
        return 1;
    }
    if (DrawsNowhere()) {
        NoWindow("no display to open the window on");
        return 1;
    }
    std::unique_ptr<AppWindow> window = AppWindow::Open();
    if (window == nullptr) {
        return 1;
    }
    if (!shared.frameStatsPath.empty()) {
        std::string error;
        std::unique_ptr<FrameStatsFile> stats = FrameStatsFile::Open(shared.frameStatsPath, error);
        if (stats == nullptr) {
            std::fprintf(stderr, "%s: cannot write the frame stats to %s (%s)\n", kCommand,
                         shared.frameStatsPath.c_str(), error.c_str());
            return 1;
        }
        window->RecordFramesTo(std::move(stats));
    }
    const Viewport view = window->CurrentViewport();
    AppSessionOptions options;
    options.platform = platform::RuntimePlatform::Desktop;
    options.screen = {view.width, view.height};
    options.audio = AudioOutput::Realtime;
    options.realtimeBlockFrames = shared.audioBlockFrames;
    options.letAudioGoSeconds = shared.letAudioGoSeconds;
    options.preferences = PreferenceChoice::UserFile;
    options.randomSeed = std::random_device{}();
    std::unique_ptr<AppSession> session =
        AppSession::Start(std::move(catalogue), shared, options, kCommand);
    if (session == nullptr) {
        return 1;
    }
    if (const platform::RealtimeAudio* realtime = session->Realtime()) {
        platform::Log::Info("Audio output: " + realtime->Description());
    }
    return window->Run(*session);
}

void WakeAppWindow() {
    SDL_Event event{};
    event.type = WakeEventType();
    SDL_PushEvent(&event);
}

} // namespace tamboro::desktop
