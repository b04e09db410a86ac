#include "platform/widgets.h"
#include "platform/widgets/contour_triangulator.h"
#include "platform/widgets/svg_path_parser.h"

#include <utility>

namespace tamboro::platform {
namespace {

SvgPathResult Failure(std::string message) {
    SvgPathResult failed;
    failed.error = std::move(message);
    return failed;
}

void Append(Mesh2D& mesh, const svg::Triangulation& part) {
    const auto offset = static_cast<std::uint32_t>(mesh.vertices.size());
    for (const glm::dvec2& vertex : part.vertices) {
        mesh.vertices.emplace_back(static_cast<float>(vertex.x), static_cast<float>(vertex.y));
    }
    for (const std::uint32_t index : part.indices) {
        mesh.indices.push_back(offset + index);
    }
}

} // namespace

SvgPathResult FillSvgPath(std::string_view pathData, const SvgFillOptions& options) {
    const svg::FlattenedPath path = svg::FlattenSvgPath(pathData, options);
    if (!path.error.empty()) {
        return Failure(path.error);
    }
    SvgPathResult result;
    for (const svg::Contour& contour : path.contours) {
        const svg::Triangulation part = svg::TriangulateContour(contour);
        if (!part.error.empty()) {
            return Failure(part.error);
        }
        Append(result.mesh, part);
    }
    return result;
}

} // namespace tamboro::platform
