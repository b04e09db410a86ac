#pragma once

#include "platform/component.h"
#include "platform/ui.h"

#include <functional>
#include <glm/vec3.hpp>

namespace tamboro {

/// The play-along screen's playhead in the notation: a column behind the notes of the slot
/// that clicks. It follows the metronome line (moved by the screen to the current click, in
/// layout units of the count row) and shows while the line does.
/// @code
///   playhead.metronomeLine = line.SelfRef<platform::RectTransform>();
///   playhead.placeOfSlot = [](int slot) { return glm::vec3(...); }; // in its parent
/// @endcode
class PlayheadController : public platform::Component {
public:
    platform::Ref<platform::RectTransform> metronomeLine;
    /// Layout units of the line's offsets between two slots.
    float unitsPerSlot = 1.0f;
    /// Where the column of sixteenth slot `slot` (0..15) stands, in the parent's space.
    std::function<glm::vec3(int slot)> placeOfSlot;
    /// The column that moves; shown and hidden with the line.
    platform::Ref<platform::SceneObject> column;

    /// The slot the playhead stands on; -1 while it is hidden.
    int Slot() const { return slot; }

protected:
    // After the screen's Update has moved the line this frame.
    void LateUpdate() override;

private:
    int slot = -1;
};

} // namespace tamboro
