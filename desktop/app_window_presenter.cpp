/*
 * Puts a finished picture into an SDL window, either through a texture of SDL's renderer or by
 * writing into the window's framebuffer. Open picks one of the two, and the caller then uses the
 * common interface: Place sets where the picture stands, Present shows it. ChangedRect compares
 * two pictures to find the rectangle Present has to transfer. After a new place the next Present
 * must be a whole one, since a new texture or the framebuffer's bars have no valid content yet.
 */
#include "desktop/app_window_presenter.h"

#include "platform/render/image.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <filesystem>
#include <string_view>

namespace tamboro::desktop {
namespace {

constexpr unsigned kGlRenderer = 0x1F01; // GL_RENDERER

struct RendererDeleter {
    void operator()(SDL_Renderer* renderer) const { SDL_DestroyRenderer(renderer); }
};
struct TextureDeleter {
    void operator()(SDL_Texture* texture) const { SDL_DestroyTexture(texture); }
};

// The OpenGL renderer string of the renderer's context, or empty for another back end.
std::string GlRendererOf(SDL_Renderer* renderer) {
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(renderer, &info) != 0 ||
        std::string_view(info.name).substr(0, 6) != "opengl") {
        return {};
    }
    using GetString = const unsigned char* (*)(unsigned);
    const auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    // glGetString answers for the context current on this thread, so without one there is nothing
    // to ask.
    if (getString == nullptr || SDL_GL_GetCurrentContext() == nullptr) {
        return {};
    }
    const unsigned char* text = getString(kGlRenderer);
    return text != nullptr ? std::string(reinterpret_cast<const char*>(text)) : std::string();
}

bool IsSoftwareGl(std::string_view renderer) {
    constexpr std::array<std::string_view, 4> kSoftware = {"llvmpipe", "softpipe", "swrast",
                                                           "Software Rasterizer"};
    // A substring is enough, as drivers add details after the name. An empty string matches
    // nothing and counts as not software.
    return std::any_of(kSoftware.begin(), kSoftware.end(), [renderer](std::string_view name) {
        return renderer.find(name) != std::string_view::npos;
    });
}

// Cuts the rectangle to the picture; the far edge is clamped no lower than the near one, so sizes
// never go negative. In a picture 90 wide, x -5 with width 20 becomes x 0, width 15; x 95 with
// width 10 becomes x 90, width 0.
SDL_Rect Clipped(const PictureRect& rect, const platform::Image& picture) {
    const int x = std::clamp(rect.x, 0, picture.Width());
    const int y = std::clamp(rect.y, 0, picture.Height());
    return {x, y, std::clamp(rect.x + rect.width, x, picture.Width()) - x,
            std::clamp(rect.y + rect.height, y, picture.Height()) - y};
}

// The offset counts 32-bit pixels, not bytes, with rows Width() pixels apart.
const void* PixelAt(const platform::Image& picture, int x, int y) {
    return picture.Data() + static_cast<std::ptrdiff_t>(y) * picture.Width() + x;
}

/// SDL's renderer on a graphics card: one streaming texture, updated where it changed.
class RendererPresenter final : public WindowPresenter {
public:
    // Takes over the renderer and destroys it with the presenter. Vsync is read back from the
    // renderer, not assumed from the request; if the query fails, it counts as off.
    RendererPresenter(SDL_Window* window, SDL_Renderer* renderer, SDL_Color bars, std::string why)
        : window_(window), renderer_(renderer), bars_(bars), why_(std::move(why)) {
        SDL_RendererInfo info{};
        if (SDL_GetRendererInfo(renderer, &info) == 0) {
            name_ = info.name;
            vsync_ = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
        }
    }

    void DrawableSize(int& width, int& height) const override {
        SDL_GetRendererOutputSize(renderer_.get(), &width, &height);
    }

    void Place(const PicturePlace& place) override {
        // A move without a change of size keeps the texture and its pixels. A new texture starts
        // undefined.
        if (texture_ == nullptr || place.width != place_.width || place.height != place_.height) {
            texture_.reset(SDL_CreateTexture(renderer_.get(), SDL_PIXELFORMAT_ARGB8888,
                                             SDL_TEXTUREACCESS_STREAMING, place.width,
                                             place.height));
            if (texture_ != nullptr) {
                SDL_SetTextureBlendMode(texture_.get(), SDL_BLENDMODE_NONE);
            }
        }
        place_ = place;
    }

    void Present(const platform::Image& picture, PictureRect changed, bool whole) override {
        if (texture_ == nullptr) {
            return;
        }
        const SDL_Rect rect = Clipped(
            whole ? PictureRect{0, 0, picture.Width(), picture.Height()} : changed, picture);
        if (rect.w > 0 && rect.h > 0) {
            SDL_UpdateTexture(texture_.get(), &rect, PixelAt(picture, rect.x, rect.y),
                              picture.Stride());
        }
        // The back buffer's content is undefined after a present, so bars and picture are drawn
        // afresh each time, even when nothing was uploaded.
        SDL_SetRenderDrawColor(renderer_.get(), bars_.r, bars_.g, bars_.b, SDL_ALPHA_OPAQUE);
        SDL_RenderClear(renderer_.get());
        const SDL_Rect target{place_.x, place_.y, place_.width, place_.height};
        SDL_RenderCopy(renderer_.get(), texture_.get(), nullptr, &target);
        SDL_RenderPresent(renderer_.get());
    }

    void PresentBackground() override {
        SDL_SetRenderDrawColor(renderer_.get(), bars_.r, bars_.g, bars_.b, SDL_ALPHA_OPAQUE);
        SDL_RenderClear(renderer_.get());
        SDL_RenderPresent(renderer_.get());
    }

    bool WaitsForRefresh() const override { return vsync_; }
    std::string Description() const override {
        return "SDL renderer " + name_ + (vsync_ ? " with vsync" : "") +
               (why_.empty() ? "" : " (" + why_ + ")");
    }

private:
    SDL_Window* window_;
    std::unique_ptr<SDL_Renderer, RendererDeleter> renderer_;
    // Declared after renderer_ and so destroyed before it; destroying the renderer first would
    // free the texture too and leave this pointer dangling.
    std::unique_ptr<SDL_Texture, TextureDeleter> texture_;
    SDL_Color bars_;
    PicturePlace place_;
    std::string name_ = "?";
    std::string why_;
    bool vsync_ = false;
};

/// The window's own framebuffer: the changed rectangle is converted into it and only that
/// rectangle is sent to the display.
class SurfacePresenter final : public WindowPresenter {
public:
    SurfacePresenter(SDL_Window* window, SDL_Color bars, std::string why)
        : window_(window), bars_(bars), why_(std::move(why)) {}

    void DrawableSize(int& width, int& height) const override {
        SDL_GetWindowSizeInPixels(window_, &width, &height);
    }

    void Place(const PicturePlace& place) override { place_ = place; }

    void Present(const platform::Image& picture, PictureRect changed, bool whole) override {
        SDL_Surface* surface = SDL_GetWindowSurface(window_); // remade by SDL after a resize
        if (surface == nullptr) {
            return;
        }
        if (whole) {
            FillBars(*surface);
            changed = {0, 0, picture.Width(), picture.Height()};
        }
        SDL_Rect rect = Clipped(changed, picture);
        // The picture may stand out of a window that has just shrunk.
        rect.w = std::min(rect.w, surface->w - place_.x - rect.x);
        // In a surface 100 high with the picture at y 10, a rectangle at y 80 with height 20 keeps
        // 100 - 10 - 80 = 10 rows. The result can be negative, hence the test before writing.
        rect.h = std::min(rect.h, surface->h - place_.y - rect.y);
        if (rect.w > 0 && rect.h > 0) {
            auto* pixels =
                static_cast<std::uint8_t*>(surface->pixels) +
                static_cast<std::ptrdiff_t>(place_.y + rect.y) * surface->pitch +
                static_cast<std::ptrdiff_t>(place_.x + rect.x) * surface->format->BytesPerPixel;
            // Converts from the picture's ARGB to whatever format the window has; each side brings
            // its own row pitch in bytes.
            SDL_ConvertPixels(rect.w, rect.h, SDL_PIXELFORMAT_ARGB8888,
                              PixelAt(picture, rect.x, rect.y), picture.Stride(),
                              surface->format->format, pixels, surface->pitch);
        }
        // The bars lie outside rect, so a whole present sends the full surface.
        if (whole) {
            SDL_UpdateWindowSurface(window_);
        } else if (rect.w > 0 && rect.h > 0) {
            const SDL_Rect shown{place_.x + rect.x, place_.y + rect.y, rect.w, rect.h};
            SDL_UpdateWindowSurfaceRects(window_, &shown, 1);
        }
    }

    void PresentBackground() override {
        SDL_Surface* surface = SDL_GetWindowSurface(window_);
        if (surface == nullptr) {
            return;
        }
        SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, bars_.r, bars_.g, bars_.b));
        SDL_UpdateWindowSurface(window_);
    }

    bool WaitsForRefresh() const override { return false; }
    std::string Description() const override {
        return "window framebuffer, changed rectangles only" +
               (why_.empty() ? "" : " (" + why_ + ")");
    }

private:
    void FillBars(SDL_Surface& surface) const {
        const Uint32 ink = SDL_MapRGB(surface.format, bars_.r, bars_.g, bars_.b);
        // Top and bottom bars span the full width, side bars just the picture's height, so they
        // don't overlap. For a 90x160 picture at x 55 in a 200x160 window the sides are 55 wide
        // each; the other two have height 0 and are skipped.
        const SDL_Rect bars[] = {
            {0, 0, surface.w, place_.y},
            {0, place_.y + place_.height, surface.w, surface.h - place_.y - place_.height},
            {0, place_.y, place_.x, place_.height},
            {place_.x + place_.width, place_.y, surface.w - place_.x - place_.width,
             place_.height}};
        for (const SDL_Rect& bar : bars) {
            if (bar.w > 0 && bar.h > 0) {
                SDL_FillRect(&surface, &bar, ink);
            }
        }
    }

    SDL_Window* window_;
    SDL_Color bars_;
    PicturePlace place_;
    std::string why_;
};

// Whether the machine has a graphics card's render node at all: without one, OpenGL can
// only be a software rasteriser, and loading it to find that out costs tens of megabytes.
bool HasRenderNode() {
    std::error_code error;
    // With the error code, a missing /dev/dri gives an empty range instead of an exception, and
    // the answer is false.
    for (const auto& entry : std::filesystem::directory_iterator("/dev/dri", error)) {
        if (entry.path().filename().string().rfind("renderD", 0) == 0) {
            return true;
        }
    }
    return false;
}

std::unique_ptr<WindowPresenter> OpenSurface(SDL_Window* window, SDL_Color bars, std::string why) {
    // SDL would back the window's framebuffer with an accelerated renderer (OpenGL, the
    // very rasteriser we leave out) unless told not to.
    SDL_SetHintWithPriority(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0", SDL_HINT_DEFAULT);
    if (SDL_GetWindowSurface(window) == nullptr) {
        return nullptr;
    }
    return std::make_unique<SurfacePresenter>(window, bars, std::move(why));
}

} // namespace

// Tries the renderer first and falls back to the framebuffer; null when that cannot be had either.
// The reason for the choice ends up in the presenter's description.
std::unique_ptr<WindowPresenter> WindowPresenter::Open(SDL_Window* window, SDL_Color bars) {
    // A renderer asked for by name (SDL_RENDER_DRIVER) is used as it is.
    const bool driverNamed = SDL_GetHint(SDL_HINT_RENDER_DRIVER) != nullptr;
    if (!driverNamed && !HasRenderNode()) {
        return OpenSurface(window, bars, "no graphics card render node");
    }
    SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_PRESENTVSYNC);
    if (renderer == nullptr) {
        // A renderer without vsync is still better than none; WaitsForRefresh then tells the
        // caller that Present does not pace the frames.
        renderer = SDL_CreateRenderer(window, -1, 0);
    }
    if (renderer != nullptr && driverNamed) {
        return std::make_unique<RendererPresenter>(window, renderer, bars, "SDL_RENDER_DRIVER");
    }
    std::string why = "no accelerated renderer";
    if (renderer != nullptr) {
        SDL_RendererInfo info{};
        SDL_GetRendererInfo(renderer, &info);
        const std::string gl = GlRendererOf(renderer);
        const bool accelerated = (info.flags & SDL_RENDERER_ACCELERATED) != 0 &&
                                 std::string_view(info.name) != "software";
        // For a back end other than OpenGL the string is empty, so the accelerated flag and the
        // name decide alone.
        if (accelerated && !IsSoftwareGl(gl)) {
            return std::make_unique<RendererPresenter>(window, renderer, bars, gl);
        }
        why = gl.empty() ? std::string("SDL renderer ") + info.name : "software GL: " + gl;
        // SDL does not let a window's surface be combined with a renderer on the same window, so
        // the renderer has to go before OpenSurface.
        SDL_DestroyRenderer(renderer);
    }
    return OpenSurface(window, bars, why);
}

// Smallest rectangle holding all pixels that differ, empty when none do. Both pictures must have
// the same size, as a's is used for both. If pixels (3,2) and (7,5) differ in a 10x10 picture,
// rows 2 to 5 remain; row 2 sets left and right to 3, row 5 moves right to 7, giving x 3, y 2,
// width 5, height 4.
PictureRect ChangedRect(const platform::Image& a, const platform::Image& b) {
    const int width = a.Width();
    const int height = a.Height();
    const auto rowBytes = static_cast<std::size_t>(width) * sizeof(std::uint32_t);
    const auto row = [width](const platform::Image& image, int y) {
        return image.Data() + static_cast<std::ptrdiff_t>(y) * width;
    };
    int top = 0;
    while (top < height && std::memcmp(row(a, top), row(b, top), rowBytes) == 0) {
        ++top;
    }
    if (top == height) {
        return {};
    }
    int bottom = height - 1;
    // Row top is known to differ, so the scan can stop there without comparing it.
    while (bottom > top && std::memcmp(row(a, bottom), row(b, bottom), rowBytes) == 0) {
        --bottom;
    }
    // Both start beyond the opposite edge, so the first row can set them anywhere; later rows are
    // searched just outside the span found so far.
    int left = width;
    int right = -1;
    for (int y = top; y <= bottom; ++y) {
        const std::uint32_t* pa = row(a, y);
        const std::uint32_t* pb = row(b, y);
        for (int x = 0; x < left; ++x) {
            if (pa[x] != pb[x]) {
                left = x;
                break;
            }
        }
        for (int x = width - 1; x > right; --x) {
            if (pa[x] != pb[x]) {
                right = x;
                break;
            }
        }
    }
    return {left, top, right - left + 1, bottom - top + 1};
}

} // namespace tamboro::desktop
