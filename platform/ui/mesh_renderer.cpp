/*
 * Holds what a renderer draws, either a triangle mesh or a plate shape, together with its local
 * bounds and an opacity. Both mesh setters end in SetSharedMesh, which filters the indices and
 * then computes the bounds, while SetPlate takes the other path and drops the mesh. Bounds are
 * computed when the shape is set, so new geometry has to come in through a setter for them to
 * follow.
 */
#include "platform/mesh_renderer.h"

#include "platform/log.h"

#include <algorithm>
#include <cmath>
#include <fmt/format.h>
#include <limits>

namespace tamboro::platform {
namespace {

const Mesh2D& EmptyMesh() {
    static const Mesh2D empty;
    return empty;
}

LocalBounds BoundsOf(const Mesh2D& mesh) {
    if (mesh.vertices.empty()) {
        return {};
    }
    constexpr float kInf = std::numeric_limits<float>::infinity();
    LocalBounds bounds{{kInf, kInf}, {-kInf, -kInf}};
    for (const glm::vec2& vertex : mesh.vertices) {
        bounds.min = glm::min(bounds.min, vertex);
        bounds.max = glm::max(bounds.max, vertex);
    }
    return bounds;
}

LocalBounds BoundsOf(const PlateShape& plate) {
    const float outline = std::isfinite(plate.outlineWidth) && plate.outlineWidth > 0.0f
                              ? plate.outlineWidth * 0.5f
                              : 0.0f;
    // Half the outline width is added on each side, and abs keeps min below max for a negative
    // size: 4 by 2 with outline 0.2 gives corners (-2.1, -1.1) and (2.1, 1.1).
    const glm::vec2 half = glm::abs(plate.size) * 0.5f + outline;
    return {-half, half};
}

// Triangles whose three indices all name vertices of the mesh.
std::size_t ValidTriangleCount(const Mesh2D& mesh) {
    std::size_t valid = 0;
    // Comparing i + 2 with the size avoids size - 2, which would wrap for fewer than two indices.
    // One or two trailing indices are skipped.
    for (std::size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
        const std::size_t n = mesh.vertices.size();
        if (mesh.indices[i] < n && mesh.indices[i + 1] < n && mesh.indices[i + 2] < n) {
            ++valid;
        }
    }
    return valid;
}

Mesh2D WithoutBadTriangles(const Mesh2D& mesh) {
    Mesh2D kept{.vertices = mesh.vertices, .indices = {}};
    const std::size_t n = mesh.vertices.size();
    for (std::size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
        if (mesh.indices[i] < n && mesh.indices[i + 1] < n && mesh.indices[i + 2] < n) {
            kept.indices.insert(kept.indices.end(), mesh.indices.begin() + static_cast<long>(i),
                                mesh.indices.begin() + static_cast<long>(i) + 3);
        }
    }
    return kept;
}

// Infinity of either sign counts as fully opaque, as NaN does; only finite values are clamped.
float Clamped(float opacity) {
    return std::isfinite(opacity) ? std::clamp(opacity, 0.0f, 1.0f) : 1.0f;
}

} // namespace

void MeshRenderer::SetMesh(Mesh2D mesh) {
    SetSharedMesh(std::make_shared<const Mesh2D>(std::move(mesh)));
}

void MeshRenderer::SetSharedMesh(std::shared_ptr<const Mesh2D> mesh) {
    kind_ = MeshRendererKind::Mesh;
    // The renderer merges meshes into batches, where a stray index would reach into another
    // mesh's vertices: such triangles are dropped here, once.
    if (mesh && mesh->indices.size() != ValidTriangleCount(*mesh) * 3) {
        Log::Error(fmt::format("MeshRenderer on '{}': {} index(es) do not form triangles of the "
                               "mesh's {} vertices; those triangles are dropped",
                               Object().Name(),
                               mesh->indices.size() - ValidTriangleCount(*mesh) * 3,
                               mesh->vertices.size()));
        // The incoming mesh is const and may have other owners, so a filtered copy replaces it
        // here and theirs stays as it was.
        mesh = std::make_shared<const Mesh2D>(WithoutBadTriangles(*mesh));
    }
    mesh_ = std::move(mesh);
    bounds_ = mesh_ ? BoundsOf(*mesh_) : LocalBounds{};
}

// A null mesh or a plate yields the static empty mesh, so the returned reference is valid in
// either state.
const Mesh2D& MeshRenderer::Mesh() const {
    return kind_ == MeshRendererKind::Mesh && mesh_ ? *mesh_ : EmptyMesh();
}

void MeshRenderer::SetPlate(const PlateShape& plate) {
    kind_ = MeshRendererKind::Plate;
    plate_ = plate;
    mesh_.reset();
    bounds_ = BoundsOf(plate_);
}

void MeshRenderer::SetOpacity(float opacity) {
    opacity_ = Clamped(opacity);
}

glm::vec4 MeshRenderer::DrawnColour() const {
    return {colour_.r, colour_.g, colour_.b, colour_.a * opacity_};
}

} // namespace tamboro::platform
