#pragma once

// One call draws a whole frame of the engine into an image: the entry point of the
// desktop window, the scripted runner and the snapshots.
//
// Order of a frame:
//   1. The image is cleared to `clearColour`.
//   2. Every active and enabled camera with a target texture draws its scene into that
//      texture (cleared to its background, else transparent), ascending depth; canvases
//      that target the camera draw over it in their sorting order. A camera that redraws
//      on request is skipped while its texture has the right size and no request waits.
//   3. Every other camera draws its scene into the image in ascending depth (equal depths
//      in scene order), each first filling the image with its background when it has one.
//   4. The screen canvases draw over everything in ascending sorting order
//      (PointerEvents::Canvases).
// Canvases are laid out for the image's pixel size, so a frame can be drawn at any size;
// keep the engine's screen equal to the window's pixels so touches land on what is drawn.
// The renderer also lends the engine its text measure, so labels that fit their text are
// laid out with the widths it draws.

#include "platform/engine.h"
#include "platform/render/asset_library.h"
#include "platform/render/canvas_renderer.h"
#include "platform/render/image.h"
#include "platform/render/painter.h"
#include "platform/render/scene_renderer.h"
#include "platform/render/text_shaper.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>

namespace tamboro::platform {

struct FrameRenderStats {
    std::size_t cameras = 0;    // camera views drawn
    std::size_t canvases = 0;   // canvases drawn
    std::size_t graphics = 0;   // canvas graphics painted
    std::size_t sceneItems = 0; // 3D drawables painted
};

/// Draws frames and keeps what carries over from one frame to the next: loaded pictures,
/// shaped text, the cameras' target textures.
/// @code
///   FrameRenderer renderer;
///   ImageResult frame = Image::Create(1080, 1920);
///   renderer.RenderFrame(engine, *frame.image); // after engine.Tick(dt)
/// @endcode
class FrameRenderer {
public:
    glm::vec4 clearColour{0.0f, 0.0f, 0.0f, 1.0f};

    explicit FrameRenderer(std::filesystem::path assetRoot = DefaultAssetRoot());
    ~FrameRenderer();
    FrameRenderer(const FrameRenderer&) = delete;
    FrameRenderer& operator=(const FrameRenderer&) = delete;

    /// Draws one frame of `engine` into `target` (see the top of this file).
    void RenderFrame(Engine& engine, Image& target);

    /// A camera's target texture as last drawn; null when no camera drew into it yet.
    const Image* Texture(const std::string& name) const;

    const FrameRenderStats& LastStats() const { return stats_; }
    AssetLibrary& Assets() { return assets_; }

private:
    struct Surface {
        Image* image = nullptr;
        const std::uint32_t* pixels = nullptr;
        int width = 0;
        int height = 0;
        std::unique_ptr<Painter> painter;
    };

    Painter& PainterFor(Surface& surface, Image& image);
    void DrawCanvases(Engine& engine, Painter& painter, ScreenSize pixels, const Camera* target);

    AssetLibrary assets_;
    TextShaper shaper_;
    SceneRenderer scene_;
    CanvasRenderer canvas_;
    std::shared_ptr<const LabelMeasure> measure_;
    std::map<std::string, Image> textures_;
    std::map<std::string, Surface> textureSurfaces_;
    Surface screen_;
    FrameRenderStats stats_;
};

/// Draws one frame of `engine` into `target` with a renderer made for this call (pictures
/// and text are loaded afresh; keep a FrameRenderer for frame after frame).
void RenderFrame(Engine& engine, Image& target);

} // namespace tamboro::platform
