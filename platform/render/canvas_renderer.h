#pragma once

// Draws a canvas (platform/canvas.h) into an image: every graphic in draw order, clipped
// by the masks above it and faded by the opacity groups above it.

#include "platform/canvas.h"
#include "platform/engine.h"
#include "platform/graphics.h"
#include "platform/render/asset_library.h"
#include "platform/render/painter.h"
#include "platform/render/signature_hash.h"
#include "platform/render/text_shaper.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace tamboro::platform {

class Label;
class RawImage;
class SpriteImage;

struct CanvasRenderStats {
    std::size_t drawn = 0;   // graphics painted
    std::size_t skipped = 0; // graphics outside the image or their masks, or invisible
};

/// Finds a named texture (a camera's target texture); null when there is none.
using TextureLookup = std::function<const Image*(const std::string& name)>;

/// How a label's text is set: its font and, with wrapping, the rectangle's width.
TextSetting SettingFor(const Label& label, float wrapWidth);

/// Measures labels with a shaper, as the canvas renderer sets them.
class LabelMeasure : public TextMeasure {
public:
    explicit LabelMeasure(TextShaper& shaper) : shaper_(shaper) {}
    glm::vec2 Measure(const Label& label) const override;
    float MeasureWrapped(const Label& label, float width) const override;

private:
    TextShaper& shaper_;
};

class CanvasRenderer {
public:
    explicit CanvasRenderer(AssetLibrary& assets, TextShaper& shaper)
        : assets_(assets), shaper_(shaper) {}

    /// Lays `canvas` out for `pixels` and draws it through `painter`.
    void Draw(Canvas& canvas, Painter& painter, ScreenSize pixels, const TextureLookup& textures);
    /// The same, leaving out the graphics whose footprint misses `only` (the painter clips
    /// to it): inside `only` the pixels are those of a whole draw.
    void Draw(Canvas& canvas, Painter& painter, ScreenSize pixels, const TextureLookup& textures,
              const PixelBox& only);

    /// Lays `canvas` out for `pixels` and hashes everything its drawing is made from, the
    /// named textures by `textureVersion` (a number that changes whenever a texture is
    /// redrawn): two calls that return the same value draw the same pixels.
    /// With `footprints`, each node's footprint is appended to it in draw order.
    std::uint64_t Signature(Canvas& canvas, ScreenSize pixels,
                            const std::function<std::uint64_t(const std::string&)>& textureVersion,
                            std::vector<Footprint>* footprints = nullptr);

    const CanvasRenderStats& LastStats() const { return stats_; }

private:
    void DrawLayout(const CanvasLayout& layout, Painter& painter, ScreenSize pixels,
                    const TextureLookup& textures, const PixelBox* only);
    void DrawNode(const LayoutNode& node, Painter& painter, const glm::mat3& toPixels,
                  const TextureLookup& textures);
    void DrawSprite(const SpriteImage& image, const LayoutNode& node, Painter& painter,
                    const glm::mat3& transform, glm::vec4 colour);
    void DrawLabel(const Label& label, const LayoutNode& node, Painter& painter,
                   const glm::mat3& transform, glm::vec4 colour);
    void DrawRaw(const RawImage& image, const LayoutNode& node, Painter& painter,
                 const glm::mat3& transform, glm::vec4 colour, const TextureLookup& textures);

    AssetLibrary& assets_;
    TextShaper& shaper_;
    CanvasRenderStats stats_;
    LayoutRect canvasRect_;
};

} // namespace tamboro::platform
