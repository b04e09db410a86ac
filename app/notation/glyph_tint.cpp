/*
 * Keeps the last colour set, so a tween can read it back, and passes it to the glyph's renderers.
 */
#include "app/notation/glyph_tint.h"

#include "platform/ui.h"

namespace tamboro {

void GlyphTint::SetTweenColour(const glm::vec4& tweenColour) {
    colour = tweenColour;
    for (platform::MeshRenderer* renderer :
         Object().GetComponentsInChildren<platform::MeshRenderer>(/*includeInactive=*/true)) {
        renderer->SetColour(tweenColour);
    }
}

} // namespace tamboro
