/*
 * Pointer calls only edit a record per finger; QueueFrame turns each record into one touch sample
 * and erases those that have ended. A lifted finger thus still counts as down until the next
 * QueueFrame.
 */
#include "desktop/touch_feeder.h"

#include "platform/engine.h"

namespace tamboro::desktop {

using platform::TouchPhase;

void TouchFeeder::Press(int finger, glm::vec2 position) {
    if (IsDown(finger)) {
        return;
    }
    fingers_.emplace(finger, Finger{position, position});
}

void TouchFeeder::Move(int finger, glm::vec2 position) {
    const auto found = fingers_.find(finger);
    // A move after the release is dropped, so Ended keeps the position of the lift.
    if (found != fingers_.end() && !found->second.released) {
        found->second.position = position;
    }
}

void TouchFeeder::Release(int finger, glm::vec2 position) {
    const auto found = fingers_.find(finger);
    if (found != fingers_.end()) {
        found->second.position = position;
        found->second.released = true;
    }
}

void TouchFeeder::CancelAll() {
    for (auto& [id, finger] : fingers_) {
        finger.canceled = true;
    }
}

void TouchFeeder::QueueFrame(platform::Input& input) {
    for (auto it = fingers_.begin(); it != fingers_.end();) {
        Finger& finger = it->second;
        if (!finger.begun) {
            finger.begun = true;
            if (finger.canceled) { // never reached the app: nothing to end
                it = fingers_.erase(it);
                continue;
            }
            // Reports where the press happened, even if the finger has moved since: pressed at x
            // 10 and moved to 14 within one frame, it gives Began at 10, then Moved at 14.
            input.QueueTouch(it->first, TouchPhase::Began, finger.reported);
            ++it;
            continue;
        }
        if (finger.canceled || finger.released) {
            // Cancelling wins over a release.
            input.QueueTouch(it->first, finger.canceled ? TouchPhase::Canceled : TouchPhase::Ended,
                             finger.canceled ? finger.reported : finger.position);
            it = fingers_.erase(it);
            continue;
        }
        const bool moved = finger.position != finger.reported;
        input.QueueTouch(it->first, moved ? TouchPhase::Moved : TouchPhase::Stationary,
                         finger.position);
        finger.reported = finger.position;
        ++it;
    }
}

} // namespace tamboro::desktop
