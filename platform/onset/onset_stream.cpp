#include "platform/onset.h"

#include <algorithm>
#include <aubio/aubio.h>
#include <cmath>
#include <deque>

namespace tamboro::platform {
namespace {

// A hop of 1.3 ms at 48 kHz: aubio's estimate then lies within a few milliseconds, and the
// refinement below finds the attack's own sample.
constexpr unsigned kHopFrames = 64;
constexpr unsigned kBufferFrames = 512;
// Spectral flux hears a kick or a tom that sounds alone over a noise floor, where a
// high-frequency measure hears only the noise; its peak picker wants half the threshold of
// the setting's scale (30 % by default).
constexpr const char* kDetectionMethod = "specflux";
constexpr double kThresholdScale = 0.5;
// aubio's own minimum gap is kept short: an estimate in the noise just ahead of a stroke must
// not hide the stroke's own. The settings' gap is kept between the refined attacks instead.
constexpr double kAubioGapMs = 5.0;
constexpr double kSearchBeforeSeconds = 0.010;
constexpr double kSearchAfterSeconds = 0.012;
constexpr double kHoldSeconds = 0.010;
// The attack starts where the envelope first climbs this far from what rang before toward
// the stroke's peak (the sample-to-sample change, noisier, further), and at least
// kFloorMultiple times above it, so a wobble of the noise or of a tail is no attack.
constexpr double kSharpRiseFraction = 0.25;
constexpr double kLoudRiseFraction = 0.1;
constexpr double kFloorMultiple = 1.5;
// A stroke's peak stands at least this many times above what rang before it; an estimate
// inside a ringing tail, or in the noise, does not.
constexpr double kMinimumRise = 2.5;
// The change is trusted from this rise on; below it the level decides when it rises more
// clearly (a low drum's attack barely changes from sample to sample).
constexpr double kSharpEnough = 2.5;
// Audio kept for the refinement: far more than aubio's estimate lags the stroke.
constexpr double kHistorySeconds = 0.5;
constexpr double kSilenceDb = -120.0;

// The loudest magnitude of the last kHoldSeconds at each sample: it rises the moment a stroke
// starts and, held longer than a low drum's half wave, does not dip inside one stroke.
std::vector<float> Envelope(const std::vector<float>& samples, int sampleRate) {
    const auto hold = std::max<std::size_t>(1, static_cast<std::size_t>(kHoldSeconds * sampleRate));
    std::vector<float> envelope(samples.size());
    std::deque<std::size_t> candidates; // indices of decreasing magnitude
    for (std::size_t i = 0; i < samples.size(); ++i) {
        const float magnitude = std::fabs(samples[i]);
        while (!candidates.empty() && std::fabs(samples[candidates.back()]) <= magnitude) {
            candidates.pop_back();
        }
        candidates.push_back(i);
        if (candidates.front() + hold <= i) {
            candidates.pop_front();
        }
        envelope[i] = std::fabs(samples[candidates.front()]);
    }
    return envelope;
}

struct Attack {
    std::size_t start = 0;
    double rise = 0.0; ///< the stroke's peak over what rang before it
};

// Where the stroke aubio heard near `estimate` starts: the first sample louder than what
// rang before by `fraction` of the way to the stroke's peak; `rise` tells how clearly it rose.
Attack AttackStart(const std::vector<float>& samples, const std::vector<float>& envelope,
                   std::size_t estimate, int rate, std::size_t earliest, double fraction) {
    const auto before = static_cast<std::size_t>(kSearchBeforeSeconds * rate);
    const auto after = static_cast<std::size_t>(kSearchAfterSeconds * rate);
    const std::size_t from = std::max(earliest, estimate > before ? estimate - before : 0);
    const std::size_t to = std::min(envelope.size(), estimate + after);
    if (from >= to) {
        return {estimate, 0.0};
    }
    const auto peak = std::max_element(envelope.begin() + static_cast<std::ptrdiff_t>(from),
                                       envelope.begin() + static_cast<std::ptrdiff_t>(to));
    const auto peakAt = static_cast<std::size_t>(peak - envelope.begin());
    const auto quiet =
        std::min_element(envelope.begin() + static_cast<std::ptrdiff_t>(from), peak + 1);
    const auto floorAt = static_cast<std::size_t>(quiet - envelope.begin());
    const float level = std::max(*quiet + static_cast<float>(fraction) * (*peak - *quiet),
                                 static_cast<float>(kFloorMultiple) * *quiet);
    const double rise = *peak / std::max(*quiet, 1e-9f);
    for (std::size_t i = floorAt; i <= peakAt; ++i) {
        if (std::fabs(samples[i]) >= level) {
            return {i, rise};
        }
    }
    return {estimate, rise};
}

struct OnsetDeleter {
    void operator()(aubio_onset_t* onset) const { del_aubio_onset(onset); }
};
struct VectorDeleter {
    void operator()(fvec_t* vector) const { del_fvec(vector); }
};

} // namespace

struct OnsetStream::Detector {
    std::unique_ptr<aubio_onset_t, OnsetDeleter> onset;
    std::unique_ptr<fvec_t, VectorDeleter> hop{new_fvec(kHopFrames)};
    std::unique_ptr<fvec_t, VectorDeleter> found{new_fvec(1)};
};

OnsetStream::OnsetStream(int sampleRate, const OnsetSettings& settings)
    : sampleRate_(sampleRate), gain_(settings.gain),
      minimumGap_(static_cast<std::uint64_t>(settings.minimumGapMs / 1000.0 * sampleRate)),
      detector_(std::make_unique<Detector>()) {
    detector_->onset.reset(new_aubio_onset(kDetectionMethod, kBufferFrames, kHopFrames,
                                           static_cast<uint_t>(sampleRate)));
    if (detector_->onset) {
        aubio_onset_set_threshold(detector_->onset.get(),
                                  static_cast<smpl_t>(settings.threshold * kThresholdScale));
        aubio_onset_set_silence(detector_->onset.get(), static_cast<smpl_t>(settings.silenceDb));
        aubio_onset_set_minioi_ms(detector_->onset.get(), static_cast<smpl_t>(kAubioGapMs));
    }
}

OnsetStream::~OnsetStream() = default;

void OnsetStream::Feed(const float* samples, std::size_t count,
                       std::vector<std::uint64_t>& onsets) {
    float loudest = 0.0f;
    for (std::size_t i = 0; i < count; ++i) {
        const auto sample = static_cast<float>(samples[i] * gain_);
        loudest = std::max(loudest, std::fabs(sample));
        history_.push_back(sample);
    }
    fed_ += count;
    levelDb_ = loudest > 0.0f ? std::max(kSilenceDb, 20.0 * std::log10(loudest)) : kSilenceDb;
    while (hopped_ + kHopFrames <= fed_) {
        DetectHop();
    }
    Resolve(false, onsets);
    Trim();
}

void OnsetStream::Finish(std::vector<std::uint64_t>& onsets) {
    if (hopped_ < fed_) {
        DetectHop(); // the last part hop, filled with silence
    }
    Resolve(true, onsets);
}

void OnsetStream::DetectHop() {
    if (!detector_->onset) {
        hopped_ += kHopFrames;
        return;
    }
    for (std::size_t i = 0; i < kHopFrames; ++i) {
        const std::uint64_t at = hopped_ + i;
        const float sample = at < fed_ ? history_[static_cast<std::size_t>(at - base_)] : 0.0f;
        fvec_set_sample(detector_->hop.get(), sample, static_cast<uint_t>(i));
    }
    aubio_onset_do(detector_->onset.get(), detector_->hop.get(), detector_->found.get());
    // The detector starts from silence, so its first buffer hears the recording's own
    // noise floor as a stroke.
    if (fvec_get_sample(detector_->found.get(), 0) != 0.0f && hopped_ >= kBufferFrames) {
        estimates_.push_back(aubio_onset_get_last(detector_->onset.get()));
    }
    hopped_ += kHopFrames;
}

// Sets each estimate whose search reaches no further than the audio fed to the sample its
// attack starts at, or drops it when nothing rose there (a wobble of a tail or of the noise).
// An attack is sharp where a drum's ringing is smooth: the sample-to-sample change stands out
// of a low drum's tail far better than the level does; a kick alone over noise rises in level
// far more clearly than in change.
void OnsetStream::Resolve(bool finished, std::vector<std::uint64_t>& onsets) {
    const auto before = static_cast<std::uint64_t>(kSearchBeforeSeconds * sampleRate_);
    const auto after = static_cast<std::uint64_t>(kSearchAfterSeconds * sampleRate_);
    const auto hold = static_cast<std::uint64_t>(kHoldSeconds * sampleRate_);
    std::size_t done = 0;
    for (; done < estimates_.size(); ++done) {
        const std::uint64_t estimate = std::max(estimates_[done], base_);
        if (!finished && estimate + after > fed_) {
            break;
        }
        const std::uint64_t from =
            std::max(earliest_, estimate > before ? estimate - before : std::uint64_t{0});
        const std::uint64_t lowest = std::min(estimate, from);
        // The envelope is held over kHoldSeconds: it starts that far before the search.
        const std::uint64_t windowStart =
            std::max(base_, lowest > hold + 1 ? lowest - hold - 1 : 0);
        const std::uint64_t windowEnd = std::min(fed_, estimate + after);
        std::vector<float> level(static_cast<std::size_t>(windowEnd - windowStart));
        std::vector<float> change(level.size());
        for (std::size_t j = 0; j < change.size(); ++j) {
            const std::uint64_t at = windowStart + j;
            level[j] = history_[static_cast<std::size_t>(at - base_)];
            change[j] =
                at > base_ ? level[j] - history_[static_cast<std::size_t>(at - 1 - base_)] : 0.0f;
        }
        const auto near = static_cast<std::size_t>(estimate - windowStart);
        const auto first = static_cast<std::size_t>(std::max(earliest_, windowStart) - windowStart);
        const Attack sharp = AttackStart(change, Envelope(change, sampleRate_), near, sampleRate_,
                                         first, kSharpRiseFraction);
        const Attack loud = AttackStart(level, Envelope(level, sampleRate_), near, sampleRate_,
                                        first, kLoudRiseFraction);
        const Attack& clearer =
            sharp.rise >= kSharpEnough || sharp.rise >= loud.rise ? sharp : loud;
        const std::uint64_t onset = windowStart + clearer.start;
        if (clearer.rise < kMinimumRise || (lastOnset_ && onset < *lastOnset_ + minimumGap_)) {
            continue;
        }
        earliest_ = onset + 1;
        lastOnset_ = onset;
        onsets.push_back(onset);
    }
    estimates_.erase(estimates_.begin(), estimates_.begin() + static_cast<std::ptrdiff_t>(done));
}

void OnsetStream::Trim() {
    const auto keep = static_cast<std::uint64_t>(kHistorySeconds * sampleRate_);
    if (history_.size() < 2 * keep) {
        return;
    }
    const std::uint64_t drop = fed_ - keep - base_;
    history_.erase(history_.begin(), history_.begin() + static_cast<std::ptrdiff_t>(drop));
    base_ += drop;
}

} // namespace tamboro::platform
