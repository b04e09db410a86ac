// Feeds arbitrary bytes to the SVG path filler: it must never crash, and must give
// either a clean error with an empty mesh or a mesh whose indices and vertices are sound.

#include "platform/widgets.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace {

void Check(bool condition) {
    if (!condition) {
        __builtin_trap();
    }
}

void CheckMesh(const tamboro::platform::Mesh2D& mesh) {
    Check(!mesh.Empty());
    Check(mesh.indices.size() % 3 == 0);
    for (const std::uint32_t index : mesh.indices) {
        Check(index < mesh.vertices.size());
    }
    // Every triangle is counter-clockwise (y up) with positive area, as the filler promises.
    for (std::size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
        const glm::dvec2 a = mesh.vertices[mesh.indices[i]];
        const glm::dvec2 b = mesh.vertices[mesh.indices[i + 1]];
        const glm::dvec2 c = mesh.vertices[mesh.indices[i + 2]];
        Check((b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x) > 0.0);
    }
    for (const glm::vec2& v : mesh.vertices) {
        Check(std::abs(v.x) <= tamboro::platform::kSvgMaxCoordinate &&
              std::abs(v.y) <= tamboro::platform::kSvgMaxCoordinate);
    }
    Check(std::isfinite(mesh.Area()) && mesh.Area() > 0.0);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const tamboro::platform::Result<tamboro::platform::Mesh2D> result =
        tamboro::platform::FillSvgPath(text);
    if (result.HasValue()) {
        CheckMesh(result.Value());
    } else {
        Check(result.Error().size() < 300);
    }
    return 0;
}
