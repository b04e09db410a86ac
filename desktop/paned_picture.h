#pragma once

#include "app/scenes/landscape_layout.h"
#include "platform/engine.h"

#include <cstdint>
#include <glm/vec2.hpp>
#include <vector>

namespace tamboro::platform {
class Image;
}

namespace tamboro::desktop {

/// Where the app's portrait picture goes in a window (or a script's shot): whole, at
/// `offset`, or in a landscape window as panes side by side (app/scenes/landscape_layout.h).
/// Window pixels are measured from the window's top-left corner; engine pixels from the
/// picture's bottom-left corner, y up.
/// @code
///   const PanedPicture place =
///       PanedPicture::For({1920, 1080}, PaneScreen::Main, {{608, 1080}, {656, 0}});
///   engine.SetScreen(place.Picture());
///   place.Compose(picture, window, background);
/// @endcode
class PanedPicture {
public:
    /// The picture whole, `offset` from the window's top-left corner.
    struct Whole {
        platform::ScreenSize picture;
        glm::ivec2 offset{0, 0};
    };

    /// One pane: rows [top, bottom) of the picture, drawn with their top-left at `at`.
    struct Pane {
        int top = 0;
        int bottom = 0;
        glm::ivec2 at{0, 0};
    };

    /// The panes of `screen` where `window` is landscape and they come out larger than the
    /// whole picture, else `whole`.
    static PanedPicture For(platform::ScreenSize window, layout::landscape::PaneScreen screen,
                            Whole whole);

    platform::ScreenSize Window() const { return window_; }
    /// The size the app's picture is drawn at.
    platform::ScreenSize Picture() const { return picture_; }
    bool Paned() const { return !panes_.empty(); }
    const std::vector<Pane>& Panes() const { return panes_; }
    /// The picture's top-left in the window, when it is shown whole.
    glm::ivec2 WholeOffset() const { return offset_; }

    /// The window's picture: `background` (0xAARRGGBB) with the panes of `picture` on it.
    void Compose(const platform::Image& picture, platform::Image& window,
                 std::uint32_t background) const;
    /// Brings a window's picture composed before up to date where `picture` changed: its
    /// pixels from `min` to `max` (exclusive), wherever the panes show them.
    void ComposeChange(const platform::Image& picture, platform::Image& window, glm::ivec2 min,
                       glm::ivec2 max) const;
    /// No pane: a touch pressed on the background between or around the panes.
    static constexpr int kNoPane = -1;
    /// The pane whose place in the window holds `windowPixel`, else kNoPane. A touch keeps
    /// the pane it was pressed in until it is released.
    int PaneAt(glm::vec2 windowPixel) const;
    /// A window pixel in engine pixels, through pane `pane` (continued past its edges, so
    /// a drag that leaves its pane keeps moving in it); kNoPane, or a pane there is not,
    /// gives a point outside the picture, which reaches nothing. Without panes, through the
    /// whole picture's offset.
    glm::vec2 ToEngine(glm::vec2 windowPixel, int pane) const;
    /// The same through the pane under the point.
    glm::vec2 ToEngine(glm::vec2 windowPixel) const {
        return ToEngine(windowPixel, PaneAt(windowPixel));
    }

private:
    platform::ScreenSize window_;
    platform::ScreenSize picture_;
    glm::ivec2 offset_{0, 0};
    std::vector<Pane> panes_;
};

} // namespace tamboro::desktop
