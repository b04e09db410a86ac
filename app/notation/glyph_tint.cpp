/*
 * Stores the colour before passing it to the renderers, so TweenColour reports the last colour set
 * even when the glyph has none.
 */
#include "app/notation/glyph_tint.h"

#include "platform/ui.h"

namespace tamboro {

void GlyphTint::SetTweenColour(const glm::vec4& colour) {
    colour_ = colour;
    for (platform::MeshRenderer* renderer :
         Object().GetComponentsInChildren<platform::MeshRenderer>(/*includeInactive=*/true)) {
        renderer->SetColour(colour);
    }
}

} // namespace tamboro
