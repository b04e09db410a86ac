/*
 * Draws the cameras in one sorted list walked twice: first those that draw into named textures,
 * then those that draw into the caller's image, so canvases drawn last can look up textures filled
 * in the same frame. Textures and their painters live in maps under the texture's name and carry
 * over between frames; PainterFor decides whether a kept painter still matches its pixels.
 * DrawCanvases serves both passes, with a camera for a texture and null for the screen. The
 * counters start at zero for a frame and are added to by both passes.
 */
#include "platform/render/frame_renderer.h"

#include "platform/camera.h"
#include "platform/canvas.h"
#include "platform/graphics.h"
#include "platform/log.h"
#include "platform/pointer.h"

#include <algorithm>
#include <fmt/format.h>
#include <vector>

namespace tamboro::platform {
namespace {

std::vector<Camera*> CamerasByDepth(const Engine& engine) {
    std::vector<Camera*> cameras;
    for (const Scene* scene : engine.LoadedScenes()) {
        for (const SceneObject* root : scene->RootObjects()) {
            for (Camera* camera : root->GetComponentsInChildren<Camera>()) {
                if (camera->IsActiveAndEnabled()) {
                    cameras.push_back(camera);
                }
            }
        }
    }
    // Stable, so equal depths keep the order they were collected in: depths 1, 0, 1 become 0, then
    // the first 1, then the second.
    std::stable_sort(cameras.begin(), cameras.end(),
                     [](const Camera* a, const Camera* b) { return a->Depth() < b->Depth(); });
    return cameras;
}

} // namespace

FrameRenderer::FrameRenderer(std::filesystem::path assetRoot)
    : assets_(std::move(assetRoot)), canvas_(assets_, shaper_),
      measure_(std::make_shared<LabelMeasure>(shaper_)) {
    // RenderFrame clears through Painter::Clear itself. A scene renderer that filled the image as
    // well would wipe what cameras of lower depth had drawn.
    scene_.clearColour.reset();
}

FrameRenderer::~FrameRenderer() = default;

Painter& FrameRenderer::PainterFor(Surface& surface, Image& image) {
    // A painter draws into the pixels it was made on, so a new or resized image needs a
    // new one. The pixel buffer is compared too: a new image may take a freed one's address
    // with pixels elsewhere.
    if (surface.painter == nullptr || surface.image != &image || surface.pixels != image.Data() ||
        surface.width != image.Width() || surface.height != image.Height()) {
        // The old painter goes first, so two cairo surfaces of one Surface never share the pixels.
        surface.painter.reset();
        surface.painter = std::make_unique<Painter>(image);
        surface.image = &image;
        surface.pixels = image.Data();
        surface.width = image.Width();
        surface.height = image.Height();
    }
    return *surface.painter;
}

const Image* FrameRenderer::Texture(const std::string& name) const {
    // Map nodes do not move, so the pointer survives the adding of other textures; a resize
    // replaces the image behind it.
    const auto found = textures_.find(name);
    return found != textures_.end() ? &found->second : nullptr;
}

void FrameRenderer::DrawCanvases(Engine& engine, Painter& painter, ScreenSize pixels,
                                 const Camera* target) {
    const TextureLookup textures = [this](const std::string& name) { return Texture(name); };
    for (Canvas* canvas : PointerEventsOf(engine).Canvases()) {
        // Null selects the canvases meant for the screen; otherwise the camera is matched by
        // address.
        const bool ours = target == nullptr ? canvas->Target() == CanvasTarget::Screen
                                            : canvas->TargetCamera() == target;
        if (!ours) {
            continue;
        }
        canvas_.Draw(*canvas, painter, pixels, textures);
        ++stats_.canvases;
        stats_.graphics += canvas_.LastStats().drawn;
    }
}

void FrameRenderer::RenderFrame(Engine& engine, Image& target) {
    stats_ = {};
    engine.Service<TextMeasurement>().measure = measure_;
    const std::vector<Camera*> cameras = CamerasByDepth(engine);

    for (Camera* camera : cameras) {
        if (!camera->RendersToTexture()) {
            continue;
        }
        const ScreenSize size = camera->TargetTextureSize();
        auto texture = textures_.find(camera->TargetTexture());
        const bool fits = texture != textures_.end() && texture->second.Width() == size.width &&
                          texture->second.Height() == size.height;
        // TakeRedraw stands first so that it is called even when the texture does not fit. With
        // the operands swapped, a resize would skip the call.
        if (!camera->TakeRedraw() && fits) {
            continue;
        }
        if (!fits) {
            ImageResult made = Image::Create(size.width, size.height);
            if (!made.image) {
                Log::Error(fmt::format("Camera '{}': target texture [{}]: {}",
                                       camera->Object().Name(), camera->TargetTexture(),
                                       made.error));
                // An earlier texture of another size stays in the map, and Texture keeps returning
                // it.
                continue;
            }
            texture =
                textures_.insert_or_assign(camera->TargetTexture(), std::move(*made.image)).first;
        }
        // Cameras that name the same texture share its image and painter, so a later one's Clear
        // wipes the earlier one's drawing.
        Painter& painter = PainterFor(textureSurfaces_[camera->TargetTexture()], texture->second);
        painter.Clear(camera->Background().value_or(glm::vec4(0.0f)));
        scene_.Render(engine, *camera, painter, size.width, size.height);
        stats_.sceneItems += scene_.LastStats().drawn;
        ++stats_.cameras;
        DrawCanvases(engine, painter, size, camera);
    }

    Painter& painter = PainterFor(screen_, target);
    painter.Clear(clearColour);
    for (Camera* camera : cameras) {
        if (camera->RendersToTexture()) {
            continue;
        }
        // Without a background, the view is drawn over what the cameras before it left.
        if (camera->Background()) {
            painter.Clear(*camera->Background());
        }
        scene_.Render(engine, *camera, painter, target.Width(), target.Height());
        stats_.sceneItems += scene_.LastStats().drawn;
        ++stats_.cameras;
    }
    DrawCanvases(engine, painter, {target.Width(), target.Height()}, nullptr);
}

void RenderFrame(Engine& engine, Image& target) {
    // A new renderer holds no textures, so the size test fails for a texture's first camera and it
    // draws even if no redraw was requested.
    FrameRenderer renderer;
    renderer.RenderFrame(engine, target);
}

} // namespace tamboro::platform
