#pragma once

// 2D affine maps as glm::mat3 (column-major, last row 0 0 1): pixel = M * (x, y, 1).

#include <cmath>
#include <glm/mat3x3.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace tamboro::platform::affine {

inline glm::mat3 Translation(glm::vec2 offset) {
    glm::mat3 m(1.0f);
    m[2] = glm::vec3(offset, 1.0f);
    return m;
}

inline glm::mat3 Scaling(glm::vec2 factors) {
    glm::mat3 m(1.0f);
    m[0][0] = factors.x;
    m[1][1] = factors.y;
    return m;
}

/// Turns +x toward +y. In pixel space (y down) that is clockwise on screen.
inline glm::mat3 Rotation(float radians) {
    const float c = std::cos(radians);
    const float s = std::sin(radians);
    glm::mat3 m(1.0f);
    m[0] = glm::vec3(c, s, 0.0f);
    m[1] = glm::vec3(-s, c, 0.0f);
    return m;
}

/// Maps a y-up frame whose origin is the image's bottom-left corner to pixels (y down).
inline glm::mat3 YUpToPixels(float imageHeight) {
    return Translation({0.0f, imageHeight}) * Scaling({1.0f, -1.0f});
}

inline glm::vec2 Apply(const glm::mat3& m, glm::vec2 point) {
    return glm::vec2(m * glm::vec3(point, 1.0f));
}

/// Whether the map's six coefficients are finite (its last row is fixed).
inline bool Finite(const glm::mat3& m) {
    for (int column = 0; column < 3; ++column) {
        for (int row = 0; row < 2; ++row) {
            if (!std::isfinite(m[column][row])) {
                return false;
            }
        }
    }
    return true;
}

} // namespace tamboro::platform::affine
