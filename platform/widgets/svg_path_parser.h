#pragma once

// Reads SVG path data into flattened subpaths (curves replaced by chords).

#include "platform/widgets.h"

#include <cstddef>
#include <glm/vec2.hpp>
#include <string>
#include <string_view>
#include <vector>

namespace tamboro::platform::svg {

/// One subpath as a polyline; its outline closes from the last point back to the first.
struct Contour {
    std::vector<glm::dvec2> points;
    /// For each point, the offset in the path data of the command that made it.
    std::vector<std::size_t> sources;
    /// Offset of the command that opened the subpath.
    std::size_t start = 0;
};

struct FlattenedPath {
    std::vector<Contour> contours;
    /// Empty on success; then `contours` holds at least one subpath.
    std::string error;
};

/// Parses and flattens `data`; on error `contours` is empty.
FlattenedPath FlattenSvgPath(std::string_view data, const SvgFillOptions& options);

} // namespace tamboro::platform::svg
