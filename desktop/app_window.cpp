#include "desktop/app_window.h"

#include "app/profile/settings_manager.h"
#include "desktop/app_session.h"
#include "desktop/touch_feeder.h"
#include "platform/log.h"
#include "platform/midi_input.h"
#include "platform/render/frame_renderer.h"
#include "platform/render/image.h"

#include <SDL.h>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <string_view>

namespace tamboro::desktop {
namespace {

constexpr const char* kCommand = "tamboro";
constexpr const char* kTitle = "Tamboro";
constexpr double kDisplayShare = 0.9; // of the display's height
constexpr int kAspectWidth = 9;
constexpr int kAspectHeight = 16;
constexpr int kMinimumHeight = 320;
// A stall (a window drag, a debugger) is not played as one long frame.
constexpr double kLongestFrame = 0.1;
constexpr double kFallbackRefresh = 60.0;
constexpr int kMouseFinger = 0;
// The bars beside a letterboxed picture: the app's ink black.
constexpr SDL_Color kBars{0x16, 0x16, 0x16, SDL_ALPHA_OPAQUE};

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
struct RendererDeleter {
    void operator()(SDL_Renderer* renderer) const { SDL_DestroyRenderer(renderer); }
};
struct TextureDeleter {
    void operator()(SDL_Texture* texture) const { SDL_DestroyTexture(texture); }
};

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

class AppWindow {
public:
    AppWindow(SDL_Window* window, SDL_Renderer* renderer) : window_(window), renderer_(renderer) {}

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
        SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_PRESENTVSYNC);
        if (renderer == nullptr) {
            renderer = SDL_CreateRenderer(window, -1, 0);
        }
        if (renderer == nullptr) {
            SDL_DestroyWindow(window);
            NoWindow(WithSdlError("cannot draw into the window"));
            return nullptr;
        }
        return std::make_unique<AppWindow>(window, renderer);
    }

    /// The picture's size in pixels for the window as it is now.
    Viewport CurrentViewport() {
        int width = 0;
        int height = 0;
        SDL_GetRendererOutputSize(renderer_.get(), &width, &height);
        return Letterbox(std::max(width, 1), std::max(height, 1));
    }

    int Run(AppSession& session);

private:
    void HandleEvent(const SDL_Event& event, platform::Engine& engine);
    void HandleWindowEvent(const SDL_WindowEvent& event, platform::Engine& engine);
    glm::vec2 FromWindowPoint(int x, int y) const;
    glm::vec2 FromWindowFraction(float x, float y) const;
    int FingerFor(SDL_FingerID id, bool press);
    void Resize(platform::Engine& engine);
    void Present(bool upload);
    void PresentIfChanged();
    bool Paused(const platform::Engine& engine) const {
        return !focused_ && !engine.RunInBackground();
    }
    double RefreshSeconds() const;

    std::unique_ptr<SDL_Window, WindowDeleter> window_;
    std::unique_ptr<SDL_Renderer, RendererDeleter> renderer_;
    std::unique_ptr<SDL_Texture, TextureDeleter> texture_;
    std::optional<platform::Image> image_; // the frame being drawn
    std::optional<platform::Image> shown_; // the frame on screen
    Viewport viewport_;
    platform::FrameRenderer frames_;
    TouchFeeder touches_;
    std::map<SDL_FingerID, int> fingers_;
    bool focused_ = true;
    bool closed_ = false;
};

glm::vec2 AppWindow::FromWindowPoint(int x, int y) const {
    // Mouse positions are in window points; the picture is in drawable pixels (HiDPI).
    int pointsWide = 1;
    int pointsHigh = 1;
    SDL_GetWindowSize(window_.get(), &pointsWide, &pointsHigh);
    return FromWindowFraction(static_cast<float>(x) / static_cast<float>(std::max(pointsWide, 1)),
                              static_cast<float>(y) / static_cast<float>(std::max(pointsHigh, 1)));
}

// From a position across the window (0..1 from its top-left) to engine pixels (origin at
// the picture's bottom-left, y up).
glm::vec2 AppWindow::FromWindowFraction(float x, float y) const {
    int pixelsWide = 1;
    int pixelsHigh = 1;
    SDL_GetRendererOutputSize(renderer_.get(), &pixelsWide, &pixelsHigh);
    const float px = x * static_cast<float>(pixelsWide) - static_cast<float>(viewport_.x);
    const float py = y * static_cast<float>(pixelsHigh) - static_cast<float>(viewport_.y);
    return {px, static_cast<float>(viewport_.height) - py};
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

void AppWindow::Resize(platform::Engine& engine) {
    const Viewport view = CurrentViewport();
    if (image_ && view.width == viewport_.width && view.height == viewport_.height) {
        viewport_ = view; // the bars may have moved
        return;
    }
    viewport_ = view;
    platform::ImageResult made = platform::Image::Create(view.width, view.height);
    if (!made.image) {
        platform::Log::Error("Window picture of " + std::to_string(view.width) + " x " +
                             std::to_string(view.height) + ": " + made.error);
        return;
    }
    image_ = std::move(made.image);
    texture_.reset(SDL_CreateTexture(renderer_.get(), SDL_PIXELFORMAT_ARGB8888,
                                     SDL_TEXTUREACCESS_STREAMING, view.width, view.height));
    if (texture_ == nullptr) {
        platform::Log::Error(std::string("Window picture texture: ") + SDL_GetError());
    } else {
        SDL_SetTextureBlendMode(texture_.get(), SDL_BLENDMODE_NONE);
    }
    engine.SetScreen({view.width, view.height});
}

void AppWindow::Present(bool upload) {
    SDL_SetRenderDrawColor(renderer_.get(), kBars.r, kBars.g, kBars.b, SDL_ALPHA_OPAQUE);
    SDL_RenderClear(renderer_.get());
    if (texture_ != nullptr && image_) {
        if (upload) {
            SDL_UpdateTexture(texture_.get(), nullptr, image_->Data(), image_->Stride());
        }
        const SDL_Rect target{viewport_.x, viewport_.y, viewport_.width, viewport_.height};
        SDL_RenderCopy(renderer_.get(), texture_.get(), nullptr, &target);
    }
    SDL_RenderPresent(renderer_.get());
}

// Escape (and a phone's back key) is the back key.
void PressKey(SDL_Keycode key, platform::Input& input) {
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
    // The keyboard's drum row: kick, snare and hi-hat, as General MIDI drum notes.
    case SDLK_f:
        input.QueuePadHit({platform::PadSource::Keyboard, 36, 100});
        break;
    case SDLK_j:
        input.QueuePadHit({platform::PadSource::Keyboard, 38, 100});
        break;
    case SDLK_k:
        input.QueuePadHit({platform::PadSource::Keyboard, 42, 100});
        break;
    default:
        break;
    }
}

// A frame in which nothing on screen changed is not shown again: the window keeps its
// last picture, which saves the upload and the copy to the screen.
void AppWindow::PresentIfChanged() {
    if (!image_) {
        return;
    }
    const std::size_t bytes =
        static_cast<std::size_t>(image_->Stride()) * static_cast<std::size_t>(image_->Height());
    if (shown_ && shown_->Width() == image_->Width() && shown_->Height() == image_->Height() &&
        std::memcmp(shown_->Data(), image_->Data(), bytes) == 0) {
        return;
    }
    Present(true);
    shown_ = image_;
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
        break;
    case SDL_WINDOWEVENT_SIZE_CHANGED:
        Resize(engine);
        Present(false);
        break;
    case SDL_WINDOWEVENT_EXPOSED:
        Present(false);
        break;
    case SDL_WINDOWEVENT_CLOSE:
        closed_ = true;
        break;
    default:
        break;
    }
}

void AppWindow::HandleEvent(const SDL_Event& event, platform::Engine& engine) {
    switch (event.type) {
    case SDL_QUIT:
        closed_ = true;
        break;
    case SDL_WINDOWEVENT:
        HandleWindowEvent(event.window, engine);
        break;
    case SDL_MOUSEBUTTONDOWN:
        if (event.button.which != SDL_TOUCH_MOUSEID && event.button.button == SDL_BUTTON_LEFT) {
            SDL_CaptureMouse(SDL_TRUE); // so the release outside the window still arrives
            touches_.Press(kMouseFinger, FromWindowPoint(event.button.x, event.button.y));
        }
        break;
    case SDL_MOUSEMOTION:
        if (event.motion.which != SDL_TOUCH_MOUSEID) {
            touches_.Move(kMouseFinger, FromWindowPoint(event.motion.x, event.motion.y));
        }
        break;
    case SDL_MOUSEBUTTONUP:
        if (event.button.which != SDL_TOUCH_MOUSEID && event.button.button == SDL_BUTTON_LEFT) {
            SDL_CaptureMouse(SDL_FALSE);
            touches_.Release(kMouseFinger, FromWindowPoint(event.button.x, event.button.y));
        }
        break;
    case SDL_FINGERDOWN:
        touches_.Press(FingerFor(event.tfinger.fingerId, true),
                       FromWindowFraction(event.tfinger.x, event.tfinger.y));
        break;
    case SDL_FINGERMOTION:
        touches_.Move(FingerFor(event.tfinger.fingerId, false),
                      FromWindowFraction(event.tfinger.x, event.tfinger.y));
        break;
    case SDL_FINGERUP:
        touches_.Release(FingerFor(event.tfinger.fingerId, false),
                         FromWindowFraction(event.tfinger.x, event.tfinger.y));
        fingers_.erase(event.tfinger.fingerId);
        break;
    case SDL_KEYDOWN:
        if (event.key.repeat == 0) {
            PressKey(event.key.keysym.sym, engine.GetInput());
        }
        break;
    default:
        break;
    }
}

double AppWindow::RefreshSeconds() const {
    SDL_DisplayMode mode{};
    const int display = SDL_GetWindowDisplayIndex(window_.get());
    if (display >= 0 && SDL_GetCurrentDisplayMode(display, &mode) == 0 && mode.refresh_rate > 0) {
        return 1.0 / mode.refresh_rate;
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
        auto opened = platform::MidiInput::Open(wanted, platform::MidiApi::Alsa);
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

int AppWindow::Run(AppSession& session) {
    platform::Engine& engine = session.Engine();
    Resize(engine);
    engine.SetRenderer([this](platform::Engine& e) {
        if (image_) {
            frames_.RenderFrame(e, *image_);
        }
    });
    const double counterRate = static_cast<double>(SDL_GetPerformanceFrequency());
    auto seconds = [counterRate] {
        return static_cast<double>(SDL_GetPerformanceCounter()) / counterRate;
    };
    double lastFrame = seconds();
    MidiKit midi;
    while (!closed_ && !engine.QuitRequested()) {
        SDL_Event event;
        while (SDL_PollEvent(&event) != 0) {
            HandleEvent(event, engine);
        }
        if (closed_) {
            break;
        }
        if (Paused(engine)) {
            // Nothing ticks; the window keeps its last picture until the app is in front.
            if (SDL_WaitEvent(&event) != 0) {
                HandleEvent(event, engine);
            }
            lastFrame = seconds();
            continue;
        }
        const double frameStart = seconds();
        const double dt = std::clamp(frameStart - lastFrame, 0.0, kLongestFrame);
        lastFrame = frameStart;
        touches_.QueueFrame(engine.GetInput());
        midi.Follow(engine.GetInput());
        engine.Tick(dt);
        session.Audio().Flush();
        PresentIfChanged();
        // Present waits for the display's refresh where vsync works; elsewhere (a virtual
        // display) the loop sleeps off the rest of the refresh itself.
        const double rest = RefreshSeconds() - (seconds() - frameStart);
        if (rest > 0.002) {
            SDL_Delay(static_cast<Uint32>(rest * 1000.0));
        }
    }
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
    const Viewport view = window->CurrentViewport();
    AppSessionOptions options;
    options.platform = platform::RuntimePlatform::Desktop;
    options.screen = {view.width, view.height};
    options.audio = AudioOutput::Realtime;
    options.preferences = PreferenceChoice::UserFile;
    options.randomSeed = std::random_device{}();
    std::unique_ptr<AppSession> session =
        AppSession::Start(std::move(catalogue), shared, options, kCommand);
    if (session == nullptr) {
        return 1;
    }
    return window->Run(*session);
}

} // namespace tamboro::desktop
