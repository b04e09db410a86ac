/*
 * Draws one beat of the current variation and flashes its slots. UpdateNumber looks the beat up
 * with CurrentBeat and passes it to UpdateBeat, which hands all five rows to DrawBeat. FlashNotes
 * works on the three note rows alone.
 */
#include "app/notation/play_face_controller.h"

#include "app/notation/beat_lists.h"
#include "app/notation/beat_rows.h"
#include "platform/log.h"

namespace tamboro {

void PlayFaceController::UpdateNumber(int number) {
    if (const QuarterData* beat = CurrentBeat(isOdd, number, Object().Name())) {
        UpdateBeat(*beat);
    }
}

void PlayFaceController::FlashNotes(int index) {
    for (const platform::Ref<NoteGroup>& row : {hihats, snares, kicks}) {
        // A missing row is logged and passed over, so the remaining rows still flash.
        if (NoteGroup* group = row.Get()) {
            group->FlashNote(index);
        } else {
            platform::Log::Error("PlayFaceController on '" + Object().Name() +
                                 "' misses a note row to flash");
        }
    }
}

void PlayFaceController::UpdateBeat(const QuarterData& data) {
    DrawBeat({hihats, snares, kicks, rests, hihatRests}, data, SnaresExtended(data),
             Object().Name());
}

bool PlayFaceController::SnaresExtended(const QuarterData& data) const {
    return SnaresExtendedFor(spinnerType, data);
}

} // namespace tamboro
