#pragma once

#include "app/model/picker_settings.h"
#include "app/notation/play_face_controller.h"
#include "platform/component.h"

#include <array>
#include <glm/vec2.hpp>
#include <optional>
#include <vector>

namespace tamboro {

/// The notation of the play-along bar: four play-along faces, one per quarter, built from
/// the current variation's face template under four authored anchors, whose notes flash
/// sixteenth by sixteenth.
/// @code
///   notation.UpdateNotes(PickerSettings(2, 0, 5, 1)); // even[2], odd[0], even[5], odd[1]
///   notation.FlashNoteAtTick(5);                      // slot 1 of the second face
/// @endcode
class NoteController : public platform::Component {
public:
    static constexpr int panelCount = 4;

    /// Authored anchors, one per quarter of the bar, left to right.
    std::vector<platform::Ref<platform::SceneObject>> noteControllerRoots;
    /// The faces built by the last UpdateNotes (index = quarter).
    std::array<platform::Ref<PlayFaceController>, panelCount> playFaceControllers;
    /// Whether the first face of a swung variation shows the swing mark above the bar.
    bool showsSwingMark = false;
    /// Where the first face puts its swing mark, in its staff spaces (the mark's left end and
    /// its heads); unset, the face's own place over its left edge.
    std::optional<glm::vec2> swingMarkPlace;

    /// Throws away the faces under the anchors and builds four new ones from the current
    /// variation's play-along template: quarters one and three show the even list, two and
    /// four the odd list, each at its spinner index. A missing template or anchor is logged.
    void UpdateNotes(const PickerSettings& settings);

    /// Flashes sixteenth `tick` (0 to 15) of the bar: slot tick % 4 of face tick / 4. Needs
    /// a prior UpdateNotes; a tick out of range is logged and ignored.
    void FlashNoteAtTick(int tick);
};

} // namespace tamboro
