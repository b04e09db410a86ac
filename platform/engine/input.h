#pragma once

// Touch and key input of one frame, the running platform and the screen size.

#include <cstdint>
#include <glm/glm.hpp>
#include <optional>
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

/// Keys the keyboard (and the headless runner's scripts) press besides the back key.
enum class Key : std::uint8_t { Space, Enter };

/// Where a drum stroke of the player came from.
enum class PadSource : std::uint8_t { Keyboard, Midi, Microphone };

/// One drum stroke of the player's: a key of the keyboard's drum row, a note of a MIDI kit,
/// or an onset heard by the microphone, as the General MIDI drum note it plays.
struct PadHit {
    PadSource source = PadSource::Keyboard;
    int note = 38;      ///< General MIDI drum note, 0..127
    int velocity = 100; ///< 1..127
    /// How long before the frame's input was taken the stroke sounded (a microphone's onset
    /// is found some milliseconds after its sample); 0: as the frame starts.
    double secondsEarlier = 0.0;
};

/// The input of one frame. Feeders (test scripts, the desktop's mouse) queue touches and
/// keys; `Tick` makes them the current frame's input.
class Input {
public:
    const std::vector<Touch>& Touches() const { return touches_; }
    bool BackKeyDown() const { return backKeyDown_; }
    /// Whether `key` went down in this frame.
    bool KeyDown(Key key) const { return (keysDown_ & Bit(key)) != 0; }
    /// The drum strokes that arrived for this frame, in order.
    const std::vector<PadHit>& PadHits() const { return padHits_; }
    /// The microphone's level (the loudest sample of its latest audio, after the input gain,
    /// dBFS); nullopt while no microphone listens.
    std::optional<double> MicrophoneLevelDb() const { return microphoneLevelDb_; }
    void SetMicrophoneLevelDb(std::optional<double> level) { microphoneLevelDb_ = level; }

    /// Queues a touch for the next frame. Delta position and delta time are derived from
    /// the finger's previous sample when not given (Began and unknown fingers: zero).
    void QueueTouch(int fingerId, TouchPhase phase, glm::vec2 position);
    void QueueTouch(const Touch& touch) { queued_.push_back({touch, false}); }
    void QueueBackKey() { queuedBackKey_ = true; }
    /// Queues a key press for the next frame.
    void QueueKey(Key key) { queuedKeys_ |= Bit(key); }
    /// Queues a drum stroke for the next frame.
    void QueuePadHit(const PadHit& hit) { queuedPadHits_.push_back(hit); }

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
    static constexpr std::uint32_t Bit(Key key) { return 1u << static_cast<unsigned>(key); }

    bool queuedBackKey_ = false;
    bool backKeyDown_ = false;
    std::uint32_t queuedKeys_ = 0;
    std::uint32_t keysDown_ = 0;
    std::vector<PadHit> queuedPadHits_;
    std::vector<PadHit> padHits_;
    std::optional<double> microphoneLevelDb_;
};

enum class RuntimePlatform { Headless, Desktop, Android };

std::string_view RuntimePlatformName(RuntimePlatform platform);

/// Screen size in pixels of the surface the app draws into.
struct ScreenSize {
    int width = 1080;
    int height = 1920;
};

} // namespace tamboro::platform
