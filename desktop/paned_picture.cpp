/*
 * Places the app's picture in a window, either whole at an offset or cut into bands of rows set at
 * separate positions, and maps window pixels back to the engine. For decides the placement once;
 * an empty panes_ stands for the whole picture, which is what the drawing and mapping code tests.
 * Compose repaints the full window, ComposeChange only a changed rectangle. For a position in the
 * window, PaneAt finds the pane whose index ToEngine takes.
 */
#include "desktop/paned_picture.h"

#include "platform/render/image.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace tamboro::desktop {

PanedPicture PanedPicture::For(platform::ScreenSize window, layout::landscape::PaneScreen screen,
                               Whole whole) {
    PanedPicture placed;
    placed.window_ = window;
    placed.picture_ = whole.picture;
    placed.offset_ = whole.offset;
    const layout::landscape::Arrangement arrangement = layout::landscape::Arrange(
        layout::landscape::PanesOf(screen), static_cast<float>(window.width),
        static_cast<float>(window.height));
    if (arrangement.Whole()) {
        return placed;
    }
    // The picture keeps the reference's 9:16; its rows are cut from it at the scale its
    // width gives, which is the scale the screens are laid out at.
    const int width =
        std::clamp(static_cast<int>(std::lround(layout::REFERENCE_WIDTH * arrangement.scale)), 1,
                   platform::Image::kMaxSide);
    const int height =
        std::clamp(static_cast<int>(std::lround(layout::REFERENCE_HEIGHT * arrangement.scale)), 1,
                   platform::Image::kMaxSide);
    // Taken again from the rounded width, so the panes' rows are cut at the scale the picture
    // really has.
    const float scale = static_cast<float>(width) / layout::REFERENCE_WIDTH;
    placed.picture_ = {width, height};
    placed.offset_ = {0, 0};
    for (const layout::landscape::PanePlace& pane : arrangement.Panes()) {
        // Whole rows only: a pane never shows the soft edge of its neighbour's first control.
        const int top = std::clamp(static_cast<int>(std::ceil(pane.source.top * scale)), 0, height);
        // At scale 0.5 a pane from 101 to 301 covers 50.5 to 150.5 and keeps rows 51 to 149. With
        // top as the lower limit, a pane too thin for one whole row comes out empty, not negative.
        const int bottom =
            std::clamp(static_cast<int>(std::floor(pane.source.Bottom() * scale)), top, height);
        placed.panes_.push_back(
            {top,
             bottom,
             {static_cast<int>(std::lround(pane.x)), static_cast<int>(std::lround(pane.y))}});
    }
    return placed;
}

void PanedPicture::Compose(const platform::Image& picture, platform::Image& window,
                           std::uint32_t background) const {
    // Fills everything first, as the copies below leave the gaps around and between panes
    // untouched.
    std::fill(window.Data(), window.Data() + std::size_t(window.Width()) * window.Height(),
              background);
    const auto copyRows = [&](int fromTop, int fromBottom, glm::ivec2 at) {
        // Columns are clipped in window coordinates, and left - at.x leads back to the picture:
        // 100 columns placed at -10 in a window 80 wide copy picture columns 10 to 89.
        const int left = std::max(at.x, 0);
        const int right = std::min(at.x + picture.Width(), window.Width());
        if (right <= left) {
            return;
        }
        for (int row = fromTop; row < fromBottom; ++row) {
            const int to = at.y + row - fromTop;
            if (row < 0 || row >= picture.Height() || to < 0 || to >= window.Height()) {
                continue;
            }
            std::memcpy(window.Data() + std::size_t(to) * window.Width() + left,
                        picture.Data() + std::size_t(row) * picture.Width() + (left - at.x),
                        std::size_t(right - left) * sizeof(std::uint32_t));
        }
    };
    if (panes_.empty()) {
        copyRows(0, picture.Height(), offset_);
        return;
    }
    for (const Pane& pane : panes_) {
        copyRows(pane.top, pane.bottom, pane.at);
    }
}

// Copies the picture's pixels from min up to, but not including, max, with rows counted from the
// top. No background is painted, so the window must already hold a Compose of this same placement.
// The rectangle is cut to each pane in turn, so one change may land in several panes.
void PanedPicture::ComposeChange(const platform::Image& picture, platform::Image& window,
                                 glm::ivec2 min, glm::ivec2 max) const {
    const auto copy = [&](int fromTop, int fromBottom, glm::ivec2 at) {
        const int left = std::max({at.x + min.x, at.x, 0});
        const int right = std::min({at.x + max.x, at.x + picture.Width(), window.Width()});
        if (right <= left) {
            return;
        }
        for (int row = std::max({fromTop, min.y, 0});
             row < std::min({fromBottom, max.y, picture.Height()}); ++row) {
            const int to = at.y + row - fromTop;
            if (to < 0 || to >= window.Height()) {
                continue;
            }
            std::memcpy(window.Data() + std::size_t(to) * window.Width() + left,
                        picture.Data() + std::size_t(row) * picture.Width() + (left - at.x),
                        std::size_t(right - left) * sizeof(std::uint32_t));
        }
    };
    if (panes_.empty()) {
        copy(0, picture.Height(), offset_);
        return;
    }
    for (const Pane& pane : panes_) {
        copy(pane.top, pane.bottom, pane.at);
    }
}

// Left and top edges belong to a pane, right and bottom ones do not, so panes that only touch
// never both claim a pixel. A whole picture has no panes and gives kNoPane.
int PanedPicture::PaneAt(glm::vec2 windowPixel) const {
    for (std::size_t i = 0; i < panes_.size(); ++i) {
        const Pane& pane = panes_[i];
        const glm::vec2 from(pane.at);
        const glm::vec2 to = from + glm::vec2(static_cast<float>(picture_.width),
                                              static_cast<float>(pane.bottom - pane.top));
        if (windowPixel.x >= from.x && windowPixel.x < to.x && windowPixel.y >= from.y &&
            windowPixel.y < to.y) {
            return static_cast<int>(i);
        }
    }
    return kNoPane;
}

// Engine y counts up from the picture's bottom. With a picture 960 high and a pane whose rows
// start at 300 and which sits at (500, 20), window pixel (510, 70) is picture (10, 350) and engine
// (10, 610). The pixel is not checked against the pane's rectangle, so a position beyond its edge
// still maps.
glm::vec2 PanedPicture::ToEngine(glm::vec2 windowPixel, int pane) const {
    glm::vec2 picture = windowPixel - glm::vec2(offset_);
    if (!panes_.empty()) {
        if (pane < 0 || static_cast<std::size_t>(pane) >= panes_.size()) {
            return {-1.0f, -1.0f};
        }
        const Pane& held = panes_[static_cast<std::size_t>(pane)];
        picture = windowPixel - glm::vec2(held.at) + glm::vec2(0.0f, held.top);
    }
    return {picture.x, static_cast<float>(picture_.height) - picture.y};
}

} // namespace tamboro::desktop
