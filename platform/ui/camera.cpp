/*
 * Searches the loaded scenes from their root objects down for active main cameras and returns the
 * one with the lowest depth, or null when there is none.
 */
#include "platform/camera.h"

namespace tamboro::platform {

Camera* FindMainCamera(const Engine& engine) {
    Camera* best = nullptr;
    for (const Scene* scene : engine.LoadedScenes()) {
        for (const SceneObject* root : scene->RootObjects()) {
            for (Camera* camera : root->GetComponentsInChildren<Camera>()) {
                if (!camera->IsMain() || !camera->IsActiveAndEnabled()) {
                    continue;
                }
                // The strict comparison keeps the first camera found when depths are equal.
                if (best == nullptr || camera->Depth() < best->Depth()) {
                    best = camera;
                }
            }
        }
    }
    return best;
}

} // namespace tamboro::platform
