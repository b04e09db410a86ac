/*
 * Copies the public background into the platform renderer on every call, then draws.
 */
#include "desktop/frame_renderer.h"

#include "platform/engine.h"

namespace tamboro::desktop {

void FrameRenderer::Render(platform::Engine& engine, platform::Image& target) {
    frame_.clearColour = background;
    frame_.RenderFrame(engine, target);
}

} // namespace tamboro::desktop
