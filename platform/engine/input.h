#pragma once

// Touch and key input of one frame, the running platform and the screen size.

#include <array>
#include <cstddef>
#include <glm/glm.hpp>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace tamboro::platform {

class Engine;

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

/// One touch of the current frame. Positions are screen pixels, y growing upward.
struct Touch {
    int fingerId = 0;
    TouchPhase phase = TouchPhase::Began;
    glm::vec2 position{0.0f};
    glm::vec2 deltaPosition{0.0f};
    float deltaTime = 0.0f;
};

/// The keys of a desktop keyboard that the app answers, besides the back key.
enum class Key { Space };

/// The input of one frame. Feeders (test scripts, the desktop's mouse) queue touches and
/// keys; `Tick` makes them the current frame's input.
class Input {
public:
    const std::vector<Touch>& Touches() const { return touches_; }
    bool BackKeyDown() const { return backKeyDown_; }
    /// True in the frame after `key` was queued.
    bool KeyDown(Key key) const { return keysDown_[static_cast<std::size_t>(key)]; }

    /// Queues a touch for the next frame. Delta position and delta time are derived from
    /// the finger's previous sample when not given (Began and unknown fingers: zero).
    void QueueTouch(int fingerId, TouchPhase phase, glm::vec2 position);
    void QueueTouch(const Touch& touch) { queued_.push_back({touch, false}); }
    void QueueBackKey() { queuedBackKey_ = true; }
    void QueueKey(Key key) { queuedKeys_[static_cast<std::size_t>(key)] = true; }

private:
    friend class Engine;
    void BeginFrame(double realTime);

    struct FingerTrack {
        glm::vec2 position{0.0f};
        double time = 0.0;
    };
    struct QueuedTouch {
        Touch touch;
        bool deriveDeltas;
    };
    std::vector<QueuedTouch> queued_;
    std::vector<Touch> touches_;
    std::unordered_map<int, FingerTrack> tracks_;
    bool queuedBackKey_ = false;
    bool backKeyDown_ = false;
    static constexpr std::size_t kKeyCount = 1;
    std::array<bool, kKeyCount> queuedKeys_{};
    std::array<bool, kKeyCount> keysDown_{};
};

enum class RuntimePlatform { Headless, Desktop, Android };

std::string_view RuntimePlatformName(RuntimePlatform platform);

/// Screen size in pixels of the surface the app draws into.
struct ScreenSize {
    int width = 1080;
    int height = 1920;
};

} // namespace tamboro::platform
