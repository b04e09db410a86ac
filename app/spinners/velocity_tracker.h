#pragma once

#include <vector>

namespace tamboro {

/// The vertical speed of a finger at the end of its stroke, measured over the samples of
/// the stroke's last HORIZON seconds. A flick is so judged by how fast the finger moved
/// when it let go, not by how long the stroke was.
/// @code
///   tracker.Reset(now, touch.position.y); // the stroke starts
///   tracker.Add(now, touch.position.y);   // each later sample
///   const float pixelsPerSecond = tracker.Speed();
/// @endcode
class VelocityTracker {
public:
    /// Seconds of the stroke's end over which the speed is measured.
    static constexpr double HORIZON = 0.08;

    /// Starts a new stroke at one sample (seconds, pixels).
    void Reset(double time, float y);
    /// Adds a sample of the stroke; samples come in time order.
    void Add(double time, float y);
    /// Pixels per second, from the oldest sample within HORIZON of the newest to the
    /// newest; when the newest is the only one that recent, from the sample before it.
    /// Zero with fewer than two samples or without movement; infinite for movement in no
    /// time.
    float Speed() const;

private:
    struct Sample {
        double time;
        float y;
    };
    std::vector<Sample> samples;
};

} // namespace tamboro
