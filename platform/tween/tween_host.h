#pragma once

#include "platform/engine.h"
#include "platform/tween.h"

#include <cstdint>
#include <functional>
#include <glm/glm.hpp>
#include <optional>
#include <string>
#include <vector>

namespace tamboro::platform::detail {

/// Keeps the tweens of the object it sits on and advances them in the animate step. It is
/// added by the first tween of an object and registers a frame system only while it has
/// tweens, so idle objects cost nothing per frame.
class TweenHost final : public Component {
public:
    explicit TweenHost(Engine& engine) : engine_(engine) {}
    ~TweenHost() override;

    /// The host of `object`, added when it has none.
    static TweenHost& Of(SceneObject& object);

    /// Starts a checked request (see StartTween). `tintable` / `fadable` are the colour or
    /// opacity target on the same object, when the property needs one.
    TweenHandle Add(const TweenRequest& request, Tintable* tintable, Fadable* fadable);
    bool IsRunning(std::uint64_t serial) const;
    void Cancel(std::uint64_t serial);
    void CancelAll();

protected:
    void OnDestroy() override;

private:
    struct Track {
        std::uint64_t serial = 0;
        TweenProperty property = TweenProperty::Value;
        std::string valueKey;
        std::optional<glm::vec4> from;
        glm::vec4 to{0.0f};
        double duration = 0.0;
        double delay = 0.0;
        Ease ease = Ease::Linear;
        TweenClock clock = TweenClock::Scaled;
        std::function<void()> onComplete;
        std::function<void(const glm::vec4&)> setter;
        Tintable* tintable = nullptr; // lives on our object, so as long as we do
        Fadable* fadable = nullptr;
        double startClock = 0.0;      // the clock's reading at Start
        std::uint64_t startFrame = 0; // the frame count at Start
        bool begun = false;           // the delay has passed and `from` is known
        bool finished = false;        // completed, cancelled or replaced
    };

    void Advance();
    void Step(std::size_t index);
    void Begin(Track& track);
    void Finish(std::size_t index);
    void Replace(const Track& incoming);
    void DropAll();
    void Prune();
    bool IsDying() const;

    double ClockNow(TweenClock clock) const;
    glm::vec4 Read(const Track& track) const;
    void Write(const Track& track, const glm::vec4& value);
    static glm::vec4 Interpolate(const Track& track, float eased);

    void Register();
    void Unregister();

    Engine& engine_;
    std::vector<Track> tracks_;
    std::uint64_t nextSerial_ = 1;
    std::uint64_t frameSystem_ = 0;
    // Depth of calls that run tween code (advancing, first writes); tracks are only
    // erased at depth 0, so a setter or completion may cancel any tween safely.
    int busy_ = 0;
};

} // namespace tamboro::platform::detail
