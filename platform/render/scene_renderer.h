#pragma once

// Draws what an orthographic camera sees of the 3D scene into an image.
//
// Every active and enabled MeshRenderer (mesh or plate) and TextMesh under the roots of the
// engine's loaded scenes is drawn in its object's local XY plane, through the affine map
// from its world transform to the camera's pixels (the camera convention of
// platform/physics.h: the camera looks along its local +Z, local +Y up, visible height
// 2 × orthographic size, width that height × the image's aspect).
//
// - Back faces are culled: an object whose front (local −Z, after its world rotation)
//   does not face the camera is not drawn; one seen edge-on is not drawn either.
// - Objects wholly behind the camera's plane, or whose box falls outside the image, are
//   skipped.
// - Drawing goes far to near by camera depth, each item keyed by the farthest point of its
//   local box (so a plate is drawn before the pieces that lie on it, even when it is
//   tilted); equal depths keep scene order (loaded scenes in load order, each tree depth
//   first, which is the order in which builders created it).
// - Consecutive meshes of one colour are filled as one shape (their union), which keeps
//   the number of fills small.
//
// Objects under a canvas are left out: canvases draw in screen space
// (platform/render/canvas_renderer.h), and a frame is put together by
// platform/render/frame_renderer.h.

#include "platform/render/image.h"
#include "platform/render/painter.h"
#include "platform/render/signature_hash.h"

#include <cstddef>
#include <cstdint>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <optional>
#include <vector>

namespace tamboro::platform {

class Camera;
class Engine;
class MeshRenderer;
class SceneObject;
class TextMesh;

/// What the last frame drew.
struct SceneRenderStats {
    std::size_t drawn = 0;   // mesh renderers, plates and text meshes painted
    std::size_t culled = 0;  // skipped as back faces (or edge-on)
    std::size_t outside = 0; // skipped behind the camera or outside the image
    std::size_t fills = 0;   // calls into the painter
};

/// @code
///   SceneRenderer renderer;
///   renderer.clearColour = glm::vec4(0.95f, 0.94f, 0.9f, 1.0f);
///   renderer.Render(engine, *FindMainCamera(engine), image);
/// @endcode
class SceneRenderer {
public:
    /// Filled over the whole image before drawing; nothing draws over what is there.
    std::optional<glm::vec4> clearColour = glm::vec4(1.0f);

    /// Draws the view of `camera` into `target`.
    void Render(const Engine& engine, const Camera& camera, Image& target);
    /// The same through a painter that draws into an image of `width` × `height` pixels
    /// (keeping one painter across frames saves setting it up each time).
    void Render(const Engine& engine, const Camera& camera, Painter& painter, int width,
                int height);
    /// The same, leaving out the items whose footprint misses `only` (the painter clips
    /// to it): inside `only` the pixels are those of a whole render.
    void Render(const Engine& engine, const Camera& camera, Painter& painter, int width, int height,
                const PixelBox& only);

    /// Finds what `camera` sees in an image of `width` × `height` pixels without drawing it,
    /// and returns a hash of everything the drawing is made from: two calls that return the
    /// same value draw the same pixels.
    /// With `footprints`, each item's footprint is appended to it in draw order.
    std::uint64_t Signature(const Engine& engine, const Camera& camera, int width, int height,
                            std::vector<Footprint>* footprints = nullptr);

    const SceneRenderStats& LastStats() const { return stats_; }

private:
    enum class ItemKind : std::uint8_t { Mesh, Plate, Text };
    struct Item {
        ItemKind kind;
        const void* drawable; // MeshRenderer or TextMesh, by kind
        glm::mat3 toPixels;   // local XY → pixels
        float depth;          // farthest camera depth of the item's box
    };
    // The camera's pixels: pixel = centre + (view.x, −view.y) × scale.
    struct Frame {
        float scale;      // pixels per world unit
        glm::vec2 centre; // pixel of the camera's axis
        glm::vec2 size;   // image size in pixels
    };
    // One object placed in camera space.
    struct Placement {
        glm::mat4 toView;       // local → camera space
        glm::quat viewRotation; // local axes → camera axes
    };

    /// Collects and sorts the items `camera` sees; false when it sees nothing at that size.
    bool Prepare(const Engine& engine, const Camera& camera, int width, int height);
    void Collect(const SceneObject& object, const Placement& parent, const Frame& frame);
    void AddMeshRenderer(const MeshRenderer& renderer, const Placement& placed, const Frame& frame);
    void AddTextMesh(const TextMesh& text, const Placement& placed, const Frame& frame);
    void Draw(Painter& painter, const PixelBox* only);
    Footprint FootprintOf(const Item& item) const;
    /// Whether item `index` is filled in one batch with the one before it.
    bool JoinsBatch(std::size_t index) const;
    std::vector<Footprint> BatchFootprints() const;
    void AppendToBatch(const Item& item);
    void FlushBatch(Painter& painter);

    std::vector<Item> items_;
    glm::ivec2 size_{0, 0}; // of the image items_ were collected for
    Mesh2D batch_;
    glm::vec4 batchColour_{0.0f};
    SceneRenderStats stats_;
};

} // namespace tamboro::platform
