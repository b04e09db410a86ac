#pragma once

#include "app/ui/tamboro_colours.h"
#include "platform/component.h"

#include <array>

namespace tamboro {

class CustomButton;
class MainSceneActivator;

/// The main window's controls that the tutorial points at.
struct FtueTargets {
    platform::Ref<CustomButton> spinIt;
    platform::Ref<CustomButton> hearIt;
    platform::Ref<CustomButton> playAlong;
    std::array<platform::Ref<CustomButton>, 4> locks;
};

/// Builds the tutorial into the main window's `content` (last, so it draws over the other
/// controls and the drums): the masks, each a `black50` veil with a cut-out and a `yellow`
/// ring around the element of its step; the layer the hint cards are created under; the
/// card template; and the presenter, linked to `activator`. Masks and cards are placed
/// from the layout rectangles of the targets (and of the spinner columns), so they stay on
/// their elements at every screen size. The veils let touches through, so the tour never
/// stands in the player's way; the cards take the touches that land on them.
void BuildFtueOverlay(platform::SceneObject& content, MainSceneActivator& activator,
                      const FtueTargets& targets, const TamboroColours& palette);

} // namespace tamboro
