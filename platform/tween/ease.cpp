#include "platform/tween.h"

#include <cmath>

namespace tamboro::platform {
namespace {

// How far the back curves pull against their direction: about 10 % of the distance.
constexpr float kBack = 1.70158f;
// The in-out back curve pulls harder, so each half overshoots by about as much.
constexpr float kBackInOut = kBack * 1.525f;
// Spring: a cosine swing under an exponential envelope, narrowed by (1 − t) so that it is
// exactly at rest at t = 1. About two swings; the first overshoots by about 24 %.
constexpr float kSpringAngularSpeed = 4.0f * 3.14159265358979f;
constexpr float kSpringDamping = 5.0f;

float InBack(float t, float pull) {
    return t * t * ((pull + 1.0f) * t - pull);
}

float Spring(float t) {
    return 1.0f - std::cos(kSpringAngularSpeed * t) * std::exp(-kSpringDamping * t) * (1.0f - t);
}

} // namespace

float EaseValue(Ease ease, float progress) {
    // Exact endpoints whatever the curve's rounding, and NaN counts as the start.
    if (!(progress > 0.0f)) {
        return 0.0f;
    }
    if (progress >= 1.0f) {
        return 1.0f;
    }
    const float t = progress;
    const float u = 1.0f - t;
    switch (ease) {
    case Ease::Linear:
        return t;
    case Ease::InQuad:
        return t * t;
    case Ease::OutQuad:
        return 1.0f - u * u;
    case Ease::InOutQuad:
        return t < 0.5f ? 2.0f * t * t : 1.0f - 2.0f * u * u;
    case Ease::InCubic:
        return t * t * t;
    case Ease::OutCubic:
        return 1.0f - u * u * u;
    case Ease::InOutCubic:
        return t < 0.5f ? 4.0f * t * t * t : 1.0f - 4.0f * u * u * u;
    case Ease::InBack:
        return InBack(t, kBack);
    case Ease::OutBack:
        return 1.0f - InBack(u, kBack);
    case Ease::InOutBack:
        return t < 0.5f ? 0.5f * InBack(2.0f * t, kBackInOut)
                        : 1.0f - 0.5f * InBack(2.0f * u, kBackInOut);
    case Ease::Spring:
        return Spring(t);
    }
    return t;
}

} // namespace tamboro::platform
