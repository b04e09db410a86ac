#pragma once

#include "app/audio/speed_trainer.h"
#include "app/model/picker_settings.h"
#include "app/model/variation_data.h"
#include "app/profile/settings_links.h"
#include "platform/component.h"
#include "platform/sequencer_fwd.h"

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace tamboro {

class PracticeLog;
class SettingsManager;

/// Turns the current bar into notes of the drum sequencer and runs the metronome click
/// beside it: hear-it (the bar at the variation's tempo, no click), play-along (the click
/// at the player's tempo and subdivision, drums on or off) and preview. It also derives
/// the tick counters of the play-along screen from the shared clock.
class SoundPlayer : public platform::Component, public PlaybackControl {
public:
    // Authored references (the global-logic window's builder sets them).
    platform::StepSequencer* drumSequencer = nullptr;
    platform::StepSequencer* quarterSequencer = nullptr;
    platform::StepSequencer* eighthSequencer = nullptr;
    platform::StepSequencer* sixteenthSequencer = nullptr;
    /// The tempo clock of the audio system that plays the sequencers.
    platform::TempoClock* tempoClock = nullptr;
    /// The settings hub; when not set (or gone), SettingsManager::Instance() is asked.
    platform::Ref<SettingsManager> settings;
    /// Where play-along sessions of more than ten seconds are recorded; none: not recorded.
    PracticeLog* practiceLog = nullptr;
    /// The beat from the clock's reset to beat 0 at a play-along start: counted, it clicks
    /// the bar's first beat of clicks (the first accented) and the screen counts it; silent,
    /// nothing sounds before the bar (files that start with their bar).
    enum class LeadIn { counted, silent };
    LeadIn leadInBeat = LeadIn::counted;
    /// How the player's strokes of the session went, asked as a session ends: the on-time
    /// share in percent and the strokes judged; none when nothing is listening.
    struct SessionAccuracy {
        double onTimePercent = 0.0;
        std::int32_t strokes = 0;
    };
    std::function<std::optional<SessionAccuracy>()> sessionAccuracy;
    /// The share on time (percent) of bar `bar` (0 = the first after the count-in) once all
    /// its strokes are judged; none before, or when nothing is listening. The speed trainer
    /// with a minimum share on time steps only on bars that reach it.
    std::function<std::optional<double>(std::int64_t bar)> barOnTimePercent;

    void LoadBeat(const PickerSettings& data);
    void PreviewBeat(const VariationData& variation);
    void HearIt();
    void Tamboro();
    void StopPlaying();
    void PreloadPlayback();

    // PlaybackControl.
    void UpdateTempo(float tempo) override;
    void UpdateBpmRate(int rate, bool forced) override;
    void MuteClick(bool mute) override;
    void MuteDrums(bool mute) override;
    bool IsPlaying() const override;
    bool IsTamboroPlaying() const override;
    int BpmTickCounter() const override;
    int BpmNoteCounter() const override;
    int CurrentRate() const override { return currentRate; }

    int MultiplierForTick() const;
    /// While play-along's lead-in beat sounds (the beat from the clock's reset to beat 0,
    /// heard through the latency offset), the slot of the bar's fourth beat its current
    /// click is counted on; else -1. The lead-in plays the clicks of the bar's first beat
    /// on that beat's grid: 12 for quarters, 12 and 14 for straight eighths, 12 to 15 for
    /// straight sixteenths, 12 to 14 (one a third) for subdivided clicks of a triplet beat.
    int LeadInSlot() const;
    /// Whether play-along counts its lead-in beat.
    bool IsLeadIn() const { return LeadInSlot() >= 0; }

    // Practice tools, as the play-along screen shows them.
    /// The click of the count-in now, 1..4, or 0 outside the count-in.
    int CountInBeat() const;
    /// The bar the screen shows now, counted from the first bar after the count-in (-1 and
    /// below while counting in).
    std::int64_t ShownBar() const;
    /// True when the gap click silences bar `bar` (counted as ShownBar counts).
    bool IsBarInGap(std::int64_t bar) const;
    /// The speed trainer's target and the bars to its next step (0: holding), while it runs.
    struct TrainerStatus {
        std::int32_t tempo = 0;
        std::int32_t target = 0;
        std::int64_t barsToNextStep = 0;
    };
    std::optional<TrainerStatus> Trainer() const;

    // Timing of play-along, for judging the player's strokes against it.
    /// The clock's beat heard now (-1 before the first beat), count-in included, no latency
    /// offset applied.
    double ClockBeatHeard() const { return BeatTime(); }
    /// Bars of count-in of the play-along under way.
    std::int32_t CountInBars() const { return countInBars; }
    /// The clock's tempo (quarter beats per minute of the clock) that clock bar `clockBar`
    /// (count-in included) plays at, as far as it is planned: the speed trainer stages a bar's
    /// tempo while the bar before it plays.
    double PlannedClockTempo(std::int64_t clockBar) const;
    /// One stroke of the loaded bar as the drum sequencer plays it.
    struct BarStroke {
        int key = 0;       ///< drum sequencer key
        int slot = 0;      ///< slot 0..15 of the notation (a triplet beat's 0..2 of 4)
        float step = 0.0f; ///< where it sounds, in drum sequencer steps (swung)
    };
    const std::vector<BarStroke>& BarStrokes() const { return barStrokes; }
    /// Drum sequencer steps per clock beat (0 without a drum sequencer).
    int DrumStepsPerBeat() const;

    /// Latency calibration: eight quarter clicks at CALIBRATION_TEMPO, nothing else, then
    /// silence. While it runs, CalibrationBeat() is the beat heard now (no offset applied).
    static constexpr double CALIBRATION_TEMPO = 120.0;
    void StartCalibration();
    bool IsCalibrating() const { return calibrating; }
    double CalibrationBeat() const { return BeatTime(); }

    // State, readable for the screens' tests.
    bool IsPlayRequested() const { return isPlaying; }
    bool IsHearItMode() const { return isHearit; }
    bool IsClickMuted() const { return isClickMuted; }
    float CurrentBpm() const { return currentBpm; }
    float ModifiedBpm() const { return modifiedBpm; }

    /// The rate divider of a rate: 1 quarter, 2 eighth, 4 sixteenth (others like 0).
    static int ValueForRate(int rate);
    /// Clicks per bar of a rate.
    static int DividerForBpm(int rate);
    /// The drum sequencer's key for a stroke of `voice` on sixteenth step `step`: kick 60,
    /// snare 61, hi-hat 62 on even steps and 63 on odd ones; 0 for the rest rows and none.
    static int DrumKey(BeatType voice, int step);
    /// The drum sequencer's key for a stroke of `drum` on sixteenth step `step`: the three
    /// keys of DrumKey for the closed hi-hat, snare and kick, then 64 open hi-hat, 65 hi-hat
    /// foot, 66 cross-stick, 67 ride, 68 ride bell, 69 crash, 72 high, 73 mid, 74 floor tom.
    static int StrokeKey(Drum drum, int step);

    /// Whether a bar is played to show the variation as written (hear it, preview) or to
    /// practise along with (play-along).
    enum class Purpose { demonstration, practice };
    /// Where the drums' off-beat eighth falls (0.5 straight), the one swing the drums, the
    /// clicks and everything timed to them follow. A variation written swung plays as written
    /// when it is demonstrated, and in practice when Swing Beat is on (off: straight). A
    /// straight variation swings by the practice tools' amount while Swing Beat is on.
    static double DrumSwingFor(const VariationFeel& feel, Purpose purpose, bool swingBeat,
                               double practiceSwing);
    /// The swing of the bar loaded now (see DrumSwingFor).
    double DrumSwing() const { return drumSwing; }

protected:
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void SetupPlayback();
    void SetupHearIt();
    void PlaySequencers(bool play);
    void UpdateClicks(int activeClick);
    void ResetPreview();
    void LoadBeatData(const PickerSettings& data, const VariationData* variation, Purpose purpose);
    Purpose CurrentPurpose() const;
    /// A variation written swung may swing differently in hear-it and play-along (see
    /// DrumSwingFor), so its bar is loaded again for the purpose it now plays for.
    void ReloadForPurpose();
    /// Takes `tempo` as `currentBpm` when it lies in the app's tempo range; else logs and
    /// keeps the old one.
    bool SetCurrentBpm(float tempo);
    void RecomputeDivider() { currentRateDivider = ValueForRate(currentRate); }
    double BeatTime() const;
    /// The beat the screen shows: the heard beat moved by the latency offset and counted
    /// from the end of the count-in.
    double ShownBeat() const;
    std::int32_t LatencyOffsetMs() const;
    void StartPractice();
    void StopPractice();
    platform::BarGate DrumGate() const;
    platform::BarGate ClickGate() const;
    void ApplyGates();
    /// The click sequencer must run: the click is on, or a count-in sounds with it off.
    bool ClickNeeded() const { return !isClickMuted || countInBars > 0 || leadIn; }
    bool ClickSounds() const { return isPlaying && ClickNeeded(); }
    /// The clock's beat moved by the latency offset: the beat the player hears now.
    double HeardBeat() const;
    long SixteenthAt(double beat) const;
    /// Places the click notes for `swing`, and at thirds in the bar's triplet beats.
    void SwingClicks(double swing);
    void AdvanceTrainer();
    void FinishCalibration();
    void BeginSession();
    void EndSession();
    SettingsManager* Hub() const;
    PickerSettings StoredPickers() const;
    platform::Routine StopPreload();

    std::vector<platform::StepSequencer*> allMetroSequencers;
    std::vector<BarStroke> barStrokes;
    platform::TempoClock* clock = nullptr;
    bool isPlaying = false;
    bool isHearit = true;
    std::int32_t currentRate = 0;
    float currentBpm = 120.0f;
    bool isClickMuted = false;
    float modifiedBpm = 120.0f;
    std::int32_t currentRateDivider = 1;
    bool shouldResetPreview = false;
    double drumSwing = 0.5;             // of the bar loaded now
    std::array<BeatGrid, 4> barGrids{}; // of the bar loaded now, by quarter position

    // The click sequencers' authored notes, swung from these when swing is on.
    std::array<platform::NoteList, 3> straightClicks;
    // Taken from the settings when play-along starts.
    PracticeSettings practice;
    std::int32_t countInBars = 0;
    /// Play-along clicks the beat before beat 0 (BarGate::leadIn).
    bool leadIn = false;
    /// The swing the drum and click notes were placed with; the counters read the same.
    double appliedSwing = 0.5;
    std::uint32_t gapSeed = 0;
    std::optional<SpeedTrainer> trainer;
    double trainerStartTime = 0.0;
    static constexpr std::int64_t NO_BAR = -1000000;
    std::int64_t trainerStagedBar = NO_BAR;
    std::int32_t trainerStagedTempo = 0;
    // The trainer with a minimum share on time: bars judged so far and those that passed.
    std::int64_t trainerJudgedBars = 0;
    std::int64_t trainerPassedBars = 0;
    std::int32_t GatedTrainerTempo(std::int64_t next);
    // The play-along session under way, for the practice log.
    bool calibrating = false;
    bool sessionRunning = false;
    double sessionStartTime = 0.0;
    double sessionStartedAt = 0.0;
    std::int32_t sessionStartTempo = 0;
};

} // namespace tamboro
