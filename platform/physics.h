#pragma once

// Hit areas and the ray cast from the main camera.
//
// Camera convention (shared with the renderer): a camera sits at its object's world
// position and looks along its own local +Z axis, with local +X to the right of the screen
// and local +Y up. An unrotated camera so looks along world +Z, into the screen: objects
// with a larger z are farther away. An orthographic camera sees a box whose height is
// 2 × orthographic size world units and whose width is that height × the screen's aspect
// (width / height in pixels). Screen pixels have their origin at the bottom-left corner,
// with y growing upward, as touches report them.

#include "platform/camera.h"
#include "platform/engine.h"

#include <glm/glm.hpp>
#include <optional>

namespace tamboro::platform {

/// A ray in world space; `direction` has unit length.
struct Ray {
    glm::vec3 origin{0.0f};
    glm::vec3 direction{0.0f, 0.0f, 1.0f};
};

/// What a ray cast hit: the object that carries the collider, the distance along the ray
/// from its origin, and the world point hit.
struct RaycastHit {
    SceneObject* object = nullptr;
    float distance = 0.0f;
    glm::vec3 point{0.0f};
};

/// An axis-aligned box in its object's local space, given by its centre and its full size
/// along each local axis. The object's world transform (position, rotation, scale of the
/// object and its parents) places the box in the world, so a rotated or scaled object turns
/// and stretches its box with it.
/// @code
///   BoxCollider& area = spinner.AddComponent<BoxCollider>();
///   area.SetSize({2.0f, 3.0f, 0.5f});
/// @endcode
class BoxCollider : public Component {
public:
    const glm::vec3& Center() const { return center_; }
    void SetCenter(const glm::vec3& center) { center_ = center; }
    /// Full extent along each local axis; the sign of a component is ignored.
    const glm::vec3& Size() const { return size_; }
    void SetSize(const glm::vec3& size) { size_ = size; }

    /// Distance along `ray` to where it enters the box, or nothing when it misses. A box
    /// that holds the ray's origin is hit at distance 0; a box wholly behind the origin is
    /// missed. A box whose object has a degenerate transform (a zero scale) is never hit.
    std::optional<float> Intersect(const Ray& ray) const;

private:
    glm::vec3 center_{0.0f};
    glm::vec3 size_{1.0f};
};

/// The ray through `screenPixel` of an orthographic camera drawing into a surface of
/// `screen` pixels: it starts on the camera's plane, at the world point that the pixel
/// shows, and runs along the camera's forward axis (see the convention above). Nothing
/// for an empty surface.
std::optional<Ray> ScreenPointToRay(const Camera& camera, ScreenSize screen, glm::vec2 screenPixel);

/// The nearest hit of `ray` among the active and enabled box colliders of every loaded
/// scene; on equal distances the collider found first (scene load order, depth first)
/// wins. Nothing when no collider is hit.
std::optional<RaycastHit> Raycast(const Engine& engine, const Ray& ray);

/// Casts the ray through `screenPixel` of the main camera (FindMainCamera) over the
/// engine's screen. Nothing without a main camera or when no collider is hit.
/// @code
///   if (auto hit = RaycastFromMainCamera(engine, touch.position)) { Pressed(*hit->object); }
/// @endcode
std::optional<RaycastHit> RaycastFromMainCamera(const Engine& engine, glm::vec2 screenPixel);

} // namespace tamboro::platform
