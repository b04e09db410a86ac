#pragma once

// The outline of a triangle mesh: what the painter hands to cairo instead of the
// triangles, so cairo sorts far fewer edges and shared edges cannot show seams.

#include "platform/widgets.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace tamboro::platform {

struct MeshOutline {
    /// Closed loops of vertex indices. Filled with the nonzero rule they cover exactly
    /// the union of the mesh's triangles.
    std::vector<std::vector<std::uint32_t>> loops;
    /// Triangles left out because an index lies beyond the vertices.
    std::size_t badTriangles = 0;
};

/// Turns every triangle counter-clockwise, then cancels each edge that two triangles
/// share in opposite directions. What is left is still a set of closed loops with the
/// same winding number everywhere as the triangles together, so its nonzero fill is
/// their union, whichever way the loops are chained.
MeshOutline OutlineOf(const Mesh2D& mesh);

} // namespace tamboro::platform
