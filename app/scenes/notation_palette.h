#pragma once

// The colours of the notation art, in one place until they come from the app's palette
// (assets/palette.json): they hold the palette's values.

#include <glm/vec4.hpp>

namespace tamboro::art {

struct NotationColours {
    glm::vec4 ink{0.0863f, 0.0863f, 0.0863f, 1.0f};          // black: notes, rests, staff lines
    glm::vec4 flash{1.0f, 0.7686f, 0.1804f, 1.0f};           // yellow: behind a lit slot's notes
    glm::vec4 plateFill{1.0f, 1.0f, 1.0f, 1.0f};             // white paper: a panel's plate
    glm::vec4 plateOutline{0.0863f, 0.0863f, 0.0863f, 0.1f}; // black10: its hairline
    glm::vec4 number{0.0863f, 0.0863f, 0.0863f, 0.8f};       // black80: a panel's row number
    glm::vec4 background{1.0f, 0.9529f, 0.8f, 1.0f};         // lightYellow, behind snapshots
};

/// The colours every notation template uses.
inline constexpr NotationColours NOTATION_COLOURS{};

} // namespace tamboro::art
