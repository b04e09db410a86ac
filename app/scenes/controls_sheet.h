#pragma once

// Two sheets for looking at the controls as a designer would: every control in each of
// its states (`controls`), and the icons, the type scale, the palette and the placeholders
// of bad input (`art`). Each fills one canvas on the reference canvas (1080 × 1920).

#include "app/ui/tamboro_colours.h"
#include "platform/canvas.h"
#include "platform/component.h"

#include <functional>
#include <vector>

namespace tamboro::art {

struct ControlsSheet {
    platform::Canvas* canvas = nullptr;
    /// Controls shown pressed: the snapshot holds one finger on each.
    std::vector<platform::Ref<platform::RectTransform>> pressed;
    /// Puts the other controls into their states; run once the scene is built and its
    /// controls have awoken.
    std::vector<std::function<void()>> states;

    void PutIntoStates() const {
        for (const auto& state : states) {
            state();
        }
    }
};

/// Builds a sheet in `scene` (see PutIntoStates).
ControlsSheet BuildControlsSheet(platform::Scene& scene, const TamboroColours& palette);
ControlsSheet BuildArtSheet(platform::Scene& scene, const TamboroColours& palette);

} // namespace tamboro::art
