#pragma once

// The palette's colours as the 3D builders use them (UI.md's values, RGBA 0..1).

#include <glm/vec4.hpp>

namespace tamboro::art {

struct SceneColours {
    glm::vec4 yellow{1.0f, 0.769f, 0.180f, 1.0f};
    glm::vec4 lightYellow{1.0f, 0.953f, 0.800f, 1.0f};
    glm::vec4 black{0.086f, 0.086f, 0.086f, 1.0f};
    glm::vec4 black10{0.086f, 0.086f, 0.086f, 0.10f};
    glm::vec4 white{1.0f, 1.0f, 1.0f, 1.0f};
};

inline constexpr SceneColours SCENE_COLOURS{};

} // namespace tamboro::art
