#pragma once

// The colours of the notation art, in one place until they come from the app's palette.

#include <glm/vec4.hpp>

namespace tamboro::art {

struct NotationColours {
    glm::vec4 ink{0.08f, 0.08f, 0.10f, 1.0f};          // notes, rests, staff lines
    glm::vec4 flash{0.95f, 0.36f, 0.10f, 1.0f};        // a note at the peak of its flash
    glm::vec4 plateFill{0.98f, 0.97f, 0.93f, 1.0f};    // a spinner panel's backing plate
    glm::vec4 plateOutline{0.50f, 0.50f, 0.56f, 1.0f}; // its rim
    glm::vec4 number{0.38f, 0.38f, 0.44f, 1.0f};       // the row number of a panel
    glm::vec4 background{0.90f, 0.89f, 0.85f, 1.0f};   // behind the faces in snapshots
};

/// The colours every notation template uses.
inline constexpr NotationColours NOTATION_COLOURS{};

} // namespace tamboro::art
