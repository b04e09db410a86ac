/*
 * Casts rays against box colliders and returns the nearest hit. A screen pixel becomes a ray
 * through the main camera's orthographic view, Raycast tries that ray on the active colliders of
 * the loaded scenes, and each box tests it in its own local space by clipping it against three
 * pairs of planes. An empty result means no hit, no main camera or a screen without area.
 */
#include "platform/physics.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

namespace tamboro::platform {
namespace {

/// Narrows the ray's parameter range [tNear, tFar] to one slab of the box; false when
/// the range becomes empty.
bool ClipToSlab(float origin, float direction, float low, float high, float& tNear, float& tFar) {
    // A parallel ray is either between the planes for its whole length or misses them; dividing by
    // zero would give NaN for an origin on a plane. Otherwise origin -5, direction 1 and planes -1
    // and 1 give the range 4 to 6.
    if (direction == 0.0f) {
        return origin >= low && origin <= high;
    }
    float t1 = (low - origin) / direction;
    float t2 = (high - origin) / direction;
    if (t1 > t2) {
        std::swap(t1, t2);
    }
    tNear = std::max(tNear, t1);
    tFar = std::min(tFar, t2);
    return tNear <= tFar;
}

// An object scaled to zero on an axis has no usable inverse, so Intersect reports a miss for it.
bool IsInvertible(const glm::mat4& matrix) {
    const float determinant = glm::determinant(glm::mat3(matrix));
    return std::isfinite(determinant) && std::abs(determinant) > 1e-12f;
}

} // namespace

std::optional<float> BoxCollider::Intersect(const Ray& ray) const {
    const glm::mat4 world = Object().WorldMatrix();
    if (!IsInvertible(world)) {
        return std::nullopt;
    }
    // The ray in the box's local space keeps its parameter: a local point at t maps back
    // to the world point at the same t, so t is the world distance along the unit ray.
    const glm::mat4 toLocal = glm::inverse(world);
    const glm::vec3 origin = glm::vec3(toLocal * glm::vec4(ray.origin, 1.0f));
    // This must not be normalised: under a scale of 2 its length is 0.5, which is what keeps t in
    // world units.
    const glm::vec3 direction = glm::mat3(toLocal) * ray.direction;
    const glm::vec3 half = glm::abs(size_) * 0.5f;
    const glm::vec3 low = center_ - half;
    const glm::vec3 high = center_ + half;

    float tNear = -std::numeric_limits<float>::infinity();
    float tFar = std::numeric_limits<float>::infinity();
    for (int axis = 0; axis < 3; ++axis) {
        if (!ClipToSlab(origin[axis], direction[axis], low[axis], high[axis], tNear, tFar)) {
            return std::nullopt;
        }
    }
    // The box lies wholly behind the origin. When the origin is inside the box, tNear is negative
    // and the result is 0.
    if (tFar < 0.0f) {
        return std::nullopt;
    }
    return std::max(tNear, 0.0f);
}

std::optional<Ray> ScreenPointToRay(const Camera& camera, ScreenSize screen,
                                    glm::vec2 screenPixel) {
    if (screen.width <= 0 || screen.height <= 0) {
        return std::nullopt;
    }
    const auto width = static_cast<float>(screen.width);
    const auto height = static_cast<float>(screen.height);
    const float viewHeight = 2.0f * camera.OrthographicSize();
    const float viewWidth = viewHeight * width / height;
    // Offsets are measured from the screen centre: on a 200 by 100 screen with orthographic size 5
    // the view is 20 by 10, and pixel (150, 50) gives x = 5, y = 0.
    const float x = (screenPixel.x / width - 0.5f) * viewWidth;
    const float y = (screenPixel.y / height - 0.5f) * viewHeight;

    const SceneObject& object = camera.Object();
    const glm::quat rotation = object.WorldRotation();
    const glm::vec3 right = rotation * glm::vec3(1.0f, 0.0f, 0.0f);
    const glm::vec3 up = rotation * glm::vec3(0.0f, 1.0f, 0.0f);
    const glm::vec3 forward = glm::normalize(rotation * glm::vec3(0.0f, 0.0f, 1.0f));
    return Ray{object.WorldPosition() + right * x + up * y, forward};
}

std::optional<RaycastHit> Raycast(const Engine& engine, const Ray& ray) {
    std::optional<RaycastHit> nearest;
    for (const Scene* scene : engine.LoadedScenes()) {
        for (const SceneObject* root : scene->RootObjects()) {
            for (const BoxCollider* collider : root->GetComponentsInChildren<BoxCollider>()) {
                if (!collider->IsActiveAndEnabled()) {
                    continue;
                }
                const std::optional<float> distance = collider->Intersect(ray);
                // At equal distances the collider visited first stays the hit.
                if (!distance || (nearest && *distance >= nearest->distance)) {
                    continue;
                }
                nearest = RaycastHit{&collider->Object(), *distance,
                                     ray.origin + ray.direction * *distance};
            }
        }
    }
    return nearest;
}

std::optional<RaycastHit> RaycastFromMainCamera(const Engine& engine, glm::vec2 screenPixel) {
    const Camera* camera = FindMainCamera(engine);
    if (camera == nullptr) {
        return std::nullopt;
    }
    const std::optional<Ray> ray = ScreenPointToRay(*camera, engine.Screen(), screenPixel);
    if (!ray) {
        return std::nullopt;
    }
    return Raycast(engine, *ray);
}

} // namespace tamboro::platform
