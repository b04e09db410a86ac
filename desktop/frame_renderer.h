#pragma once

// One whole frame of the app, as the window shows it and the headless runner's shots save
// it: every camera in ascending depth, then the screen-space canvases in sorting order
// (platform/render/frame_renderer.h). This is the single place where a frame is drawn.

#include "platform/render/frame_renderer.h"
#include "platform/render/image.h"

#include <glm/vec4.hpp>

namespace tamboro::platform {
class Engine;
}

namespace tamboro::desktop {

class FrameRenderer {
public:
    /// Where no camera draws (before the first camera, or with none active).
    glm::vec4 background{0.0f, 0.0f, 0.0f, 1.0f};

    /// Draws the frame into `target`, which has the engine's screen size.
    void Render(platform::Engine& engine, platform::Image& target);

private:
    platform::FrameRenderer frame_;
};

} // namespace tamboro::desktop
