#include "platform/onset.h"

#include <algorithm>
#include <aubio/aubio.h>
#include <cmath>
#include <deque>
#include <fmt/format.h>
#include <memory>
#include <sndfile.h>

namespace tamboro::platform {
namespace {

// A hop of 1.3 ms at 48 kHz: aubio's estimate then lies within a few milliseconds, and the
// refinement below finds the attack's own sample.
constexpr unsigned kHopFrames = 64;
constexpr unsigned kBufferFrames = 512;
constexpr double kSearchBeforeSeconds = 0.012;
constexpr double kSearchAfterSeconds = 0.012;
constexpr double kHoldSeconds = 0.010;
// The attack starts where the envelope first climbs this far from what rang before toward
// the stroke's peak.
constexpr double kRiseFraction = 0.1;

struct OnsetDeleter {
    void operator()(aubio_onset_t* onset) const { del_aubio_onset(onset); }
};
struct VectorDeleter {
    void operator()(fvec_t* vector) const { del_fvec(vector); }
};
struct FileCloser {
    void operator()(SNDFILE* file) const { sf_close(file); }
};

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

// The sample where the stroke aubio heard near `estimate` starts: the first sample louder
// than what rang before by kRiseFraction of the way to the stroke's peak.
std::size_t AttackStart(const std::vector<float>& samples, const std::vector<float>& envelope,
                        std::size_t estimate, int rate, std::size_t earliest) {
    const auto before = static_cast<std::size_t>(kSearchBeforeSeconds * rate);
    const auto after = static_cast<std::size_t>(kSearchAfterSeconds * rate);
    const std::size_t from = std::max(earliest, estimate > before ? estimate - before : 0);
    const std::size_t to = std::min(envelope.size(), estimate + after);
    if (from >= to) {
        return estimate;
    }
    const auto peak = std::max_element(envelope.begin() + static_cast<std::ptrdiff_t>(from),
                                       envelope.begin() + static_cast<std::ptrdiff_t>(to));
    const auto peakAt = static_cast<std::size_t>(peak - envelope.begin());
    const auto quiet =
        std::min_element(envelope.begin() + static_cast<std::ptrdiff_t>(from), peak + 1);
    const auto floorAt = static_cast<std::size_t>(quiet - envelope.begin());
    const float level = *quiet + static_cast<float>(kRiseFraction) * (*peak - *quiet);
    for (std::size_t i = floorAt; i <= peakAt; ++i) {
        if (std::fabs(samples[i]) >= level) {
            return i;
        }
    }
    return estimate;
}

} // namespace

AudioResult<AudioTake> ReadAudioTake(const std::string& path) {
    SF_INFO info{};
    std::unique_ptr<SNDFILE, FileCloser> file(sf_open(path.c_str(), SFM_READ, &info));
    if (!file) {
        return AudioError{
            fmt::format("cannot read the take \"{}\": {}", path, sf_strerror(nullptr))};
    }
    if (info.channels < 1 || info.samplerate < 8000) {
        return AudioError{fmt::format("the take \"{}\" has {} channels at {} Hz", path,
                                      info.channels, info.samplerate)};
    }
    AudioTake take;
    take.sampleRate = info.samplerate;
    const auto channels = static_cast<std::size_t>(info.channels);
    std::vector<float> frames(4096 * channels);
    while (true) {
        const sf_count_t read =
            sf_readf_float(file.get(), frames.data(), static_cast<sf_count_t>(4096));
        if (read <= 0) {
            break;
        }
        for (sf_count_t i = 0; i < read; ++i) {
            float sum = 0.0f;
            for (std::size_t c = 0; c < channels; ++c) {
                sum += frames[static_cast<std::size_t>(i) * channels + c];
            }
            take.samples.push_back(sum / static_cast<float>(channels));
        }
    }
    return take;
}

std::vector<double> DetectOnsets(const AudioTake& take, const OnsetSettings& settings) {
    const auto rate = static_cast<unsigned>(take.sampleRate);
    std::unique_ptr<aubio_onset_t, OnsetDeleter> onset(
        new_aubio_onset("hfc", kBufferFrames, kHopFrames, rate));
    std::unique_ptr<fvec_t, VectorDeleter> hop(new_fvec(kHopFrames));
    std::unique_ptr<fvec_t, VectorDeleter> found(new_fvec(1));
    if (!onset || !hop || !found) {
        return {};
    }
    aubio_onset_set_threshold(onset.get(), static_cast<smpl_t>(settings.threshold));
    aubio_onset_set_silence(onset.get(), static_cast<smpl_t>(settings.silenceDb));
    aubio_onset_set_minioi_ms(onset.get(), static_cast<smpl_t>(settings.minimumGapMs));

    std::vector<float> samples = take.samples;
    for (float& sample : samples) {
        sample = static_cast<float>(sample * settings.gain);
    }
    std::vector<std::size_t> estimates;
    for (std::size_t at = 0; at < samples.size(); at += kHopFrames) {
        for (std::size_t i = 0; i < kHopFrames; ++i) {
            fvec_set_sample(hop.get(), at + i < samples.size() ? samples[at + i] : 0.0f,
                            static_cast<uint_t>(i));
        }
        aubio_onset_do(onset.get(), hop.get(), found.get());
        // The detector starts from silence, so its first buffer hears the recording's own
        // noise floor as a stroke.
        if (fvec_get_sample(found.get(), 0) != 0.0f && at >= kBufferFrames) {
            estimates.push_back(aubio_onset_get_last(onset.get()));
        }
    }
    // An attack is sharp where a drum's ringing is smooth: the sample-to-sample change
    // stands out of a low drum's tail far better than the level does.
    std::vector<float> change(samples.size());
    for (std::size_t i = 1; i < samples.size(); ++i) {
        change[i] = samples[i] - samples[i - 1];
    }
    const std::vector<float> envelope = Envelope(change, take.sampleRate);
    std::vector<double> seconds;
    std::size_t earliest = 0;
    for (const std::size_t estimate : estimates) {
        const std::size_t start =
            AttackStart(change, envelope, estimate, take.sampleRate, earliest);
        earliest = start + 1;
        seconds.push_back(static_cast<double>(start) / take.sampleRate);
    }
    return seconds;
}

} // namespace tamboro::platform
