#pragma once

#include "platform/component.h"

#include <cstdint>

namespace tamboro {

/// Turns frame times into beat ticks and sixteenth-of-a-beat ticks (a sixteenth of one
/// clock beat, not a sixteenth note), published as class-wide flags and counters that
/// PlaySounds reads. At most one tick of each kind is counted per frame: when a frame is
/// longer than an interval the surplus stays in the timer and the ticks fall behind.
///
/// Only one clock counts: the first one created becomes `bpmClock`, and any later one
/// removes its own object at once. Scene loads are additive, so the counting clock lives
/// until its own scene is unloaded; then the flags are cleared and the next clock created
/// takes over, counting again from 0.
///
/// The flags are valid for the frame in which the clock set them: a reader that runs
/// before the clock in a frame (created before it) sees the previous frame's flags.
class BpmClock : public platform::Component {
public:
    // Class-wide, shared by every clock. Mutable process state on purpose: it is the
    // clock's published output, read by the groove player without a reference.
    static inline platform::Ref<BpmClock> bpmClock; ///< the one counting clock
    static inline bool beatFull = false;            ///< a beat tick happened this frame
    static inline bool beatD16 = false;             ///< a sixteenth-of-a-beat tick happened
    static inline std::int32_t beatCountFull = 0;   ///< beat ticks since counting began
    static inline std::int32_t beatCountD16 = 0;    ///< sixteenth ticks since counting began

    // Per clock.
    float bpm = 120.0f;           ///< authored: clock beats per minute
    float beatInterval = 0.0f;    ///< seconds per beat
    float beatTimer = 0.0f;       ///< seconds since the last beat tick
    float beatIntervalD16 = 0.0f; ///< seconds per sixteenth of a beat
    float beatTimerD16 = 0.0f;    ///< seconds since the last sixteenth tick

    ~BpmClock() override;

protected:
    void Awake() override;
    void Update() override;

private:
    void CountFrame(float frameSeconds);
    static void ClearFlags();
};

} // namespace tamboro
