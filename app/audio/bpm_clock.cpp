#include "app/audio/bpm_clock.h"

#include "platform/engine.h"

namespace tamboro {

namespace {

constexpr float D16_PER_BEAT = 0.0625f;

} // namespace

BpmClock::~BpmClock() {
    // A clock that no longer counts must not leave a tick flag standing for every later
    // frame.
    if (bpmClock.Get() == this) {
        ClearFlags();
    }
}

void BpmClock::Awake() {
    if (bpmClock && bpmClock.Get() != this) {
        GetEngine().Destroy(Object());
        return;
    }
    bpmClock = SelfRef<BpmClock>();
    ClearFlags();
    beatCountFull = 0;
    beatCountD16 = 0;
}

void BpmClock::Update() {
    if (bpmClock.Get() != this) {
        return; // removing itself; its object goes at the end of this frame
    }
    CountFrame(static_cast<float>(GetEngine().DeltaTime()));
}

void BpmClock::CountFrame(float frameSeconds) {
    beatFull = false;
    beatInterval = 60.0f / bpm;
    beatTimer += frameSeconds;
    if (beatTimer >= beatInterval) {
        beatTimer -= beatInterval;
        beatFull = true;
        ++beatCountFull;
    }

    beatD16 = false;
    beatIntervalD16 = beatInterval * D16_PER_BEAT;
    beatTimerD16 += frameSeconds;
    if (beatTimerD16 >= beatIntervalD16) {
        beatTimerD16 -= beatIntervalD16;
        beatD16 = true;
        ++beatCountD16;
    }
}

void BpmClock::ClearFlags() {
    beatFull = false;
    beatD16 = false;
}

} // namespace tamboro
