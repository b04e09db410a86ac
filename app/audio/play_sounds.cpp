/*
 * Polls the clock's shared tick flag each frame and, on a tick, fires at most two one-shots picked
 * by remainders of the tick count.
 */
#include "app/audio/play_sounds.h"

#include "app/audio/bpm_clock.h"
#include "app/audio/sound_manager.h"

namespace tamboro {

namespace {

constexpr float FULL_VOLUME = 1.0f;

} // namespace

void PlaySounds::Update() {
    SoundManager* manager = soundManager.Get();
    if (!BpmClock::beatD16 || manager == nullptr) {
        return;
    }
    // Already raised for this tick, so counting starts at 1.
    const std::int32_t count = BpmClock::beatCountD16;
    if (count % 2 == 0) {
        manager->PlaySound(hihat, FULL_VOLUME);
    }
    if (count % 8 == 0) {
        manager->PlaySound(kick, FULL_VOLUME);
    }
    if (count % 16 == 4 || count % 16 == 12) {
        manager->PlaySound(snare, FULL_VOLUME);
    }
}

} // namespace tamboro
