#pragma once

// Puts the app's picture on the window: the parts of it that changed since the last
// present, letterboxed between bars of the colour it is opened with (the screens'
// background, so the bars read as more of the app's page).
//
// Two ways, chosen when the window opens. Where SDL's renderer runs on a graphics card it
// is used, with the picture in one streaming texture that takes only the changed
// rectangle. Where OpenGL is a software rasteriser (llvmpipe and the like), or there is no
// accelerated renderer, the picture goes straight into the window's own framebuffer, and
// only the changed rectangle is sent to the display: the texture upload, the copy and the
// rasteriser's threads all cost more than the picture itself there.

#include <SDL.h>
#include <memory>
#include <string>

namespace tamboro::platform {
class Image;
}

namespace tamboro::desktop {

/// A rectangle of the picture, in its pixels.
struct PictureRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    bool Empty() const { return width <= 0 || height <= 0; }
};

/// Where the picture sits in the window's drawable pixels.
struct PicturePlace {
    int x = 0;
    int y = 0;
    int width = 1;
    int height = 1;
};

class WindowPresenter {
public:
    /// Chooses the cheaper way for `window` (see the top of this file), with bars of
    /// `bars`; null, with SDL's error set, when neither works.
    static std::unique_ptr<WindowPresenter> Open(SDL_Window* window, SDL_Color bars);
    virtual ~WindowPresenter() = default;

    /// The window's drawable size in pixels (HiDPI aware).
    virtual void DrawableSize(int& width, int& height) const = 0;
    /// A new picture size or place (a resize): the next present shows the whole picture.
    virtual void Place(const PicturePlace& place) = 0;
    /// Shows `picture`, of which only `changed` differs from what was shown before; with
    /// `whole`, the bars and the whole picture are drawn again (an expose, a resize).
    virtual void Present(const platform::Image& picture, PictureRect changed, bool whole) = 0;
    /// Fills the whole window with the bars' colour and shows it: what the window shows
    /// before the app has drawn its first picture.
    virtual void PresentBackground() = 0;
    /// Whether a present waits for the display's refresh (vsync).
    virtual bool WaitsForRefresh() const = 0;
    /// One line for the log: the way chosen and why.
    virtual std::string Description() const = 0;
};

/// The rectangle of `a` that differs from `b` (same size); empty when they are equal.
PictureRect ChangedRect(const platform::Image& a, const platform::Image& b);

} // namespace tamboro::desktop
