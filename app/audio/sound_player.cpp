#include "app/audio/sound_player.h"

#include "app/model/bar.h"
#include "app/model/tempo_range.h"
#include "app/profile/settings_manager.h"

#include <cmath>
#include <fmt/format.h>

namespace tamboro {
namespace {

constexpr int kBarSteps = 16;
constexpr int kKickKey = 60;
constexpr int kSnareKey = 61;
constexpr int kEvenHihatKey = 62; // odd sixteenth steps play kEvenHihatKey + 1
constexpr float kNoteSteps = 2.0f;
constexpr double kPreloadSeconds = 0.1;

void EnableSequencer(platform::StepSequencer* sequencer, bool enabled) {
    if (sequencer != nullptr) {
        sequencer->SetEnabled(enabled);
    }
}

} // namespace

int SoundPlayer::ValueForRate(int rate) {
    switch (rate) {
    case 1:
        return 2;
    case 2:
        return 4;
    default:
        return 1;
    }
}

int SoundPlayer::DividerForBpm(int rate) {
    return 4 * ValueForRate(rate);
}

int SoundPlayer::DrumKey(BeatType voice, int step) {
    switch (voice) {
    case BeatType::kick:
        return kKickKey;
    case BeatType::snare:
        return kSnareKey;
    case BeatType::hihat:
        return kEvenHihatKey + step % 2;
    case BeatType::rest:
    case BeatType::none:
        break;
    }
    return 0;
}

int SoundPlayer::MultiplierForTick() const {
    return 4 / ValueForRate(currentRate);
}

SettingsManager* SoundPlayer::Hub() const {
    if (SettingsManager* hub = settings.Get()) {
        return hub;
    }
    return SettingsManager::Instance();
}

PickerSettings SoundPlayer::StoredPickers() const {
    const SettingsManager* hub = Hub();
    return hub != nullptr ? PickerSettings(hub->CurrentPickerValues()) : PickerSettings();
}

void SoundPlayer::Start() {
    clock = tempoClock;
    allMetroSequencers = {quarterSequencer, eighthSequencer, sixteenthSequencer};
    SetupPlayback();
    LoadBeat(StoredPickers());
}

void SoundPlayer::LoadBeat(const PickerSettings& data) {
    const SettingsManager* hub = Hub();
    LoadBeatData(data, hub != nullptr ? hub->CurrentVariationData() : nullptr);
}

void SoundPlayer::LoadBeatData(const PickerSettings& data, const VariationData* variation) {
    if (drumSequencer == nullptr) {
        platform::Log::Error("SoundPlayer has no drum sequencer");
        return;
    }
    if (variation == nullptr) {
        platform::Log::Error("SoundPlayer cannot build a bar without a current variation");
        return;
    }
    if (drumSequencer->Length() > kBarSteps) {
        platform::Log::Error("The drum sequencer is longer than one bar; no pattern is built");
        return;
    }
    const std::optional<Bar> bar = BuildBar(*variation, data);
    if (!bar) {
        return; // BuildBar has logged why
    }
    drumSequencer->Clear();
    for (int step = 0; step < drumSequencer->Length(); ++step) {
        const auto s = static_cast<std::size_t>(step);
        const float start = static_cast<float>(step);
        if (bar->hihats[s] != NoteLength::zero) {
            drumSequencer->AddNote(DrumKey(BeatType::hihat, step), start, start + kNoteSteps, 1.0f);
        }
        if (bar->snare[s] != NoteLength::zero) {
            drumSequencer->AddNote(DrumKey(BeatType::snare, step), start, start + kNoteSteps, 1.0f);
        }
        if (bar->kick[s] != NoteLength::zero) {
            drumSequencer->AddNote(DrumKey(BeatType::kick, step), start, start + kNoteSteps, 1.0f);
        }
    }
}

void SoundPlayer::SetupPlayback() {
    ResetPreview();
    const SettingsManager* hub = Hub();
    if (hub == nullptr) {
        return;
    }
    isClickMuted = !hub->IsMetroClickEnabled();
    SetCurrentBpm(static_cast<float>(hub->GetMetroSpeed()));
    UpdateBpmRate(hub->GetMetroStyle(), false);
}

void SoundPlayer::SetupHearIt() {
    ResetPreview();
    MuteDrums(false);
    MuteClick(true);
    const SettingsManager* hub = Hub();
    if (hub != nullptr && hub->CurrentVariationData() != nullptr) {
        SetCurrentBpm(hub->CurrentVariationData()->hearItBpm);
    }
    UpdateBpmRate(0, true);
}

void SoundPlayer::PlaySequencers(bool play) {
    if (clock != nullptr) {
        clock->Reset();
    }
    EnableSequencer(drumSequencer, play);
    RecomputeDivider();
    const auto active = static_cast<std::size_t>(currentRateDivider / 2);
    if (active < allMetroSequencers.size()) {
        EnableSequencer(allMetroSequencers[active], play && !isClickMuted);
    }
}

void SoundPlayer::UpdateClicks(int activeClick) {
    for (platform::StepSequencer* sequencer : allMetroSequencers) {
        EnableSequencer(sequencer, false);
    }
    const auto active = static_cast<std::size_t>(activeClick);
    if (active < allMetroSequencers.size()) {
        EnableSequencer(allMetroSequencers[active], isPlaying && !isClickMuted);
    }
}

void SoundPlayer::HearIt() {
    isHearit = true;
    if (isPlaying) {
        PlaySequencers(false);
    } else {
        SetupHearIt();
        PlaySequencers(true);
    }
    isPlaying = !isPlaying;
}

void SoundPlayer::Tamboro() {
    isHearit = false;
    if (isPlaying) {
        PlaySequencers(false);
    } else {
        SetupPlayback();
        PlaySequencers(true);
    }
    isPlaying = !isPlaying;
    const SettingsManager* hub = Hub();
    MuteDrums(hub != nullptr && !hub->IsDrumSoundEnabled());
}

void SoundPlayer::StopPlaying() {
    isPlaying = false;
    PlaySequencers(false);
}

void SoundPlayer::PreviewBeat(const VariationData& variation) {
    LoadBeatData(PickerSettings(0, 0, 0, 0), &variation);
    MuteDrums(false);
    MuteClick(true);
    SetCurrentBpm(variation.hearItBpm);
    UpdateBpmRate(0, true);
    isPlaying = true;
    PlaySequencers(true);
    shouldResetPreview = true;
}

void SoundPlayer::ResetPreview() {
    if (!shouldResetPreview) {
        return;
    }
    shouldResetPreview = false;
    const SettingsManager* hub = Hub();
    LoadBeatData(StoredPickers(), hub != nullptr ? hub->CurrentVariationData() : nullptr);
}

void SoundPlayer::PreloadPlayback() {
    MuteDrums(true);
    MuteClick(true);
    PlaySequencers(true);
    StartRoutine(StopPreload());
}

platform::Routine SoundPlayer::StopPreload() {
    co_await platform::WaitSeconds{kPreloadSeconds};
    PlaySequencers(false);
    SetupPlayback();
}

bool SoundPlayer::SetCurrentBpm(float tempo) {
    if (!IsTempoInRange(tempo)) {
        platform::Log::Warning(
            fmt::format("SoundPlayer: tempo [{}] is outside {}..{}; keeping [{}]", tempo, MIN_TEMPO,
                        MAX_TEMPO, currentBpm));
        return false;
    }
    currentBpm = tempo;
    return true;
}

void SoundPlayer::UpdateTempo(float tempo) {
    const float previous = currentBpm;
    if (!SetCurrentBpm(tempo)) {
        return;
    }
    RecomputeDivider();
    const float modified = tempo / static_cast<float>(currentRateDivider);
    if (clock != nullptr && !clock->SetTempo(modified)) {
        currentBpm = previous; // the clock has logged why it kept its tempo
        return;
    }
    modifiedBpm = modified;
}

void SoundPlayer::UpdateBpmRate(int rate, bool forced) {
    if (isHearit && !forced) {
        return;
    }
    currentRate = rate;
    RecomputeDivider();
    UpdateTempo(currentBpm);
    UpdateClicks(currentRateDivider / 2);
}

void SoundPlayer::MuteClick(bool mute) {
    isClickMuted = mute;
    if (isPlaying && !isHearit) {
        RecomputeDivider();
        UpdateClicks(currentRateDivider / 2);
    }
}

void SoundPlayer::MuteDrums(bool mute) {
    if (isPlaying && !isHearit) {
        EnableSequencer(drumSequencer, !mute);
    }
}

double SoundPlayer::BeatTime() const {
    return clock != nullptr ? clock->BeatTime() : -1.0;
}

bool SoundPlayer::IsPlaying() const {
    return isPlaying && BeatTime() >= 0.0;
}

bool SoundPlayer::IsTamboroPlaying() const {
    return isPlaying && !isHearit && BeatTime() >= 0.0;
}

int SoundPlayer::BpmNoteCounter() const {
    return static_cast<int>(BeatTime() * 4.0) % 16;
}

int SoundPlayer::BpmTickCounter() const {
    const int divider = ValueForRate(currentRate);
    return static_cast<int>(BeatTime() * divider) % (4 * divider);
}

} // namespace tamboro
