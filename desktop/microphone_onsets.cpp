/*
 * Turns microphone samples into pad hits dated back in time. Feed first lets Follow match the
 * search to the current settings, then stores each onset as a count from the first sample ever
 * fed, so onsets already found stay valid when a new search starts. Queue converts those counts to
 * seconds before now and empties the list.
 */
#include "desktop/microphone_onsets.h"

#include "app/profile/settings_manager.h"

#include <cmath>

namespace tamboro::desktop {
namespace {

// The General MIDI snare: what the hit is named by when it plays no drum of its own.
constexpr int kAnyStrokeNote = 38;
constexpr int kHeardVelocity = 100;

} // namespace

void MicrophoneOnsets::Follow() {
    const SettingsManager* hub = SettingsManager::Instance();
    const PracticeSettings practice = hub != nullptr ? hub->Practice() : PracticeSettings{};
    if (stream_ && practice.microphoneGainDb == gainDb_ &&
        practice.microphoneThresholdPercent == thresholdPercent_) {
        return;
    }
    gainDb_ = practice.microphoneGainDb;
    thresholdPercent_ = practice.microphoneThresholdPercent;
    platform::OnsetSettings settings;
    // Decibels become an amplitude factor and percent a fraction: 20 dB gives 10, and 30 percent
    // gives 0.3.
    settings.gain = std::pow(10.0, gainDb_ / 20.0);
    settings.threshold = thresholdPercent_ / 100.0;
    stream_ = std::make_unique<platform::OnsetStream>(sampleRate_, settings);
    streamStart_ = fed_; // the new search counts its samples from here
}

void MicrophoneOnsets::Feed(const float* samples, std::size_t count) {
    Follow();
    found_.clear();
    stream_->Feed(samples, count, found_);
    for (const std::uint64_t onset : found_) {
        onsets_.push_back(streamStart_ + onset);
    }
    fed_ += count;
}

void MicrophoneOnsets::Queue(platform::Input& input, double lastSampleAgeSeconds) {
    for (const std::uint64_t onset : onsets_) {
        // With 48000 samples fed at 48 kHz, an onset at 45600 and an age of 0.01 s, the hit lies
        // 0.06 s back. The min keeps the unsigned difference from wrapping.
        const double earlier =
            static_cast<double>(fed_ - std::min(onset, fed_)) / sampleRate_ + lastSampleAgeSeconds;
        input.QueuePadHit(
            {platform::PadSource::Microphone, kAnyStrokeNote, kHeardVelocity, earlier});
    }
    onsets_.clear();
    input.SetMicrophoneLevelDb(stream_ ? std::optional<double>(stream_->LevelDb()) : std::nullopt);
}

} // namespace tamboro::desktop
