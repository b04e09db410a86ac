#pragma once

// The lesson sheet of a bar: its name and tempo over the bar as the play-along screen draws
// it, on a white page as wide as A4 at print resolution.

#include "app/scenes/notation_snapshot_scene.h"
#include "platform/engine.h"
#include "platform/render/painter.h"

#include <string>

namespace tamboro::desktop {

/// The sheet: its size in pixels and how the bar's camera frames the page.
class BarSheet {
public:
    static constexpr int WIDTH_PX = 2480;     // A4's 210 mm at 300 dots per inch
    static constexpr int DOTS_PER_INCH = 300; // of the PNG
    static constexpr double WIDTH_MM = 210.0; // of the SVG

    /// Lays the sheet out around the bar that `bar`'s camera frames, and moves that camera
    /// so that it frames the whole page.
    BarSheet(const SnapshotView& bar, std::string title, std::string tempo);

    int Width() const { return WIDTH_PX; }
    int Height() const { return height_; }

    /// Draws the page, the caption and the bar.
    void Draw(const platform::Engine& engine, platform::Painter& painter) const;

private:
    const platform::Camera* camera_;
    std::string title_;
    std::string tempo_;
    int height_ = 0;
};

} // namespace tamboro::desktop
