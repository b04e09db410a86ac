#pragma once

#include "platform/engine.h"
#include "platform/ui.h"

#include <optional>

namespace tamboro {

/// The microphone's live level on the play-along screen: a bar filled from -60 dBFS to
/// full scale, with a tick where the quietest stroke can be heard, lit yellow for a moment
/// each time a stroke is found. Shown only while the microphone listens.
class MicrophoneMeterController : public platform::Component {
public:
    static constexpr double FLOOR_DB = -60.0;
    /// Quieter than this is never a stroke (the onset search's silence).
    static constexpr double QUIETEST_STROKE_DB = -50.0;
    static constexpr double STROKE_LIGHT_SECONDS = 0.15;

    platform::Ref<platform::SceneObject> meter;
    platform::Ref<platform::RectTransform> fill;
    platform::Ref<platform::SpriteImage> track;
    /// The bar's width in layout units, and the track's colours at rest and lit.
    float barWidth = 0.0f;
    glm::vec4 restColour{1.0f};
    glm::vec4 strokeColour{1.0f};

    /// How much of the bar a level fills, 0..1 (none: 0).
    static float Fraction(std::optional<double> levelDb);

protected:
    void Update() override;

private:
    double litUntil = -1.0;
};

} // namespace tamboro
