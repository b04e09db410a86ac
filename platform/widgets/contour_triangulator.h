#pragma once

// Ear clipping of one flattened subpath.

#include "platform/widgets/svg_path_parser.h"

#include <cstdint>
#include <glm/vec2.hpp>
#include <string>
#include <vector>

namespace tamboro::platform::svg {

struct Triangulation {
    /// The subpath's points without repeats and without points on a straight run.
    std::vector<glm::dvec2> vertices;
    /// Three indices into `vertices` per triangle, each of positive signed area.
    std::vector<std::uint32_t> indices;
    /// Empty on success; otherwise names the subpath by its position in the path data.
    std::string error;
};

/// Triangulates a simple polygon of either winding. A polygon with fewer than three
/// distinct points off one line, or whose edges cross, gives an error.
Triangulation TriangulateContour(const Contour& contour);

} // namespace tamboro::platform::svg
