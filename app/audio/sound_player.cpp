/*
 * Builds one bar into the drum and click sequencers, runs them against a shared clock, and turns
 * the clock's beat back into the counters a screen shows. A load places drums and clicks with one
 * swing value, which the counters reuse so that picture and sound agree. Hear-it, play-along and
 * preview settle tempo, click rate and gates first and reset the clock last. While play-along
 * runs, the per-frame update stages the speed trainer's changes one bar ahead. `isHearit` and
 * `isPlaying` steer much of this, and several calls depend on being made before or after those
 * flags change.
 */
#include "app/audio/sound_player.h"

#include "app/audio/swing_feel.h"
#include "app/model/bar.h"
#include "app/model/kit_keys.h"
#include "app/model/tempo_range.h"
#include "app/profile/practice_log.h"
#include "app/profile/settings_manager.h"
#include "platform/sequencer.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <fmt/format.h>

namespace tamboro {
namespace {

constexpr int BAR_STEPS = 16;
constexpr float NOTE_STEPS = 2.0f;
constexpr double PRELOAD_SECONDS = 0.1;
constexpr double BEATS_PER_BAR = 4.0;
constexpr double STRAIGHT = 0.5;
constexpr int STEPS_PER_BEAT = 4;

void EnableSequencer(platform::StepSequencer* sequencer, bool enabled) {
    if (sequencer != nullptr) {
        sequencer->SetEnabled(enabled);
    }
}

} // namespace

// Also the number of clicks per clock beat. Halved, it is the index into `allMetroSequencers`: 1,
// 2 and 4 give 0, 1 and 2, so a value outside that row would break the index.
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
        return KICK_KEY;
    case BeatType::snare:
        return SNARE_KEY;
    case BeatType::hihat:
        return EVEN_HIHAT_KEY + step % 2;
    case BeatType::rest:
    case BeatType::none:
        break;
    }
    return 0;
}

int SoundPlayer::StrokeKey(Drum drum, int step) {
    switch (drum) {
    case Drum::hihat:
        return DrumKey(BeatType::hihat, step);
    case Drum::snare:
        return DrumKey(BeatType::snare, step);
    case Drum::kick:
        return DrumKey(BeatType::kick, step);
    case Drum::hihatOpen:
        return OPEN_HIHAT_KEY;
    case Drum::hihatFoot:
        return HIHAT_FOOT_KEY;
    case Drum::crossStick:
        return CROSS_STICK_KEY;
    case Drum::ride:
        return RIDE_KEY;
    case Drum::rideBell:
        return RIDE_BELL_KEY;
    case Drum::crash:
        return CRASH_KEY;
    case Drum::highTom:
        return HIGH_TOM_KEY;
    case Drum::midTom:
        return MID_TOM_KEY;
    case Drum::floorTom:
        return FLOOR_TOM_KEY;
    }
    return 0;
}

double SoundPlayer::DrumSwingFor(const VariationFeel& feel, Purpose purpose, bool swingBeat,
                                 double practiceSwing) {
    if (feel.IsSwung()) {
        return purpose == Purpose::demonstration || swingBeat ? feel.SwingFraction() : STRAIGHT;
    }
    return swingBeat ? practiceSwing : STRAIGHT;
}

SoundPlayer::Purpose SoundPlayer::CurrentPurpose() const {
    return isHearit ? Purpose::demonstration : Purpose::practice;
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
    // Copies the authored notes before any load swings them. Later loads start from these copies;
    // swinging the sequencers' own notes again would add one swing to another.
    for (std::size_t i = 0; i < allMetroSequencers.size(); ++i) {
        if (allMetroSequencers[i] != nullptr) {
            straightClicks[i] = allMetroSequencers[i]->Notes();
        }
    }
    // Each play-along run draws its own random gap bars.
    gapSeed = static_cast<std::uint32_t>(
        std::chrono::steady_clock::now().time_since_epoch().count() & 0xFFFFFFFFU);
    SetupPlayback();
    LoadBeat(StoredPickers());
}

void SoundPlayer::LoadBeat(const PickerSettings& data) {
    const SettingsManager* hub = Hub();
    LoadBeatData(data, hub != nullptr ? hub->CurrentVariationData() : nullptr, CurrentPurpose());
}

// The checks that can fail come before the first change, so a refused load leaves the previous
// bar, its swing and its strokes in place. Drums and clicks are then placed with the same swing,
// which keeps them in step.
void SoundPlayer::LoadBeatData(const PickerSettings& data, const VariationData* variation,
                               Purpose purpose) {
    if (drumSequencer == nullptr) {
        platform::Log::Error("SoundPlayer has no drum sequencer");
        return;
    }
    if (variation == nullptr) {
        platform::Log::Error("SoundPlayer cannot build a bar without a current variation");
        return;
    }
    if (drumSequencer->Length() > BAR_STEPS) {
        platform::Log::Error("The drum sequencer is longer than one bar; no pattern is built");
        return;
    }
    const std::optional<Bar> bar = BuildBar(*variation, data);
    if (!bar) {
        return; // BuildBar has logged why
    }
    const SettingsManager* hub = Hub();
    const bool swingBeat = hub != nullptr && hub->IsDrumSwingEnabled();
    drumSwing = DrumSwingFor(variation->feel, purpose, swingBeat,
                             hub != nullptr ? hub->Practice().SwingFraction() : STRAIGHT);
    // SwingClicks reads `barGrids` to find the triplet beats, so the new bar's grids have to be in
    // place before it runs.
    barGrids = bar->grids;
    SwingClicks(drumSwing);
    drumSequencer->Clear();
    barStrokes.clear();
    for (const tamboro::BarStroke& stroke : bar->Strokes()) {
        const int step = static_cast<int>(stroke.slot);
        // A drum sequencer shorter than the bar takes just its opening part. Leaving the loop here
        // relies on Strokes() giving its strokes in slot order.
        if (step >= drumSequencer->Length()) {
            break;
        }
        // The notation stays as written; only the sound swings (a triplet beat never).
        const float start =
            StrokeStep(stroke.beat, stroke.grid, drumSequencer->StepsPerBeat(), drumSwing);
        const int key = StrokeKey(stroke.drum, step);
        // A stroke the sequencer refuses stays out of `barStrokes`, so the player is judged
        // against notes that were really added.
        if (drumSequencer->AddNote(key, start, start + NOTE_STEPS, HitVelocity(stroke.hit))) {
            barStrokes.push_back({key, step, start});
        }
    }
}

// Rebuilds the clicks from their authored notes. In a triplet beat of a four-step click, the note
// on step 0 stays, the note on step 1 is placed at both later thirds, and those on steps 2 and 3
// are left out: four clicks become three.
void SoundPlayer::SwingClicks(double swing) {
    appliedSwing = swing;
    for (std::size_t i = 0; i < allMetroSequencers.size(); ++i) {
        platform::StepSequencer* click = allMetroSequencers[i];
        if (click == nullptr) {
            continue;
        }
        const int stepsPerBeat = click->StepsPerBeat();
        platform::NoteList notes;
        for (platform::SequencerNote note : straightClicks[i]) {
            const auto beat = static_cast<std::size_t>(note.startStep) /
                              static_cast<std::size_t>(std::max(stepsPerBeat, 1));
            const bool onTheBeat = std::fmod(note.startStep, static_cast<float>(stepsPerBeat)) == 0;
            if (stepsPerBeat > 1 && beat < barGrids.size() &&
                barGrids[beat] == BeatGrid::triplets) {
                // A subdivided click ticks a triplet beat's three notes: the beat's click,
                // then its first subdivision's click at each third.
                if (onTheBeat) {
                    notes.Add(note);
                } else if (std::fmod(note.startStep, static_cast<float>(stepsPerBeat)) == 1) {
                    for (std::size_t third = 1; third < TRIPLET_SLOTS; ++third) {
                        note.startStep =
                            StrokeStep(static_cast<double>(beat) + static_cast<double>(third) / 3.0,
                                       BeatGrid::triplets, stepsPerBeat, swing);
                        notes.Add(note);
                    }
                }
                continue;
            }
            note.startStep = SwungStep(note.startStep, stepsPerBeat, swing);
            notes.Add(note);
        }
        click->ReplaceNotes(notes);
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
    // Not forced, so it does nothing while `isHearit` is set, as it is at Start. Tamboro clears
    // that flag before coming here, which lets its rate and tempo through.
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
        // Uses `play` instead of ClickSounds(), because HearIt and Tamboro flip `isPlaying` after
        // this call. A muted click still runs here when a count-in or lead-in needs it, which is
        // why StartPractice comes earlier.
        EnableSequencer(allMetroSequencers[active], play && ClickNeeded());
    }
}

void SoundPlayer::UpdateClicks(int activeClick) {
    for (platform::StepSequencer* sequencer : allMetroSequencers) {
        EnableSequencer(sequencer, false);
    }
    const auto active = static_cast<std::size_t>(activeClick);
    if (active < allMetroSequencers.size()) {
        EnableSequencer(allMetroSequencers[active], ClickSounds());
    }
    ApplyGates();
}

// Skips straight variations, whose swing DrumSwingFor picks without looking at the purpose.
// `isHearit` must already hold the new mode, because the load takes its purpose from it.
void SoundPlayer::ReloadForPurpose() {
    const SettingsManager* hub = Hub();
    const VariationData* variation = hub != nullptr ? hub->CurrentVariationData() : nullptr;
    if (variation != nullptr && variation->feel.IsSwung()) {
        LoadBeat(StoredPickers());
    }
}

void SoundPlayer::HearIt() {
    isHearit = true;
    StopPractice();
    if (isPlaying) {
        PlaySequencers(false);
    } else {
        SetupHearIt();
        ReloadForPurpose();
        PlaySequencers(true);
    }
    isPlaying = !isPlaying;
}

void SoundPlayer::Tamboro() {
    isHearit = false;
    if (isPlaying) {
        PlaySequencers(false);
        StopPractice();
    } else {
        SetupPlayback();
        ReloadForPurpose();
        // After SetupPlayback, so the trainer's starting tempo replaces the stored one, and before
        // PlaySequencers, so the count-in and gates are settled when the clock is reset.
        StartPractice();
        PlaySequencers(true);
    }
    isPlaying = !isPlaying;
    const SettingsManager* hub = Hub();
    // Has to follow the flip, since MuteDrums acts only while play-along is playing. With drum
    // sound off it disables the drum sequencer that PlaySequencers has just enabled; after a stop
    // it does nothing.
    MuteDrums(hub != nullptr && !hub->IsDrumSoundEnabled());
}

void SoundPlayer::StopPlaying() {
    calibrating = false;
    isPlaying = false;
    StopPractice();
    PlaySequencers(false);
}

void SoundPlayer::PreviewBeat(const VariationData& variation) {
    // First, so that a session under way is logged with its own tempo before `currentBpm` becomes
    // the preview's.
    StopPractice();
    LoadBeatData(PickerSettings(0, 0, 0, 0), &variation, Purpose::demonstration);
    MuteDrums(false);
    MuteClick(true);
    SetCurrentBpm(variation.hearItBpm);
    UpdateBpmRate(0, true);
    isPlaying = true;
    PlaySequencers(true);
    // The sequencers may now hold a bar other than the stored choice; the next SetupPlayback or
    // SetupHearIt loads that choice again through ResetPreview.
    shouldResetPreview = true;
}

void SoundPlayer::ResetPreview() {
    if (!shouldResetPreview) {
        return;
    }
    shouldResetPreview = false;
    const SettingsManager* hub = Hub();
    LoadBeatData(StoredPickers(), hub != nullptr ? hub->CurrentVariationData() : nullptr,
                 CurrentPurpose());
}

void SoundPlayer::PreloadPlayback() {
    StopPractice();
    MuteDrums(true);
    MuteClick(true);
    PlaySequencers(true);
    StartRoutine(StopPreload());
}

platform::Routine SoundPlayer::StopPreload() {
    co_await platform::WaitSeconds{PRELOAD_SECONDS};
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
    // The tempo counts clicks, while the clock counts quarters: 120 with sixteenth clicks runs the
    // clock at 30, and four clicks on each of its beats make 120 a minute.
    const float modified = tempo / static_cast<float>(currentRateDivider);
    // The trainer's tempo has already been staged for its bar line; a tempo set by hand
    // replaces a change still waiting.
    trainerStagedBar = NO_BAR;
    trainerStagedTempo = static_cast<std::int32_t>(std::lround(tempo));
    // When the clock refuses a tempo, `currentBpm` returns to its value on entry and `modifiedBpm`
    // is left alone.
    if (clock != nullptr && clock->Tempo() != modified && !clock->SetTempo(modified)) {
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
    // ShownBeat is negative through the count-in, so play-along is reported from its first real
    // bar on.
    return isPlaying && !isHearit && ShownBeat() >= 0.0;
}

// The sixteenth of the bar whose notes sounded last at bar beat `beat`: the notes were
// placed by SwungStep with the same swing, so a slot counts from its note's own sample.
long SoundPlayer::SixteenthAt(double beat) const {
    // Within its bar, as the sequencer places each loop's notes, so that a long session
    // keeps the precision of the first bar.
    const double bars = std::floor(beat / BEATS_PER_BAR);
    // Floor keeps this inside the bar for negative beats too: beat 9.5 is bar 2 at 1.5, and beat
    // -0.25 is bar -1 at 3.75.
    const double inBar = beat - bars * BEATS_PER_BAR;
    // A beat a hair below zero can round to 4.0 here, which without the clamp would index past the
    // last quarter.
    const auto position =
        std::clamp(static_cast<std::size_t>(inBar), std::size_t{0}, barGrids.size() - 1);
    if (barGrids[position] == BeatGrid::triplets) {
        // The last of the triplet's three notes placed at or before `inBar`, each counted
        // from the step StrokeStep placed it on.
        long slot = 0;
        // At beat 9.5 in a triplet quarter, the later thirds lie on steps 5.33 and 6.67 of the bar
        // and the beat on step 6, so the slot is 1 and the result 32 + 4 + 1 = 37.
        for (long third = 1; third < static_cast<long>(TRIPLET_SLOTS); ++third) {
            const double at = static_cast<double>(position) + static_cast<double>(third) / 3.0;
            const float placed = StrokeStep(at, BeatGrid::triplets, STEPS_PER_BEAT, appliedSwing);
            slot = static_cast<double>(placed) <= inBar * STEPS_PER_BEAT ? third : slot;
        }
        return static_cast<long>(bars) * BAR_STEPS +
               static_cast<long>(position * SLOTS_PER_QUARTER) + slot;
    }
    return static_cast<long>(bars) * BAR_STEPS +
           SwungStepAt(inBar * STEPS_PER_BEAT, STEPS_PER_BEAT, appliedSwing);
}

int SoundPlayer::BpmNoteCounter() const {
    return static_cast<int>(SixteenthAt(std::max(ShownBeat(), 0.0)) % BAR_STEPS);
}

int SoundPlayer::BpmTickCounter() const {
    const int clicks = DividerForBpm(currentRate);
    // With eighths, sixteenth 38 is click 19 of the run; eight clicks a bar make it click 3 of its
    // bar, counted from 0.
    return static_cast<int>(SixteenthAt(std::max(ShownBeat(), 0.0)) / MultiplierForTick()) % clicks;
}

// The lead-in beat plays the clicks of the bar's first beat, so its clicks are read on the
// first beat's grid; the screen counts them as the beat before the bar's first, its fourth.
int SoundPlayer::LeadInSlot() const {
    if (!leadIn || !isPlaying || isHearit) {
        return -1;
    }
    const double beat = HeardBeat();
    if (beat < -1.0 || beat >= 0.0) {
        return -1;
    }
    const auto beatSlots = static_cast<long>(SLOTS_PER_QUARTER);
    const long inFirstBeat = std::clamp(SixteenthAt(beat + 1.0), 0L, beatSlots - 1);
    const long multiplier = MultiplierForTick();
    const bool thirds = barGrids[0] == BeatGrid::triplets && multiplier < beatSlots;
    // Rounds down to the click's own slot: with eighths, sixteenth 3 becomes 2 and the result 14.
    // A subdivided triplet beat has one click per third, so its slot is used as it is.
    const long click = thirds ? inFirstBeat : inFirstBeat / multiplier * multiplier;
    const long fourthBeat = static_cast<long>(BEATS_PER_BAR - 1.0) * beatSlots;
    return static_cast<int>(fourthBeat + click);
}

// Read at each use: the latency offset moves what every screen shows, and a change made
// while a bar plays is seen at once.
std::int32_t SoundPlayer::LatencyOffsetMs() const {
    const SettingsManager* hub = Hub();
    return hub != nullptr ? hub->Practice().latencyOffsetMs : 0;
}

double SoundPlayer::HeardBeat() const {
    const double beat = BeatTime();
    if (clock == nullptr) {
        return beat;
    }
    // An offset of 100 ms at a clock tempo of 120 is 0.2 beat.
    const double latencyBeats =
        static_cast<double>(LatencyOffsetMs()) / 1000.0 * clock->Tempo() / 60.0;
    return beat - latencyBeats;
}

double SoundPlayer::ShownBeat() const {
    const double beat = BeatTime();
    // Returned unmoved, so no latency offset can lift a clock that has not reached beat 0 into the
    // bar.
    if (beat < 0.0) {
        return beat;
    }
    return HeardBeat() - BEATS_PER_BAR * countInBars;
}

int SoundPlayer::CountInBeat() const {
    if (countInBars == 0 || !isPlaying || isHearit) {
        return 0;
    }
    const double beat = BeatTime();
    const double counted = BEATS_PER_BAR * countInBars;
    if (beat < 0.0 || beat >= counted) {
        return 0;
    }
    return static_cast<int>(std::fmod(beat, BEATS_PER_BAR)) + 1;
}

std::int64_t SoundPlayer::ShownBar() const {
    // Floor, not a plain cast, puts shown beat -0.5 in bar -1 instead of bar 0.
    return static_cast<std::int64_t>(std::floor(ShownBeat() / BEATS_PER_BAR));
}

bool SoundPlayer::IsBarInGap(std::int64_t bar) const {
    // The gates count bars from the clock's beat 0, so the count-in is added back.
    return ClickGate().InGap(bar + countInBars);
}

std::optional<SoundPlayer::TrainerStatus> SoundPlayer::Trainer() const {
    if (!trainer || !isPlaying || isHearit) {
        return std::nullopt;
    }
    const std::int64_t bar = std::max<std::int64_t>(ShownBar(), 0);
    return TrainerStatus{static_cast<std::int32_t>(std::lround(currentBpm)), trainer->Target(),
                         trainer->StepsByMinutes() ? 0 : trainer->BarsToNextStep(bar)};
}

int SoundPlayer::DrumStepsPerBeat() const {
    return drumSequencer != nullptr ? drumSequencer->StepsPerBeat() : 0;
}

double SoundPlayer::PlannedClockTempo(std::int64_t clockBar) const {
    if (!trainer || !isPlaying || isHearit) {
        return modifiedBpm;
    }
    const std::int64_t bar = clockBar - countInBars;
    std::int32_t tempo = static_cast<std::int32_t>(std::lround(currentBpm));
    if (bar == trainerStagedBar) {
        tempo = trainerStagedTempo;
    } else if (!trainer->StepsByMinutes() && practice.trainerMinOnTimePercent <= 0) {
        // Steps that hang on elapsed minutes or on the player's strokes cannot be worked out
        // ahead, so in those modes a bar that is not staged gets the present tempo.
        tempo = trainer->TempoAtBar(std::max<std::int64_t>(bar, 0));
    }
    return static_cast<double>(tempo) / currentRateDivider;
}

void SoundPlayer::BeginSession() {
    sessionRunning = true;
    sessionStartTime = GetEngine().RealTime();
    sessionStartedAt =
        std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
    sessionStartTempo = static_cast<std::int32_t>(std::lround(currentBpm));
}

void SoundPlayer::EndSession() {
    if (!sessionRunning) {
        return;
    }
    // Cleared before the checks below can return, so a session is logged once at most even though
    // StopPractice and OnDestroy both come here, and one that is too short is dropped for good.
    sessionRunning = false;
    const double seconds = GetEngine().RealTime() - sessionStartTime;
    const SettingsManager* hub = Hub();
    if (practiceLog == nullptr || seconds <= PracticeLog::MIN_SESSION_SECONDS || hub == nullptr ||
        hub->CurrentVariationData() == nullptr) {
        return;
    }
    PracticeSession session;
    session.variation = hub->CurrentVariationData()->SKU;
    session.picks = hub->CurrentPickerValues();
    session.tempoStart = sessionStartTempo;
    session.tempoEnd = static_cast<std::int32_t>(std::lround(currentBpm));
    session.seconds = static_cast<std::int32_t>(std::lround(seconds));
    session.date = PracticeLog::LocalDate(sessionStartedAt);
    session.startedAt = sessionStartedAt;
    if (sessionAccuracy) {
        if (const std::optional<SessionAccuracy> accuracy = sessionAccuracy();
            accuracy && accuracy->strokes > 0) {
            session.onTimePercent = accuracy->onTimePercent;
            session.strokesJudged = accuracy->strokes;
        }
    }
    practiceLog->Append(session);
}

void SoundPlayer::OnDestroy() {
    EndSession();
}

void SoundPlayer::StartPractice() {
    const SettingsManager* hub = Hub();
    practice = hub != nullptr ? hub->Practice() : PracticeSettings{};
    countInBars = practice.countInBars;
    leadIn = leadInBeat == LeadIn::counted;
    ++gapSeed;
    trainer.reset();
    trainerJudgedBars = 0;
    trainerPassedBars = 0;
    if (practice.trainerEnabled) {
        trainer.emplace(practice);
        trainerStartTime = GetEngine().Time();
        SetCurrentBpm(static_cast<float>(trainer->Start()));
        UpdateTempo(currentBpm);
    }
    ApplyGates();
    BeginSession();
}

void SoundPlayer::StopPractice() {
    EndSession();
    practice = PracticeSettings{};
    countInBars = 0;
    leadIn = false;
    trainer.reset();
    ApplyGates();
}

// Keeps the drums out of the count-in. When the gap mutes them too, they share the click's gap,
// bar for bar.
platform::BarGate SoundPlayer::DrumGate() const {
    platform::BarGate gate;
    gate.firstBar = countInBars;
    if (practice.gapMutesDrums) {
        gate = ClickGate();
        gate.firstBar = countInBars;
        // The click's gate ends at the count-in when the click is off; without this line the drums
        // would end there as well.
        gate.endBar = platform::BarGate::kNoEnd;
    }
    return gate;
}

platform::BarGate SoundPlayer::ClickGate() const {
    platform::BarGate gate;
    gate.gapFromBar = countInBars;
    gate.leadIn = leadIn;
    if (isClickMuted) {
        gate.endBar = countInBars; // the count-in is heard with the click off
    }
    switch (practice.Gap()) {
    case GapMode::pattern:
        gate.playBars = practice.gapPlayBars;
        gate.muteBars = practice.gapMuteBars;
        break;
    case GapMode::random:
        gate.muteChancePercent = practice.gapChancePercent;
        // The click gate, the drum gate and IsBarInGap all draw on this one seed, so they agree on
        // which bars are silent. It changes at each StartPractice.
        gate.seed = gapSeed;
        break;
    case GapMode::off:
        break;
    }
    return gate;
}

// The gates are built from `practice`, `countInBars`, `leadIn`, `isClickMuted` and `gapSeed` as
// they stand, so a change to one of these reaches the sequencers at the next call.
void SoundPlayer::ApplyGates() {
    if (drumSequencer != nullptr) {
        drumSequencer->SetGate(DrumGate());
    }
    for (platform::StepSequencer* click : allMetroSequencers) {
        if (click != nullptr) {
            click->SetGate(ClickGate());
        }
    }
}

void SoundPlayer::Update() {
    AdvanceTrainer();
    // Two bars of four are beats 0 to 7; waiting until 8.5 leaves the last click a beat and a half
    // before the stop.
    if (calibrating && BeatTime() >= BEATS_PER_BAR * 2.0 + 0.5) {
        FinishCalibration();
    }
}

void SoundPlayer::StartCalibration() {
    if (isPlaying) {
        StopPlaying();
    }
    if (clock == nullptr || !clock->SetTempo(CALIBRATION_TEMPO)) {
        return;
    }
    calibrating = true;
    isPlaying = true;
    isHearit = true; // no flashes, no session, no practice tools
    for (platform::StepSequencer* click : allMetroSequencers) {
        EnableSequencer(click, false);
    }
    EnableSequencer(drumSequencer, false);
    platform::BarGate twoBars;
    twoBars.endBar = 2;
    if (quarterSequencer != nullptr) {
        quarterSequencer->SetGate(twoBars);
        quarterSequencer->SetEnabled(true);
    }
    clock->Reset();
}

void SoundPlayer::FinishCalibration() {
    calibrating = false;
    isPlaying = false;
    PlaySequencers(false);
    ApplyGates();
    SetupPlayback();
}

// The tempo of trainer bar `next` when only bars on time count: the bars up to the one
// before the bar playing now are judged by then.
std::int32_t SoundPlayer::GatedTrainerTempo(std::int64_t next) {
    // Bars are judged in order and once each; the loop stops at the first without a result and
    // goes on from there in a later frame. With `next` 5, bar 4 is playing and bars 0 to 3 count.
    while (trainerJudgedBars < next - 1) {
        const std::optional<double> percent =
            barOnTimePercent ? barOnTimePercent(trainerJudgedBars) : std::nullopt;
        if (!percent) {
            break; // not judged yet
        }
        if (*percent >= static_cast<double>(practice.trainerMinOnTimePercent)) {
            ++trainerPassedBars;
        }
        ++trainerJudgedBars;
    }
    return trainer->TempoAfterSteps(trainerPassedBars / trainer->EveryBars());
}

// Stages the trainer's tempo of the next bar while the bar before it plays, so the change
// lands on the bar line; the tempo shown follows when the bar is reached.
void SoundPlayer::AdvanceTrainer() {
    if (!trainer || !isPlaying || isHearit || clock == nullptr) {
        return;
    }
    const double beat = BeatTime();
    if (beat < 0.0) {
        return;
    }
    // With one bar of count-in, beat 9 is in clock bar 2, which is trainer bar 1; bars of the
    // count-in come out negative.
    const std::int64_t bar =
        static_cast<std::int64_t>(std::floor(beat / BEATS_PER_BAR)) - countInBars;
    const std::int64_t next = bar + 1;
    // The staged bar has been reached, so its tempo becomes the current one. It is written
    // directly, since UpdateTempo would treat it as a tempo set by hand and drop the staging.
    if (next != trainerStagedBar && trainerStagedBar != NO_BAR && bar >= trainerStagedBar) {
        currentBpm = static_cast<float>(trainerStagedTempo);
        modifiedBpm = currentBpm / static_cast<float>(currentRateDivider);
    }
    std::int32_t tempo = trainer->TempoAtBar(std::max<std::int64_t>(next, 0));
    if (practice.trainerMinOnTimePercent > 0 && !trainer->StepsByMinutes()) {
        tempo = GatedTrainerTempo(next);
    }
    if (trainer->StepsByMinutes()) {
        // The time includes the count-in, as the start is taken before it. At a step every 2
        // minutes, 5 minutes give 2.5, cut to 2 steps.
        const double minutes = (GetEngine().Time() - trainerStartTime) / 60.0;
        tempo =
            trainer->TempoAfterSteps(static_cast<std::int64_t>(minutes / trainer->EveryMinutes()));
    }
    // This runs each frame, so an unchanged plan has to end here; otherwise the same change would
    // be staged over and over.
    if (next == trainerStagedBar && tempo == trainerStagedTempo) {
        return;
    }
    // A minute may pass in the middle of a bar: the next bar line then takes the new tempo,
    // replacing what was staged for it.
    const auto playing = static_cast<std::int32_t>(std::lround(currentBpm));
    // A tempo equal to the playing one needs no change, unless this bar already has a staged one
    // that must be overwritten.
    if (tempo != playing || next == trainerStagedBar) {
        const double barBeat = BEATS_PER_BAR * static_cast<double>(next + countInBars);
        clock->SetTempoAtBeat(static_cast<double>(tempo) / currentRateDivider, barBeat);
    }
    // Noted even when the clock was not called, so later frames of the same bar take the early
    // return above.
    trainerStagedBar = next;
    trainerStagedTempo = tempo;
}

} // namespace tamboro
