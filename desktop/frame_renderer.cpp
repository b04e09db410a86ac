#include "desktop/frame_renderer.h"

#include "platform/engine.h"
#include "platform/render/painter.h"
#include "platform/ui.h"

#include <algorithm>
#include <vector>

namespace tamboro::desktop {
namespace {

// Active cameras that draw to the screen, in ascending depth (scene order on a tie).
std::vector<const platform::Camera*> ScreenCameras(const platform::Engine& engine) {
    std::vector<const platform::Camera*> cameras;
    for (const platform::Scene* scene : engine.LoadedScenes()) {
        for (const platform::SceneObject* root : scene->RootObjects()) {
            for (const platform::Camera* camera :
                 root->GetComponentsInChildren<platform::Camera>()) {
                if (camera->IsActiveAndEnabled() && !camera->RendersToTexture()) {
                    cameras.push_back(camera);
                }
            }
        }
    }
    std::stable_sort(cameras.begin(), cameras.end(),
                     [](const platform::Camera* a, const platform::Camera* b) {
                         return a->Depth() < b->Depth();
                     });
    return cameras;
}

} // namespace

void FrameRenderer::Render(const platform::Engine& engine, platform::Image& target) {
    platform::Painter painter(target);
    painter.Clear(background);
    scene_.clearColour.reset();
    for (const platform::Camera* camera : ScreenCameras(engine)) {
        scene_.Render(engine, *camera, painter, target.Width(), target.Height());
    }
}

} // namespace tamboro::desktop
