/*
 * Polls the engine's input each frame and uses the presence of a level as the sign that the
 * microphone listens; without one the meter is hidden and nothing else is updated.
 */
#include "app/screens/microphone_meter_controller.h"

#include <algorithm>

namespace tamboro {

float MicrophoneMeterController::Fraction(std::optional<double> levelDb) {
    if (!levelDb) {
        return 0.0f;
    }
    // At -45 dB, 15 / 60 fills a quarter; levels outside the range clamp to empty or full.
    return static_cast<float>(std::clamp((*levelDb - FLOOR_DB) / -FLOOR_DB, 0.0, 1.0));
}

void MicrophoneMeterController::Update() {
    const platform::Input& input = GetEngine().GetInput();
    const std::optional<double> level = input.MicrophoneLevelDb();
    platform::SceneObject* shown = meter.Get();
    if (shown == nullptr) {
        return;
    }
    if (shown->ActiveSelf() != level.has_value()) {
        shown->SetActive(level.has_value());
    }
    if (!level) {
        return;
    }
    const double now = GetEngine().RealTime();
    for (const platform::PadHit& hit : input.PadHits()) {
        // Hits from other sources do not light the track. A new stroke restarts the time, so quick
        // strokes keep it lit.
        if (hit.source == platform::PadSource::Microphone) {
            litUntil = now + STROKE_LIGHT_SECONDS;
        }
    }
    if (platform::RectTransform* bar = fill.Get()) {
        const glm::vec2 size = bar->SizeDelta();
        bar->SetSizeDelta({barWidth * Fraction(level), size.y});
    }
    if (platform::SpriteImage* ground = track.Get()) {
        ground->SetColour(now < litUntil ? strokeColour : restColour);
    }
}

} // namespace tamboro
