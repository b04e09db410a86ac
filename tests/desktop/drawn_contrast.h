#pragma once

// Text contrast read from drawn pixels, as WCAG measures it.

#include "platform/render/image.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <glm/glm.hpp>
#include <map>

namespace tamboro::test_support {

// WCAG relative luminance of a drawn (opaque) pixel.
inline float Luminance(const glm::vec4& c) {
    const auto linear = [](float v) {
        return v <= 0.04045f ? v / 12.92f : std::pow((v + 0.055f) / 1.055f, 2.4f);
    };
    return 0.2126f * linear(c.r) + 0.7152f * linear(c.g) + 0.0722f * linear(c.b);
}

inline float Contrast(float a, float b) {
    return (std::max(a, b) + 0.05f) / (std::min(a, b) + 0.05f);
}

// The contrast of a label's text against what is behind it, read from the drawn pixels of
// the middle of its box: the commonest colour there is the ground, the pixel that differs
// most from it is the core of a stroke.
inline float DrawnContrast(const platform::Image& image, glm::ivec2 min, glm::ivec2 max) {
    std::map<std::uint32_t, int> counts;
    for (int y = min.y; y < max.y; ++y) {
        for (int x = min.x; x < max.x; ++x) {
            ++counts[image.RawPixel(x, y)];
        }
    }
    if (counts.empty()) {
        return 0.0f;
    }
    const auto ground = std::max_element(counts.begin(), counts.end(),
                                         [](auto a, auto b) { return a.second < b.second; });
    glm::ivec2 at{-1};
    for (int y = min.y; y < max.y && at.x < 0; ++y) {
        for (int x = min.x; x < max.x; ++x) {
            if (image.RawPixel(x, y) == ground->first) {
                at = {x, y};
                break;
            }
        }
    }
    const float groundLuminance = Luminance(image.Pixel(at.x, at.y));
    float best = 1.0f;
    for (int y = min.y; y < max.y; ++y) {
        for (int x = min.x; x < max.x; ++x) {
            best = std::max(best, Contrast(groundLuminance, Luminance(image.Pixel(x, y))));
        }
    }
    return best;
}

} // namespace tamboro::test_support
