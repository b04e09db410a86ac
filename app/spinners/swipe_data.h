#pragma once

#include <cstdint>
#include <glm/vec2.hpp>

namespace tamboro {

/// Direction of a flick. Only None, Up and Down are ever produced; Left and Right keep
/// their values for completeness.
enum class SwipeDirection : std::int32_t { None = 0, Up = 1, Down = 2, Left = 3, Right = 4 };

/// One sample handed to a spinner's drag and flick handlers. Positions are screen pixels
/// with y growing upward.
struct SwipeData {
    glm::vec2 StartPosition{0.0f};
    glm::vec2 EndPosition{0.0f};
    /// Movement of the touch since its previous sample, in pixels.
    glm::vec2 positionDelta{0.0f};
    /// Direction of a flick; None for a drag sample.
    SwipeDirection Direction = SwipeDirection::None;
    /// Seconds since the touch's previous sample; 0 for a drag sample.
    float timeDelta = 0.0f;
};

} // namespace tamboro
