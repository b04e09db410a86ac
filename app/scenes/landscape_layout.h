#pragma once

// A landscape window shows a screen in panes side by side: each pane is a band of rows of
// the portrait picture (full width), and the panes stand next to each other at one scale,
// as large as the window's height allows. The main screen puts its spinners (with the top
// bar, the locks and the range controls) on the left and its buttons on the right; the
// play-along screen puts the notation (with the top bar and the status line) on the left
// and its controls on the right. Screens with a popup or the tutorial over them show the
// portrait picture whole, centred, so panels and cut-outs are never cut by a pane's edge.
//
// Bands are in reference pixels of the portrait 1080 × 1920 layout; places in the window
// are window pixels measured from its top-left corner.

#include "app/scenes/main_screen_layout.h"
#include "app/scenes/play_along_layout.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <span>

namespace tamboro::layout::landscape {

/// Which screen's panes a landscape window shows.
enum class PaneScreen { Whole, Main, PlayAlong };

inline constexpr std::size_t MAX_PANES = 2;

/// The main screen: the spinners with everything above and below them, then spin it and
/// the secondary actions.
inline constexpr float MAIN_SPLIT = SPIN_IT_ROW.top - GRID / 2.0f;
inline constexpr std::array<Band, MAX_PANES> MAIN_PANES{
    Band{0.0f, MAIN_SPLIT}, Band{MAIN_SPLIT, PACK_ROW.Bottom() + GRID - MAIN_SPLIT}};

/// The play-along screen: the top bar, the bar in notation and the status line, then
/// export, its toast and the thumb row. The status line and export stand close, so each
/// pane ends where the other's first control begins.
inline constexpr float PLAY_NOTATION_BOTTOM = play::EXPORT_ROW.top;
inline constexpr float PLAY_CONTROLS_TOP = play::STATUS.Bottom();
static_assert(PLAY_CONTROLS_TOP <= PLAY_NOTATION_BOTTOM, "every row stands in a pane");
inline constexpr std::array<Band, MAX_PANES> PLAY_PANES{
    Band{0.0f, PLAY_NOTATION_BOTTOM},
    Band{PLAY_CONTROLS_TOP, REFERENCE_HEIGHT - PLAY_CONTROLS_TOP}};

/// Between two panes and at the window's sides, in reference pixels.
inline constexpr float PANE_GAP = 2.0f * SCREEN_MARGIN;

constexpr std::span<const Band> PanesOf(PaneScreen screen) {
    switch (screen) {
    case PaneScreen::Main:
        return MAIN_PANES;
    case PaneScreen::PlayAlong:
        return PLAY_PANES;
    case PaneScreen::Whole:
        break;
    }
    return {};
}

/// One pane in the window: its band of the portrait reference and the window pixel its
/// top-left corner lands on.
struct PanePlace {
    Band source;
    float x = 0.0f;
    float y = 0.0f;
};

/// Where the panes of a screen go in a window; no panes means the whole portrait picture.
struct Arrangement {
    /// Window pixels per reference pixel.
    float scale = 1.0f;
    std::size_t count = 0;
    std::array<PanePlace, MAX_PANES> panes{};

    constexpr bool Whole() const { return count == 0; }
    constexpr std::span<const PanePlace> Panes() const { return {panes.data(), count}; }
};

/// The panes of `panes` side by side in a `width` × `height` window: as large as the
/// height (or, in a window too narrow for them, the width) allows, centred. A window that
/// is not wider than tall, or one in which the panes would come out smaller than the
/// whole picture, gets no panes.
constexpr Arrangement Arrange(std::span<const Band> panes, float width, float height) {
    Arrangement arrangement;
    if (panes.empty() || panes.size() > MAX_PANES || !(width > height) || !(height > 0.0f)) {
        return arrangement;
    }
    float tallest = 0.0f;
    for (const Band& pane : panes) {
        tallest = std::max(tallest, pane.height);
    }
    const float count = static_cast<float>(panes.size());
    const float across = count * REFERENCE_WIDTH + (count + 1.0f) * PANE_GAP;
    const float scale = std::min(height / tallest, width / across);
    const float wholeScale = std::min(height / REFERENCE_HEIGHT, width / REFERENCE_WIDTH);
    if (!(scale > wholeScale)) {
        return arrangement;
    }
    arrangement.scale = scale;
    arrangement.count = panes.size();
    const float used = (count * REFERENCE_WIDTH + (count - 1.0f) * PANE_GAP) * scale;
    float x = (width - used) * 0.5f;
    for (std::size_t i = 0; i < panes.size(); ++i) {
        arrangement.panes[i] = {panes[i], x, (height - panes[i].height * scale) * 0.5f};
        x += (REFERENCE_WIDTH + PANE_GAP) * scale;
    }
    return arrangement;
}

} // namespace tamboro::layout::landscape
