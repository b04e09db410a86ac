/*
 * Keeps the main camera's visible width at a set number of world units. Start fits FIRST_WIDTH and
 * logs the size. Update refits to cubeSF on each call, so screen changes are followed.
 */
#include "app/notation/view_controller.h"

#include "platform/camera.h"
#include "platform/log.h"

#include <fmt/format.h>

namespace tamboro {
namespace {

constexpr float FIRST_WIDTH = 6.0f; // the width set when first activated

} // namespace

void ViewController::Start() {
    const float size = Fit(FIRST_WIDTH);
    platform::Log::Info(fmt::format("Camera orthagraphic size: {0}", size));
}

void ViewController::Update() {
    Fit(cubeSF);
}

float ViewController::Fit(float width) const {
    platform::Camera* camera = platform::FindMainCamera(GetEngine());
    const platform::ScreenSize screen = GetEngine().Screen();
    // Also prevents a division by zero below; a result of 0 means the camera was left alone.
    if (camera == nullptr || screen.width <= 0 || screen.height <= 0) {
        return 0.0f;
    }
    // Orthographic size is half the visible height.
    const float size =
        width / static_cast<float>(screen.width) * static_cast<float>(screen.height) * 0.5f;
    // Width 6 on 1000 by 2000 pixels gives size 6.
    camera->SetOrthographicSize(size);
    return size;
}

} // namespace tamboro
