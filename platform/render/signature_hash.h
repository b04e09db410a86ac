#pragma once

// A running 64-bit hash (FNV-1a) of what a frame is drawn from, so a renderer can tell a
// frame that would come out the same as the last one without drawing it.

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <glm/glm.hpp>
#include <glm/mat3x3.hpp>
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>
#include <limits>
#include <string_view>
#include <type_traits>

namespace tamboro::platform {

class SignatureHash {
public:
    void AddBytes(const void* data, std::size_t size) {
        const auto* bytes = static_cast<const unsigned char*>(data);
        for (std::size_t i = 0; i < size; ++i) {
            value_ = (value_ ^ bytes[i]) * kPrime;
        }
    }
    template <typename T>
    requires std::is_trivially_copyable_v<T>
    void Add(const T& value) { AddBytes(&value, sizeof(T)); }
    void Add(std::string_view text) {
        Add(text.size());
        AddBytes(text.data(), text.size());
    }
    std::uint64_t Value() const { return value_; }

private:
    static constexpr std::uint64_t kOffset = 14695981039346656037ULL;
    static constexpr std::uint64_t kPrime = 1099511628211ULL;
    std::uint64_t value_ = kOffset;
};

/// A box of whole pixels of an image, [x0, x1) × [y0, y1).
struct PixelBox {
    int x0 = 0;
    int y0 = 0;
    int x1 = 0;
    int y1 = 0;

    bool Empty() const { return x1 <= x0 || y1 <= y0; }
    long long Area() const { return Empty() ? 0 : static_cast<long long>(x1 - x0) * (y1 - y0); }
    bool Overlaps(const PixelBox& other) const {
        return x0 < other.x1 && other.x0 < x1 && y0 < other.y1 && other.y0 < y1;
    }
    PixelBox Union(const PixelBox& other) const {
        if (Empty()) {
            return other;
        }
        if (other.Empty()) {
            return *this;
        }
        return {std::min(x0, other.x0), std::min(y0, other.y0), std::max(x1, other.x1),
                std::max(y1, other.y1)};
    }
    bool operator==(const PixelBox&) const = default;

    /// The whole image.
    static PixelBox All(int width, int height) { return {0, 0, width, height}; }
    /// The pixels that the local box [low, high] mapped by `toPixels` can touch, grown by
    /// `pad` pixels (for antialiased edges) and kept within the image; the whole image when
    /// the map is not finite.
    static PixelBox Around(const glm::mat3& toPixels, glm::vec2 low, glm::vec2 high, float pad,
                           int width, int height) {
        const glm::vec2 corners[] = {low, {high.x, low.y}, high, {low.x, high.y}};
        glm::vec2 min(std::numeric_limits<float>::infinity());
        glm::vec2 max(-std::numeric_limits<float>::infinity());
        for (const glm::vec2 corner : corners) {
            const glm::vec3 p = toPixels * glm::vec3(corner, 1.0f);
            min = glm::min(min, glm::vec2(p));
            max = glm::max(max, glm::vec2(p));
        }
        if (!std::isfinite(min.x) || !std::isfinite(min.y) || !std::isfinite(max.x) ||
            !std::isfinite(max.y)) {
            return All(width, height);
        }
        const auto clampTo = [](float value, int limit) {
            return static_cast<int>(std::clamp(value, 0.0f, static_cast<float>(limit)));
        };
        return {clampTo(std::floor(min.x - pad), width), clampTo(std::floor(min.y - pad), height),
                clampTo(std::ceil(max.x + pad), width), clampTo(std::ceil(max.y + pad), height)};
    }
};

/// One drawn part of a frame: where it can touch the image and a hash of what it is made
/// of. Two frames whose parts have equal footprints, one for one in draw order, differ
/// only in the boxes of the parts that differ.
struct Footprint {
    PixelBox box;
    std::uint64_t hash = 0;
    bool operator==(const Footprint&) const = default;
};

} // namespace tamboro::platform
