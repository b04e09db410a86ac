/*
 * Turns simple outlines into triangle meshes: a list of vertices and a list of indices, three to a
 * triangle. Rectangles, ellipses and straight strokes are computed directly. A stroke of varying
 * width is assembled from quads and discs that Append merges into one mesh. Curves take two steps:
 * QuadraticStroke only samples points, and PolylineMesh makes the triangles from them.
 */
#include "app/scenes/glyph_shapes.h"

#include <cmath>
#include <glm/geometric.hpp>
#include <numbers>

namespace tamboro::art {

using platform::Mesh2D;

// The vertex count is read before the insert, since it is the offset for the new indices: with 4
// vertices present, the part's 0, 1, 2 become 4, 5, 6. The two arguments must be different meshes.
void Append(Mesh2D& mesh, const Mesh2D& part) {
    const auto first = static_cast<std::uint32_t>(mesh.vertices.size());
    mesh.vertices.insert(mesh.vertices.end(), part.vertices.begin(), part.vertices.end());
    for (const std::uint32_t index : part.indices) {
        mesh.indices.push_back(first + index);
    }
}

Mesh2D RectMesh(glm::vec2 low, glm::vec2 high) {
    return {.vertices = {low, {high.x, low.y}, high, {low.x, high.y}},
            .indices = {0, 1, 2, 0, 2, 3}};
}

Mesh2D EllipseMesh(glm::vec2 centre, glm::vec2 radii, float degrees, int segments) {
    const float turn = degrees * std::numbers::pi_v<float> / 180.0f;
    const glm::vec2 axisX(std::cos(turn), std::sin(turn));
    const glm::vec2 axisY(-axisX.y, axisX.x);
    Mesh2D mesh;
    mesh.vertices.push_back(centre);
    for (int i = 0; i < segments; ++i) {
        const float angle =
            2.0f * std::numbers::pi_v<float> * static_cast<float>(i) / static_cast<float>(segments);
        mesh.vertices.push_back(centre + axisX * (radii.x * std::cos(angle)) +
                                axisY * (radii.y * std::sin(angle)));
        // Vertex 0 is the centre and the rim starts at 1. The last triangle wraps to the first rim
        // vertex: with 28 segments it is 0, 28, 1.
        const auto next = static_cast<std::uint32_t>(i + 1 < segments ? i + 2 : 1);
        mesh.indices.insert(mesh.indices.end(), {0u, static_cast<std::uint32_t>(i + 1), next});
    }
    return mesh;
}

Mesh2D StrokeMesh(glm::vec2 from, glm::vec2 to, float width) {
    // Half a width is added beyond both ends, so a stroke from x = 0 to 1 with width 0.2 covers
    // -0.1 to 1.1. The ends must differ, as a zero vector has no direction.
    const glm::vec2 along = glm::normalize(to - from) * (width * 0.5f);
    const glm::vec2 across(-along.y, along.x);
    const glm::vec2 a = from - along;
    const glm::vec2 b = to + along;
    return {.vertices = {a - across, b - across, b + across, a + across},
            .indices = {0, 1, 2, 0, 2, 3}};
}

Mesh2D PolylineMesh(const std::vector<StrokePoint>& points) {
    Mesh2D mesh;
    for (std::size_t i = 0; i + 1 < points.size(); ++i) {
        const glm::vec2 from = points[i].at;
        const glm::vec2 to = points[i + 1].at;
        // Coinciding points give no direction to normalise, so they get no quad, but their discs
        // are still drawn.
        if (glm::length(to - from) < 1e-6f) {
            continue;
        }
        // The quad tapers from this point's width to the next one's: widths 0.24 and 0.46 give
        // half-widths 0.12 and 0.23.
        const glm::vec2 across =
            glm::normalize(glm::vec2(from.y - to.y, to.x - from.x)) * (points[i].width * 0.5f);
        const glm::vec2 acrossEnd =
            glm::normalize(glm::vec2(from.y - to.y, to.x - from.x)) * (points[i + 1].width * 0.5f);
        Append(mesh, {.vertices = {from - across, to - acrossEnd, to + acrossEnd, from + across},
                      .indices = {0, 1, 2, 0, 2, 3}});
    }
    for (const StrokePoint& point : points) {
        Append(mesh, EllipseMesh(point.at, glm::vec2(point.width * 0.5f), 0.0f, 12));
    }
    return mesh;
}

// Returns steps + 1 points, both ends included; steps must be at least 1, since it is the divisor.
// Halfway, the weights of a, b and c are 0.25, 0.5 and 0.25.
std::vector<StrokePoint> QuadraticStroke(glm::vec2 a, glm::vec2 b, glm::vec2 c, float widthA,
                                         float widthC, int steps) {
    std::vector<StrokePoint> points;
    for (int i = 0; i <= steps; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(steps);
        const float u = 1.0f - t;
        points.push_back(
            {u * u * a + 2.0f * u * t * b + t * t * c, widthA + (widthC - widthA) * t});
    }
    return points;
}

} // namespace tamboro::art
