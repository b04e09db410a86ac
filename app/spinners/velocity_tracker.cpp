#include "app/spinners/velocity_tracker.h"

#include <cmath>
#include <limits>

namespace tamboro {

void VelocityTracker::Reset(double time, float y) {
    samples.clear();
    samples.push_back({time, y});
}

void VelocityTracker::Add(double time, float y) {
    samples.push_back({time, y});
    // Keep one sample from before the horizon: the speed of a stroke whose last samples are
    // far apart is measured from it.
    const double since = time - HORIZON;
    std::size_t firstKept = 0;
    while (firstKept + 1 < samples.size() && samples[firstKept + 1].time < since) {
        ++firstKept;
    }
    samples.erase(samples.begin(), samples.begin() + static_cast<std::ptrdiff_t>(firstKept));
}

float VelocityTracker::Speed() const {
    if (samples.size() < 2) {
        return 0.0f;
    }
    const Sample& newest = samples.back();
    std::size_t oldest = 0;
    while (oldest + 2 < samples.size() && samples[oldest].time < newest.time - HORIZON) {
        ++oldest;
    }
    const float distance = std::abs(newest.y - samples[oldest].y);
    const double elapsed = newest.time - samples[oldest].time;
    if (distance == 0.0f) {
        return 0.0f;
    }
    if (!(elapsed > 0.0)) {
        return std::numeric_limits<float>::infinity();
    }
    return static_cast<float>(static_cast<double>(distance) / elapsed);
}

} // namespace tamboro
