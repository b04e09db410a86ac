#pragma once

#include <glm/vec2.hpp>
#include <map>

namespace tamboro::platform {
class Input;
}

namespace tamboro::desktop {

/// Turns pointer events (mouse buttons, the fingers of a touch screen, a script's steps)
/// into the engine's touches, one sample per held finger per frame, as a phone reports
/// them: Began on the frame of the press, then Moved when the finger moved since the last
/// frame or Stationary when it did not, and Ended (or Canceled) on the frame it lifts. A
/// press and a release within one frame still give a Began frame before the Ended one.
/// Positions are engine screen pixels (origin bottom-left, y up).
/// @code
///   feeder.Press(0, {540, 960});
///   feeder.QueueFrame(engine.GetInput()); engine.Tick(dt);
/// @endcode
class TouchFeeder {
public:
    /// A press of a finger that is already down is ignored.
    void Press(int finger, glm::vec2 position);
    /// Ignored for a finger that is not down.
    void Move(int finger, glm::vec2 position);
    /// Ignored for a finger that is not down.
    void Release(int finger, glm::vec2 position);
    /// Every finger that is down ends as Canceled (the window lost the pointer).
    void CancelAll();

    bool IsDown(int finger) const { return fingers_.contains(finger); }
    bool AnyDown() const { return !fingers_.empty(); }

    /// Queues this frame's sample of every finger that is down.
    void QueueFrame(platform::Input& input);

private:
    struct Finger {
        glm::vec2 position{0.0f}; // latest known
        glm::vec2 reported{0.0f}; // as last queued
        bool begun = false;       // Began has been queued
        bool released = false;
        bool canceled = false;
    };
    std::map<int, Finger> fingers_;
};

} // namespace tamboro::desktop
