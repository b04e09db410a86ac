#pragma once

// Drawables of the 3D scene: mesh renderers (meshes and plates); text meshes are in
// platform/text_mesh.h.
//
// Both draw in their object's local XY plane. The side that faces local −Z is the front:
// an unrotated object is seen from a camera that looks along +Z (see the camera convention
// in platform/physics.h), and an object turned so that its front faces away from the camera
// is not drawn (back-face culling). The renderer (platform/render/scene_renderer.h) draws
// what a camera sees.

#include "platform/engine.h"
#include "platform/tween.h"
#include "platform/widgets.h"

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>
#include <memory>

namespace tamboro::platform {

/// What a MeshRenderer draws.
enum class MeshRendererKind {
    Mesh,  // a triangle mesh in local units
    Plate, // a rounded rectangle centred on the object's origin
};

/// The shape of a plate: a rounded rectangle of `size` local units centred on the origin,
/// filled with the renderer's colour and outlined when `outlineWidth` is positive.
struct PlateShape {
    glm::vec2 size{1.0f, 1.0f};
    /// Clamped to half the shorter side when drawn.
    float cornerRadius = 0.0f;
    glm::vec4 outline{0.0f};
    float outlineWidth = 0.0f; // local units, centred on the edge
};

/// An axis-aligned box of the local XY plane.
struct LocalBounds {
    glm::vec2 min{0.0f};
    glm::vec2 max{0.0f};
};

/// Draws a flat triangle mesh, or a plate, in its object's local XY plane with one colour.
/// The colour is the tween and animator colour (Tintable); the opacity (Fadable) multiplies
/// its alpha. A disabled renderer draws nothing. Meshes are shared, immutable values, so
/// many renderers can draw one filled outline without copying it.
/// @code
///   auto& head = object.AddComponent<MeshRenderer>();
///   head.SetMesh(EllipseMesh(0.6f, 0.45f));
///   head.SetColour({0, 0, 0, 1});
/// @endcode
class MeshRenderer : public Component, public Tintable, public Fadable {
public:
    MeshRendererKind Kind() const { return kind_; }

    /// Draws `mesh` from now on (the kind becomes Mesh).
    void SetMesh(Mesh2D mesh);
    /// Draws a mesh shared with other renderers; null draws nothing.
    void SetSharedMesh(std::shared_ptr<const Mesh2D> mesh);
    /// The mesh drawn; empty for a plate or when none was set.
    const Mesh2D& Mesh() const;
    const std::shared_ptr<const Mesh2D>& SharedMesh() const { return mesh_; }

    /// Draws a plate of that shape from now on (the kind becomes Plate).
    void SetPlate(const PlateShape& plate);
    const PlateShape& Plate() const { return plate_; }

    const glm::vec4& Colour() const { return colour_; }
    void SetColour(const glm::vec4& colour) { colour_ = colour; }
    float Opacity() const { return opacity_; }
    void SetOpacity(float opacity);
    /// The colour as drawn: alpha multiplied by the opacity.
    glm::vec4 DrawnColour() const;

    /// Snaps each rectangle of the mesh (four vertices in RectMesh order) to whole pixels
    /// across its thin side, so hairlines such as staff lines and stems are drawn crisp and
    /// equally thick at every scale: at least one pixel, centred on the nearest pixel edge.
    /// Meshes of other shapes are drawn as they are.
    void SetPixelSnap(bool snap) { pixelSnap_ = snap; }
    bool PixelSnap() const { return pixelSnap_; }

    /// The local box that holds what is drawn (a plate's outline included).
    const LocalBounds& Bounds() const { return bounds_; }

    glm::vec4 TweenColour() const override { return colour_; }
    void SetTweenColour(const glm::vec4& colour) override { colour_ = colour; }
    float TweenOpacity() const override { return opacity_; }
    void SetTweenOpacity(float opacity) override { SetOpacity(opacity); }

private:
    MeshRendererKind kind_ = MeshRendererKind::Mesh;
    std::shared_ptr<const Mesh2D> mesh_;
    PlateShape plate_;
    glm::vec4 colour_{1.0f, 1.0f, 1.0f, 1.0f};
    float opacity_ = 1.0f;
    bool pixelSnap_ = false;
    LocalBounds bounds_;
};

} // namespace tamboro::platform
