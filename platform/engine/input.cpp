/*
 * Turns the touches, keys and drum strokes queued since the last frame into the current frame's
 * input, keeping each finger's last position and time so that movement can be derived.
 */
#include "platform/engine.h"

namespace tamboro::platform {

std::string_view RuntimePlatformName(RuntimePlatform platform) {
    switch (platform) {
    case RuntimePlatform::Headless:
        return "Headless";
    case RuntimePlatform::Desktop:
        return "Desktop";
    case RuntimePlatform::Android:
        return "Android";
    }
    return "Unknown";
}

void Input::QueueTouch(int fingerId, TouchPhase phase, glm::vec2 position) {
    Touch touch;
    touch.fingerId = fingerId;
    touch.phase = phase;
    touch.position = position;
    queued_.push_back({touch, true});
}

void Input::BeginFrame(double realTime) {
    touches_.clear();
    for (QueuedTouch& queued : queued_) {
        Touch& touch = queued.touch;
        const auto track = tracks_.find(touch.fingerId);
        if (queued.deriveDeltas) {
            // Began restarts a finger even if an old track remains, so no jump from its previous
            // position is reported.
            if (touch.phase == TouchPhase::Began || track == tracks_.end()) {
                touch.deltaPosition = glm::vec2(0.0f);
                touch.deltaTime = 0.0f;
            } else {
                // A finger last seen at x 100 and now at 130 moves by 30; several samples in one
                // frame each measure from the one before.
                touch.deltaPosition = touch.position - track->second.position;
                touch.deltaTime = static_cast<float>(realTime - track->second.time);
            }
        }
        // A lifted finger is forgotten, so a later touch reusing its id starts at zero.
        if (touch.phase == TouchPhase::Ended || touch.phase == TouchPhase::Canceled) {
            tracks_.erase(touch.fingerId);
        } else {
            tracks_[touch.fingerId] = FingerTrack{touch.position, realTime};
        }
        touches_.push_back(touch);
    }
    queued_.clear();
    backKeyDown_ = std::exchange(queuedBackKey_, false);
    keysDown_ = std::exchange(queuedKeys_, 0u);
    padHits_.swap(queuedPadHits_);
    queuedPadHits_.clear();
}

} // namespace tamboro::platform
