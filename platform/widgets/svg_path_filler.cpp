#include "platform/widgets.h"
#include "platform/widgets/contour_triangulator.h"
#include "platform/widgets/svg_path_parser.h"

#include <cstddef>
#include <cstdint>
#include <fmt/format.h>
#include <glm/vec2.hpp>
#include <utility>
#include <vector>

namespace tamboro::platform {
namespace {

// Twice the signed area of a triangle of the mesh, from its float vertices.
double TwiceSignedArea(const std::vector<glm::vec2>& vertices, std::uint32_t a, std::uint32_t b,
                       std::uint32_t c) {
    const glm::dvec2 ab = glm::dvec2(vertices[b]) - glm::dvec2(vertices[a]);
    const glm::dvec2 ac = glm::dvec2(vertices[c]) - glm::dvec2(vertices[a]);
    return ab.x * ac.y - ab.y * ac.x;
}

// Appends the part's triangles, leaving out those that rounding to float flattened or
// turned over (a sliver 7e-7 high at y = 54 collapses to a line). Returns how many were kept.
std::size_t Append(Mesh2D& mesh, const svg::Triangulation& part) {
    const auto offset = static_cast<std::uint32_t>(mesh.vertices.size());
    for (const glm::dvec2& vertex : part.vertices) {
        mesh.vertices.emplace_back(static_cast<float>(vertex.x), static_cast<float>(vertex.y));
    }
    std::size_t kept = 0;
    for (std::size_t i = 0; i + 2 < part.indices.size(); i += 3) {
        const std::uint32_t a = offset + part.indices[i];
        const std::uint32_t b = offset + part.indices[i + 1];
        const std::uint32_t c = offset + part.indices[i + 2];
        if (TwiceSignedArea(mesh.vertices, a, b, c) > 0.0) {
            mesh.indices.insert(mesh.indices.end(), {a, b, c});
            ++kept;
        }
    }
    return kept;
}

} // namespace

Result<Mesh2D> FillSvgPath(std::string_view pathData, const SvgFillOptions& options) {
    const svg::FlattenedPath path = svg::FlattenSvgPath(pathData, options);
    if (!path.error.empty()) {
        return Error{path.error};
    }
    Mesh2D mesh;
    for (const svg::Contour& contour : path.contours) {
        const svg::Triangulation part = svg::TriangulateContour(contour);
        if (!part.error.empty()) {
            return Error{part.error};
        }
        if (Append(mesh, part) == 0) {
            return Error{fmt::format("subpath at position {} encloses no area once its points "
                                     "are rounded to float",
                                     contour.start)};
        }
    }
    return mesh;
}

} // namespace tamboro::platform
