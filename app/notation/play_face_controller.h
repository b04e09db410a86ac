#pragma once

#include "app/model/quarter_data.h"
#include "app/model/spinner_type.h"
#include "app/notation/beat_rows.h"
#include "app/notation/note_group.h"
#include "app/notation/rest_group.h"
#include "platform/animator.h"
#include "platform/component.h"

#include <array>
#include <glm/vec2.hpp>
#include <string_view>

namespace tamboro {

/// One quarter of the play-along bar: a beat of the current variation in notation, whose
/// slots light up in time: a highlight behind the slot's notes, the ink staying dark.
class PlayFaceController : public platform::Component {
public:
    static constexpr std::string_view FLASH_TRIGGER = "Flash";

    // Authored references.
    platform::Ref<NoteGroup> hihats;
    platform::Ref<NoteGroup> snares;
    platform::Ref<NoteGroup> kicks;
    platform::Ref<RestGroup> rests;
    platform::Ref<RestGroup> hihatRests;
    AddedRows drumRows{}; // the rows of ADDED_ROW_DRUMS
    TupletMarks tuplets{};
    /// The highlight behind each slot's notes, lit by its "Flash" clip (index = slot).
    std::array<platform::Ref<platform::Animator>, 4> slotLights;
    /// The swing mark above the face (two eighths = a triplet's quarter and eighth), hidden
    /// until ShowSwingMark.
    platform::Ref<platform::SceneObject> swingMark;
    SpinnerType spinnerType = SpinnerType::singleVoice;
    /// Set by NoteController: the odd list for quarters two and four.
    bool isOdd = false;
    /// Set by NoteController: how the hi-hat comes into this quarter from the one before (the
    /// first from the last, as the bar repeats), for the "+" after an open stroke.
    HihatBefore hihatBefore = HihatBefore::closed;

    /// Shows element `number` (0-based) of the current variation's odd or even list. An
    /// index outside the list, or no current variation, is logged and changes nothing.
    void UpdateNumber(int number);
    /// Lights slot `index` (0 to 3) when the beat strikes there (any drum, ghost notes and
    /// the feet too); a slot of rests stays dark. An index outside 0..3 is logged and ignored.
    void FlashNotes(int index);
    /// Shows or hides the swing mark: the first face of a swung variation shows it.
    void ShowSwingMark(bool shown);
    /// Moves the swing mark's left end and its heads to `at`, in the face's staff spaces
    /// (the middle line at y = 0).
    void PlaceSwingMark(glm::vec2 at);
    /// Whether the beat shown strikes in slot `index`.
    bool HasStroke(int index) const;
    /// Draws `data` and notes the slots it strikes.
    void UpdateBeat(const QuarterData& data);

private:
    bool SnaresExtended(const QuarterData& data) const;

    // Stands each slot's light behind its notes: thirds of the quarter on a triplet beat.
    void LayOutSlotLights(BeatGrid grid);

    std::array<bool, 4> struck{};
    std::array<float, 4> lightX{};
    bool lightXRead = false;
};

} // namespace tamboro
