/*
 * Draws an engine's frame into an image in two passes: first the cameras that have a target
 * texture, then the screen, whose canvases can show those textures. RenderFrame runs both passes
 * outright. RenderFrameIfChanged first hashes what each pass would draw from and compares it with
 * the hashes kept from the last drawing, so unchanged textures and frames cost no painting. The
 * texture pass must come first, because each redraw raises a version number that feeds the
 * screen's hash. When only some parts of the screen differ, their footprints give a box and
 * drawing is clipped to it.
 */
#include "platform/render/frame_renderer.h"

#include "platform/camera.h"
#include "platform/canvas.h"
#include "platform/graphics.h"
#include "platform/log.h"
#include "platform/pointer.h"
#include "platform/render/signature_hash.h"

#include <algorithm>
#include <fmt/format.h>
#include <vector>

namespace tamboro::platform {
namespace {

// The sort is stable, so cameras of equal depth keep the order in which the scenes and their roots
// were walked.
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
    std::stable_sort(cameras.begin(), cameras.end(),
                     [](const Camera* a, const Camera* b) { return a->Depth() < b->Depth(); });
    return cameras;
}

} // namespace

FrameRenderer::FrameRenderer(std::filesystem::path assetRoot)
    : assets_(std::move(assetRoot)), canvas_(assets_, shaper_),
      measure_(std::make_shared<LabelMeasure>(shaper_)) {
    // DrawTextures and DrawScreen do the clearing, so the scene renderer is left without a clear
    // colour of its own.
    scene_.clearColour.reset();
}

FrameRenderer::~FrameRenderer() = default;

Painter& FrameRenderer::PainterFor(Surface& surface, Image& image) {
    // A painter draws into the pixels it was made on, so a new or resized image needs a
    // new one. The pixel buffer is compared too: a new image may take a freed one's address
    // with pixels elsewhere.
    if (surface.painter == nullptr || surface.image != &image || surface.pixels != image.Data() ||
        surface.width != image.Width() || surface.height != image.Height()) {
        // The old painter is destroyed before the new one is built; assigning alone would build
        // the new one first.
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
    const auto found = textures_.find(name);
    return found != textures_.end() ? &found->second : nullptr;
}

// A null `target` picks the screen canvases, otherwise those aimed at that camera.
// CanvasesSignature must choose the same way, or the hash would not describe what is drawn here.
void FrameRenderer::DrawCanvases(Engine& engine, Painter& painter, ScreenSize pixels,
                                 const Camera* target, const PixelBox* only) {
    const TextureLookup textures = [this](const std::string& name) { return Texture(name); };
    for (Canvas* canvas : PointerEventsOf(engine).Canvases()) {
        const bool ours = target == nullptr ? canvas->Target() == CanvasTarget::Screen
                                            : canvas->TargetCamera() == target;
        if (!ours) {
            continue;
        }
        if (only != nullptr) {
            canvas_.Draw(*canvas, painter, pixels, textures, *only);
        } else {
            canvas_.Draw(*canvas, painter, pixels, textures);
        }
        ++stats_.canvases;
        stats_.graphics += canvas_.LastStats().drawn;
    }
}

std::uint64_t FrameRenderer::CanvasesSignature(Engine& engine, ScreenSize pixels,
                                               const Camera* target,
                                               std::vector<Footprint>* footprints) {
    const auto version = [this](const std::string& name) -> std::uint64_t {
        const auto found = textureStates_.find(name);
        // Versions start at 1 with the first drawing, so 0 stands for a texture not drawn yet.
        return found != textureStates_.end() ? found->second.version : 0;
    };
    SignatureHash hash;
    for (Canvas* canvas : PointerEventsOf(engine).Canvases()) {
        const bool ours = target == nullptr ? canvas->Target() == CanvasTarget::Screen
                                            : canvas->TargetCamera() == target;
        if (ours) {
            // The canvas's address is hashed beside its content, so swapping two canvases with
            // equal content still changes the result.
            hash.Add(canvas);
            hash.Add(canvas_.Signature(*canvas, pixels, version, footprints));
        }
    }
    return hash.Value();
}

std::uint64_t FrameRenderer::TextureSignature(Engine& engine, Camera& camera, ScreenSize size) {
    SignatureHash hash;
    hash.Add(camera.Background().has_value());
    hash.Add(camera.Background().value_or(glm::vec4(0.0f)));
    hash.Add(scene_.Signature(engine, camera, size.width, size.height));
    hash.Add(CanvasesSignature(engine, size, &camera));
    return hash.Value();
}

std::uint64_t FrameRenderer::ScreenSignature(Engine& engine, const std::vector<Camera*>& cameras,
                                             const Image& target,
                                             std::vector<Footprint>& footprints) {
    footprints.clear();
    SignatureHash hash;
    // The pixel buffer and size are part of the hash, so an unchanged scene is still drawn when
    // the caller passes another image.
    hash.Add(target.Data());
    hash.Add(target.Width());
    hash.Add(target.Height());
    hash.Add(clearColour);
    for (Camera* camera : cameras) {
        if (camera->RendersToTexture()) {
            // These cameras reach the screen's hash through their texture's version, which
            // CanvasesSignature hands to the canvases.
            continue;
        }
        SignatureHash view;
        view.Add(camera);
        // Hashed apart from the value: no background and an all-zero one give the same `value_or`
        // result, but only the second clears the image.
        view.Add(camera->Background().has_value());
        view.Add(camera->Background().value_or(glm::vec4(0.0f)));
        // The camera's background covers the whole image.
        footprints.push_back({PixelBox::All(target.Width(), target.Height()), view.Value()});
        hash.Add(view.Value());
        hash.Add(scene_.Signature(engine, *camera, target.Width(), target.Height(), &footprints));
    }
    hash.Add(CanvasesSignature(engine, {target.Width(), target.Height()}, nullptr, &footprints));
    return hash.Value();
}

void FrameRenderer::DrawTextures(Engine& engine, const std::vector<Camera*>& cameras,
                                 bool onlyChanged) {
    for (Camera* camera : cameras) {
        if (!camera->RendersToTexture()) {
            continue;
        }
        const ScreenSize size = camera->TargetTextureSize();
        auto texture = textures_.find(camera->TargetTexture());
        const bool fits = texture != textures_.end() && texture->second.Width() == size.width &&
                          texture->second.Height() == size.height;
        const bool onRequest = camera->RedrawsOnRequest();
        // TakeRedraw stands first so that it is called even when the size does not fit and the
        // texture is drawn anyway.
        if (!camera->TakeRedraw() && fits) {
            continue;
        }
        TextureState& state = textureStates_[camera->TargetTexture()];
        std::optional<std::uint64_t> signature;
        // A camera that redraws on request gets here only through a request or a wrong size, so it
        // is drawn without comparing signatures.
        if (onlyChanged && !onRequest) {
            signature = TextureSignature(engine, *camera, size);
            // A new state holds signature 0, which a real hash could equal; `version > 0` makes
            // sure something was drawn before.
            if (fits && state.version > 0 && *signature == state.signature) {
                continue;
            }
        }
        if (!fits) {
            Result<Image> made = Image::Create(size.width, size.height);
            if (!made.HasValue()) {
                Log::Error(fmt::format("Camera '{}': target texture [{}]: {}",
                                       camera->Object().Name(), camera->TargetTexture(),
                                       made.Error()));
                continue;
            }
            // Replacing an entry keeps the Image's address but changes its pixels, which
            // PainterFor notices by comparing the buffer.
            texture =
                textures_.insert_or_assign(camera->TargetTexture(), std::move(made.Value())).first;
        }
        Painter& painter = PainterFor(textureSurfaces_[camera->TargetTexture()], texture->second);
        painter.Clear(camera->Background().value_or(glm::vec4(0.0f)));
        scene_.Render(engine, *camera, painter, size.width, size.height);
        stats_.sceneItems += scene_.LastStats().drawn;
        ++stats_.cameras;
        DrawCanvases(engine, painter, size, camera);
        // Going from version 3 to 4, say, changes the signature of a canvas that shows this
        // texture, and so makes the screen redraw.
        ++state.version;
        state.signature = signature.value_or(0);
    }
}

void FrameRenderer::DrawScreen(Engine& engine, const std::vector<Camera*>& cameras, Image& target,
                               const PixelBox* only) {
    Painter& painter = PainterFor(screen_, target);
    stats_.redrawn = only != nullptr ? *only : PixelBox::All(target.Width(), target.Height());
    // The clip goes on before the first Clear, so pixels outside the box keep the last frame. `x1`
    // and `y1` are exclusive: x0 = 10 and x1 = 50 give a width of 40.
    if (only != nullptr) {
        painter.PushClipRect({static_cast<float>(only->x0), static_cast<float>(only->y0),
                              static_cast<float>(only->x1 - only->x0),
                              static_cast<float>(only->y1 - only->y0)},
                             glm::mat3(1.0f));
    }
    painter.Clear(clearColour);
    for (Camera* camera : cameras) {
        if (camera->RendersToTexture()) {
            continue;
        }
        if (camera->Background()) {
            painter.Clear(*camera->Background());
        }
        if (only != nullptr) {
            scene_.Render(engine, *camera, painter, target.Width(), target.Height(), *only);
        } else {
            scene_.Render(engine, *camera, painter, target.Width(), target.Height());
        }
        stats_.sceneItems += scene_.LastStats().drawn;
        ++stats_.cameras;
    }
    DrawCanvases(engine, painter, {target.Width(), target.Height()}, nullptr, only);
    // The painter is kept in `screen_` for later frames, so a clip left on it would cut those too.
    if (only != nullptr) {
        painter.PopClip();
    }
}

namespace {

// The box around the parts of a frame that differ from the last one's, or nothing when
// the frames cannot be matched part for part (then the whole frame is drawn).
std::optional<PixelBox> ChangedBox(const std::vector<Footprint>& shown,
                                   const std::vector<Footprint>& next) {
    if (shown.size() != next.size()) {
        return std::nullopt;
    }
    PixelBox changed;
    for (std::size_t i = 0; i < next.size(); ++i) {
        if (shown[i] != next[i]) {
            // Both boxes count, since a moved part must be erased where it was and drawn where it
            // is: from x 10..20 to 30..40 the box spans 10..40.
            changed = changed.Union(shown[i].box).Union(next[i].box);
        }
    }
    return changed;
}

} // namespace

void FrameRenderer::RenderFrame(Engine& engine, Image& target) {
    stats_ = {};
    // Set before any canvas is laid out, so layout uses the widths this renderer's shaper draws.
    engine.Service<TextMeasurement>().measure = measure_;
    const std::vector<Camera*> cameras = CamerasByDepth(engine);
    DrawTextures(engine, cameras, false);
    DrawScreen(engine, cameras, target);
    shownSignature_.reset(); // drawn without a signature: the next check draws again
}

bool FrameRenderer::RenderFrameIfChanged(Engine& engine, Image& target) {
    stats_ = {};
    engine.Service<TextMeasurement>().measure = measure_;
    const std::vector<Camera*> cameras = CamerasByDepth(engine);
    DrawTextures(engine, cameras, true);
    const std::uint64_t signature = ScreenSignature(engine, cameras, target, footprints_);
    // An empty `shownSignature_` equals no value, so the first call, or one after RenderFrame,
    // always draws.
    if (shownSignature_ == signature) {
        return false;
    }
    // Redrawing a box costs about its share of the image; past most of it, the whole frame
    // is as cheap and needs no clip.
    constexpr double kMostOfTheImage = 0.6;
    // A partial redraw relies on the last frame's pixels still being in the image, so another
    // buffer or size needs a whole frame.
    const bool sameTarget = shownPixels_ == target.Data() && shownSize_.width == target.Width() &&
                            shownSize_.height == target.Height();
    const std::optional<PixelBox> changed =
        shownSignature_ && sameTarget ? ChangedBox(shownFootprints_, footprints_) : std::nullopt;
    const double wholeArea = static_cast<double>(target.Width()) * target.Height();
    // An image of 1080 by 1920 has 2,073,600 pixels, so a box under 1,244,160 is drawn alone. An
    // empty box means the change has no footprint, such as a new `clearColour` alone, and the
    // whole frame is drawn.
    if (changed && !changed->Empty() &&
        static_cast<double>(changed->Area()) < kMostOfTheImage * wholeArea) {
        DrawScreen(engine, cameras, target, &*changed);
    } else {
        DrawScreen(engine, cameras, target);
    }
    shownSignature_ = signature;
    shownPixels_ = target.Data();
    shownSize_ = {target.Width(), target.Height()};
    // Swapping keeps both vectors' storage for reuse; ScreenSignature clears the old parts at the
    // next check.
    std::swap(shownFootprints_, footprints_);
    return true;
}

void RenderFrame(Engine& engine, Image& target) {
    // A new renderer holds no textures, so even cameras that redraw on request draw theirs.
    FrameRenderer renderer;
    renderer.RenderFrame(engine, target);
}

} // namespace tamboro::platform
