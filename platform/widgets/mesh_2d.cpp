/*
 * Sums the areas of the triangles that the index list describes, whatever their winding.
 */
#include "platform/widgets.h"

#include <cmath>

namespace tamboro::platform {

double Mesh2D::Area() const {
    double total = 0.0;
    for (std::size_t i = 0; i + 2 < indices.size(); i += 3) {
        // A triangle with an index past the vertices adds nothing.
        if (indices[i] >= vertices.size() || indices[i + 1] >= vertices.size() ||
            indices[i + 2] >= vertices.size()) {
            continue;
        }
        const glm::dvec2 a = vertices[indices[i]];
        const glm::dvec2 b = vertices[indices[i + 1]];
        const glm::dvec2 c = vertices[indices[i + 2]];
        // Half the cross product of two edges: (0,0), (4,0), (0,3) gives 12 / 2 = 6.
        total += std::abs((b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x)) / 2.0;
    }
    return total;
}

} // namespace tamboro::platform
