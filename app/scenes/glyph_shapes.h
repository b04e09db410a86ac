#pragma once

// Mesh shapes of the notation art, in staff spaces (the distance between two staff lines),
// y up. Shapes may overlap themselves: the renderer fills the union of their triangles.

#include "platform/widgets.h"

#include <glm/vec2.hpp>
#include <vector>

namespace tamboro::art {

/// An axis-aligned rectangle from `low` to `high`.
platform::Mesh2D RectMesh(glm::vec2 low, glm::vec2 high);

/// A filled ellipse with radii `radii`, turned by `degrees` counter-clockwise.
platform::Mesh2D EllipseMesh(glm::vec2 centre, glm::vec2 radii, float degrees = 0.0f,
                             int segments = 28);

/// A straight stroke of `width` from `from` to `to`, with square ends.
platform::Mesh2D StrokeMesh(glm::vec2 from, glm::vec2 to, float width);

/// One point of a stroke of varying width.
struct StrokePoint {
    glm::vec2 at;
    float width;
};

/// A stroke through `points` with round joins and round ends; each segment takes the width
/// of its first point.
platform::Mesh2D PolylineMesh(const std::vector<StrokePoint>& points);

/// The points of a quadratic Bézier from `a` to `c` with control `b`, `steps` segments,
/// widths blended from `widthA` to `widthC`.
std::vector<StrokePoint> QuadraticStroke(glm::vec2 a, glm::vec2 b, glm::vec2 c, float widthA,
                                         float widthC, int steps = 8);

/// Adds the triangles of `part` to `mesh`.
void Append(platform::Mesh2D& mesh, const platform::Mesh2D& part);

} // namespace tamboro::art
