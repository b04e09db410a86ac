#pragma once

// One whole frame of the app, as the window shows it and the headless runner's shots save
// it: every camera that draws to the screen, in ascending depth, each over the one before.
// This is the single place where a frame is drawn, so screen-space canvases join here.

#include "platform/render/image.h"
#include "platform/render/scene_renderer.h"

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
    void Render(const platform::Engine& engine, platform::Image& target);

private:
    platform::SceneRenderer scene_;
};

} // namespace tamboro::desktop
