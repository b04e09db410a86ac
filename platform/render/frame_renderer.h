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
#include "platform/render/signature_hash.h"
#include "platform/render/text_shaper.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace tamboro::platform {

struct FrameRenderStats {
    std::size_t cameras = 0;    // camera views drawn
    std::size_t canvases = 0;   // canvases drawn
    std::size_t graphics = 0;   // canvas graphics painted
    std::size_t sceneItems = 0; // 3D drawables painted
    PixelBox redrawn;           // the part of the screen drawn (all of it for a whole frame)
};

/// Draws frames and keeps what carries over from one frame to the next: loaded pictures,
/// shaped text, the cameras' target textures.
/// @code
///   FrameRenderer renderer;
///   Result<Image> frame = Image::Create(1080, 1920);
///   renderer.RenderFrame(engine, frame.Value()); // after engine.Tick(dt)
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
    /// The same, but only when the frame would differ from what this renderer last drew
    /// into `target`: what every camera sees and every canvas shows is hashed first (no
    /// pixels are touched), and an unchanged frame is not drawn. A camera's target texture
    /// is redrawn only when what it is drawn from changed too. Of a changed frame only the
    /// box around the parts that changed is drawn again (clipped to it, so its pixels are
    /// those of a whole frame), unless that box is most of the image. Returns whether it
    /// drew.
    bool RenderFrameIfChanged(Engine& engine, Image& target);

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
    void DrawCanvases(Engine& engine, Painter& painter, ScreenSize pixels, const Camera* target,
                      const PixelBox* only = nullptr);
    std::uint64_t CanvasesSignature(Engine& engine, ScreenSize pixels, const Camera* target,
                                    std::vector<Footprint>* footprints = nullptr);
    std::uint64_t TextureSignature(Engine& engine, Camera& camera, ScreenSize size);
    std::uint64_t ScreenSignature(Engine& engine, const std::vector<Camera*>& cameras,
                                  const Image& target, std::vector<Footprint>& footprints);
    /// Draws the cameras' target textures; with `onlyChanged`, a texture whose signature is
    /// the one it was last drawn from is kept.
    void DrawTextures(Engine& engine, const std::vector<Camera*>& cameras, bool onlyChanged);
    void DrawScreen(Engine& engine, const std::vector<Camera*>& cameras, Image& target,
                    const PixelBox* only = nullptr);

    AssetLibrary assets_;
    TextShaper shaper_;
    SceneRenderer scene_;
    CanvasRenderer canvas_;
    std::shared_ptr<const LabelMeasure> measure_;
    std::map<std::string, Image> textures_;
    std::map<std::string, Surface> textureSurfaces_;
    struct TextureState {
        std::uint64_t version = 0;   // counts the texture's redraws
        std::uint64_t signature = 0; // what it was last drawn from
    };
    std::map<std::string, TextureState> textureStates_;
    std::optional<std::uint64_t> shownSignature_; // of the last frame drawn to the screen
    std::vector<Footprint> shownFootprints_;      // its parts, in draw order
    std::vector<Footprint> footprints_;           // the parts of the frame being checked
    const std::uint32_t* shownPixels_ = nullptr;  // the image it was drawn into
    ScreenSize shownSize_;
    Surface screen_;
    FrameRenderStats stats_;
};

/// Draws one frame of `engine` into `target` with a renderer made for this call (pictures
/// and text are loaded afresh; keep a FrameRenderer for frame after frame).
void RenderFrame(Engine& engine, Image& target);

} // namespace tamboro::platform
