/*
 * Drives a panel of practice settings from one table of rows, and runs a calibration that measures
 * input latency. Step and Flip copy the hub's settings, change one value, hand the copy back and
 * call Refresh to redraw from what is stored. Rows are addressed by position, so the table and the
 * authored lists of objects, labels and switches must keep the same order. Update runs per frame:
 * it folds rows, shows the microphone level, and collects calibration strokes until the player's
 * clicks end, when ProposeOffset stores the measured latencies.
 */
#include "app/screens/practice_section_manager.h"

#include "app/audio/sound_player.h"
#include "app/model/tempo_range.h"
#include "app/profile/practice_log.h"
#include "app/profile/settings_manager.h"
#include "app/screens/input_rows.h"
#include "app/screens/practice_popup_controller.h"
#include "app/shell/global_logic_activator.h"

#include <algorithm>
#include <chrono>
#include <fmt/format.h>

namespace tamboro {
namespace {

std::string Bars(std::int32_t value) {
    return value == 0 ? std::string("Off") : fmt::format("{} bar{}", value, value == 1 ? "" : "s");
}
std::string Percent(std::int32_t value) {
    return fmt::format("{} %", value);
}
std::string OnOff(std::int32_t value) {
    return value != 0 ? "On" : "Off";
}
std::string Number(std::int32_t value) {
    return fmt::format("{}", value);
}
std::string Signed(std::int32_t value) {
    return fmt::format("{:+}", value);
}
std::string Minutes(std::int32_t value) {
    return value == 0 ? std::string("Off") : fmt::format("{} min", value);
}
std::string Milliseconds(std::int32_t value) {
    return fmt::format("{:+} ms", value);
}
// A stored number that matches no mode also reads "Off".
std::string GapName(std::int32_t value) {
    switch (static_cast<GapMode>(value)) {
    case GapMode::pattern:
        return "Bars";
    case GapMode::random:
        return "Random";
    case GapMode::off:
        break;
    }
    return "Off";
}
std::string AtTarget(std::int32_t value) {
    return value != 0 ? "Start over" : "Hold";
}

using P = PracticeSettings;

} // namespace

// The table is built on the first call and shared afterwards. A row's position is its identity for
// Step, Flip, Shown and the authored lists, so inserting or moving a row means changing those
// lists in the same way.
const std::vector<PracticeSectionManager::Row>& PracticeSectionManager::Rows() {
    using C = Control;
    using F = Fold;
    static const std::vector<Row> rows = [] {
        std::vector<Row> all = {
            {"CountIn", "Count-in", "", 0, P::MAX_COUNT_IN_BARS, 1,
             [](const P& p) { return p.countInBars; },
             [](P& p, std::int32_t v) { p.countInBars = v; }, Bars},
            {"SwingAmount", "Swing amount", "", P::STRAIGHT_SWING, P::DOTTED_SWING, 1,
             [](const P& p) { return p.swingPercent; },
             [](P& p, std::int32_t v) { p.swingPercent = v; }, Percent, C::stepper, F::swingBeatOn},
            {"GapClick", "Gap click", "Silent bars test your time", 0, 2, 1,
             [](const P& p) { return p.gapMode; }, [](P& p, std::int32_t v) { p.gapMode = v; },
             GapName},
            {"GapPlay", "Bars played", "", 1, 8, 1, [](const P& p) { return p.gapPlayBars; },
             [](P& p, std::int32_t v) { p.gapPlayBars = v; }, Number, C::stepper, F::gapBars},
            {"GapMute", "Bars muted", "", 1, 8, 1, [](const P& p) { return p.gapMuteBars; },
             [](P& p, std::int32_t v) { p.gapMuteBars = v; }, Number, C::stepper, F::gapBars},
            {"GapChance", "Chance muted", "", 10, 90, 10,
             [](const P& p) { return p.gapChancePercent; },
             [](P& p, std::int32_t v) { p.gapChancePercent = v; }, Percent, C::stepper,
             F::gapRandom},
            {"GapDrums", "Mute the drums too", "", 0, 1, 1,
             [](const P& p) { return static_cast<std::int32_t>(p.gapMutesDrums); },
             [](P& p, std::int32_t v) { p.gapMutesDrums = v != 0; }, OnOff, C::toggle, F::gapOn},
            {"Trainer", "Speed trainer", "", 0, 1, 1,
             [](const P& p) { return static_cast<std::int32_t>(p.trainerEnabled); },
             [](P& p, std::int32_t v) { p.trainerEnabled = v != 0; }, OnOff, C::toggle},
            {"TrainerStart", "Start tempo", "", MIN_TEMPO, MAX_TEMPO, 1,
             [](const P& p) { return p.trainerStartTempo; },
             [](P& p, std::int32_t v) { p.trainerStartTempo = v; }, Number, C::stepper,
             F::trainerOn},
            {"TrainerStep", "Tempo step", "", -20, 20, 1, [](const P& p) { return p.trainerStep; },
             [](P& p, std::int32_t v) {
                 // Zero would be a trainer that stands still, so the setter jumps over it, using
                 // the old step to tell the direction: down from 1 arrives as 0 and becomes -1, up
                 // from -1 becomes 1.
                 p.trainerStep = v == 0 ? (p.trainerStep > 0 ? -1 : 1) : v;
             },
             Signed, C::stepper, F::trainerOn},
            {"TrainerBars", "Step every", "", 1, 16, 1,
             [](const P& p) { return p.trainerEveryBars; },
             [](P& p, std::int32_t v) { p.trainerEveryBars = v; }, Bars, C::stepper, F::trainerOn},
            {"TrainerMinutes", "Step by time", "Off: by bars only", 0, 60, 1,
             [](const P& p) { return p.trainerEveryMinutes; },
             [](P& p, std::int32_t v) { p.trainerEveryMinutes = v; }, Minutes, C::stepper,
             F::trainerOn},
            {"TrainerTarget", "Target tempo", "", MIN_TEMPO, MAX_TEMPO, 1,
             [](const P& p) { return p.trainerTargetTempo; },
             [](P& p, std::int32_t v) { p.trainerTargetTempo = v; }, Number, C::stepper,
             F::trainerOn},
            {"TrainerAtTarget", "Start over at the target", "Off: the tempo holds at the target", 0,
             1, 1, [](const P& p) { return static_cast<std::int32_t>(p.trainerStartsOver); },
             [](P& p, std::int32_t v) { p.trainerStartsOver = v != 0; }, AtTarget, C::toggle,
             F::trainerOn},
            {"Latency", "Latency offset", "", -P::MAX_LATENCY_MS, P::MAX_LATENCY_MS, 5,
             [](const P& p) { return p.latencyOffsetMs; },
             [](P& p, std::int32_t v) { p.latencyOffsetMs = v; }, Milliseconds},
        };
        // Appended at the end, so the positions of the rows above do not depend on how many input
        // rows there are.
        all.insert(all.end(), InputRows().begin(), InputRows().end());
        return all;
    }();
    return rows;
}

// Works on a copy of the settings, which takes effect only through UpdatePractice. Refresh must
// come after that call, because it reads the hub again and would otherwise show the old value.
void PracticeSectionManager::Step(std::size_t row, int direction) {
    SettingsManager* hub = SettingsManager::Instance();
    if (hub == nullptr || row >= Rows().size()) {
        return;
    }
    const Row& stepper = Rows()[row];
    PracticeSettings practice = hub->Practice();
    if (stepper.control == Control::midiPort) {
        ListMidiPorts(); // a kit plugged in while the panel is open shows up at the next step
        // The value is a port and not a number in a range, so this row bypasses the clamp and the
        // row's own setter.
        practice.midiInputPort =
            SteppedMidiPort(midiPortListing, practice.midiInputPort, direction);
        hub->UpdatePractice(practice);
        Refresh();
        return;
    }
    // Stops at the ends instead of wrapping round: "Chance muted" at 90 plus a step of 10 gives
    // 100 and is held at 90.
    const std::int32_t value =
        std::clamp(stepper.get(practice) + direction * stepper.step, stepper.low, stepper.high);
    stepper.set(practice, value);
    hub->UpdatePractice(practice);
    Refresh();
}

void PracticeSectionManager::Flip(std::size_t row) {
    const SettingsManager* hub = SettingsManager::Instance();
    if (hub == nullptr || row >= Rows().size()) {
        return;
    }
    const Row& toggle = Rows()[row];
    // A value above `low` steps down, otherwise up. This lands on the other value only if the row
    // has exactly two, one `step` apart, as the 0 and 1 rows do.
    Step(row, toggle.get(hub->Practice()) > toggle.low ? -1 : 1);
}

// Depends only on its arguments and the table. The two bar counts need the pattern mode and the
// chance needs the random mode, while muting the drums shows in both. A row past the end of the
// table is hidden.
bool PracticeSectionManager::Shown(std::size_t row, const PracticeSettings& practice,
                                   bool swingBeat) {
    if (row >= Rows().size()) {
        return false;
    }
    switch (Rows()[row].fold) {
    case Fold::always:
        return true;
    case Fold::swingBeatOn:
        return swingBeat;
    case Fold::gapBars:
        return practice.Gap() == GapMode::pattern;
    case Fold::gapRandom:
        return practice.Gap() == GapMode::random;
    case Fold::gapOn:
        return practice.Gap() != GapMode::off;
    case Fold::trainerOn:
        return practice.trainerEnabled;
    }
    // Reached only by a fold value outside the enum; such a row stays visible.
    return true;
}

void PracticeSectionManager::UpdateFolds() {
    const SettingsManager* hub = SettingsManager::Instance();
    if (hub == nullptr) {
        return;
    }
    for (std::size_t i = 0; i < rowObjects.size(); ++i) {
        if (platform::SceneObject* row = rowObjects[i].Get()) {
            const bool shown = Shown(i, hub->Practice(), hub->IsDrumSwingEnabled());
            // This runs per frame, so SetActive is called only when the state really changes.
            if (row->ActiveSelf() != shown) {
                row->SetActive(shown);
            }
        }
    }
}

namespace {

SoundPlayer* RunningSoundPlayer() {
    GlobalLogicActivator* global = GlobalLogicActivator::Instance();
    return global != nullptr ? global->soundPlayer : nullptr;
}

void SetText(const platform::Ref<platform::Label>& label, std::string text) {
    if (platform::Label* shown = label.Get()) {
        shown->SetText(std::move(text));
    }
}

} // namespace

namespace {

LatencyCalibration& CalibrationOf(std::array<LatencyCalibration, 3>& all,
                                  platform::PadSource source) {
    // The source's numeric value picks the slot, so the sources must be numbered 0 to 2.
    return all[static_cast<std::size_t>(source)];
}

std::string Count(std::size_t count, const char* one, const char* many) {
    return fmt::format("{} {}", count, count == 1 ? one : many);
}

} // namespace

void PracticeSectionManager::CalibratePressed() {
    SoundPlayer* player = RunningSoundPlayer();
    if (player == nullptr) {
        return;
    }
    // `calibrating` is this panel's view and IsCalibrating the player's; a press is a tap only
    // while both hold. If the clicks have ended but Update has not yet noticed, the press starts a
    // new round.
    if (calibrating && player->IsCalibrating()) {
        CalibrationOf(calibrations, platform::PadSource::Keyboard)
            .Tap(player->CalibrationBeat(), SoundPlayer::CALIBRATION_TEMPO);
        ShowCalibrationProgress();
        return;
    }
    // Strokes of an earlier round would otherwise count towards the new result.
    for (LatencyCalibration& calibration : calibrations) {
        calibration.Clear();
    }
    calibrating = true;
    // The player must report IsCalibrating by the next Update, which otherwise takes the round as
    // finished.
    player->StartCalibration();
    SetText(calibrateCaption, "TAP");
    SetText(calibrateNote, "Tap, or hit the kit, along with the eight clicks");
}

// Each stroke of the frame, dated back to when it sounded, measured against the clicks.
void PracticeSectionManager::TakeCalibrationStrokes() {
    const SoundPlayer* player = RunningSoundPlayer();
    const auto& strokes = GetEngine().GetInput().PadHits();
    // Leaving early on a frame without strokes also keeps the starting instruction on screen until
    // something is struck.
    if (player == nullptr || strokes.empty()) {
        return;
    }
    constexpr double tempo = SoundPlayer::CALIBRATION_TEMPO;
    for (const platform::PadHit& stroke : strokes) {
        // Converts the stroke's age from seconds to beats and subtracts it from the present beat.
        // At 120 BPM, for example, a stroke 0.05 s old lies 0.1 beat back. Without this, the wait
        // for the frame would be measured as latency.
        const double beat = player->CalibrationBeat() - stroke.secondsEarlier * tempo / 60.0;
        CalibrationOf(calibrations, stroke.source).Tap(beat, tempo);
    }
    ShowCalibrationProgress();
}

// The tap count shows even at zero, the other inputs only once they have a stroke: "0 taps, MIDI 3
// hits".
void PracticeSectionManager::ShowCalibrationProgress() {
    std::string progress =
        Count(CalibrationOf(calibrations, platform::PadSource::Keyboard).Taps(), "tap", "taps");
    const std::size_t midi = CalibrationOf(calibrations, platform::PadSource::Midi).Taps();
    const std::size_t microphone =
        CalibrationOf(calibrations, platform::PadSource::Microphone).Taps();
    if (midi > 0) {
        progress += ", MIDI " + Count(midi, "hit", "hits");
    }
    if (microphone > 0) {
        progress += ", mic " + Count(microphone, "hit", "hits");
    }
    SetText(calibrateNote, progress);
}

void PracticeSectionManager::Update() {
    // The Swing Beat switch belongs to the panel's other rows: follow it as it flips.
    UpdateFolds();
    ShowMicrophoneLevel();
    const SoundPlayer* player = RunningSoundPlayer();
    // A player that has gone away ends the round just as the last click does, so the button does
    // not stay on "TAP".
    if (calibrating && player != nullptr && player->IsCalibrating()) {
        TakeCalibrationStrokes();
    } else if (calibrating) {
        // Cleared first thing, so one round leads to one proposal.
        calibrating = false;
        ProposeOffset();
    }
}

void PracticeSectionManager::ShowMicrophoneLevel() {
    // A stroke the onset search found shows for a moment beside the level it rose to.
    constexpr double HEARD_SECONDS = 0.3;
    // The same clock must set and test `microphoneHeardUntil`. A hit seen at 10.0 s keeps the mark
    // until 10.3 s, and a further hit extends it.
    const double now = GetEngine().RealTime();
    for (const platform::PadHit& hit : GetEngine().GetInput().PadHits()) {
        if (hit.source == platform::PadSource::Microphone) {
            microphoneHeardUntil = now + HEARD_SECONDS;
        }
    }
    const bool heard = now < microphoneHeardUntil;
    const auto& rows = Rows();
    for (std::size_t i = 0; i < rows.size() && i < values.size(); ++i) {
        // Found by name, since its position depends on the input rows. Refresh also writes this
        // label, and the next Update replaces that text with the live level.
        if (rows[i].name == MICROPHONE_LEVEL_ROW) {
            SetText(values[i], LevelMeterText(GetEngine().GetInput().MicrophoneLevelDb(), heard));
        }
    }
}

// Each input measured by enough strokes gets its latency; the others keep theirs.
void PracticeSectionManager::ProposeOffset() {
    // Restored before the hub is checked, so the button reads right even when nothing can be
    // stored.
    SetText(calibrateCaption, "CALIBRATE");
    SettingsManager* hub = SettingsManager::Instance();
    if (hub == nullptr) {
        return;
    }
    struct Measured {
        platform::PadSource source;
        const char* name;
        // A pointer to the setting's field, so one loop can write a different latency for each
        // input.
        std::int32_t PracticeSettings::*latency;
    };
    constexpr std::array<Measured, 3> inputs{{
        {platform::PadSource::Keyboard, "taps", &PracticeSettings::latencyOffsetMs},
        {platform::PadSource::Midi, "MIDI", &PracticeSettings::midiLatencyMs},
        {platform::PadSource::Microphone, "mic", &PracticeSettings::microphoneLatencyMs},
    }};
    // A copy collects the measured latencies and is stored once after the loop. An input without a
    // proposal keeps the value it had.
    PracticeSettings practice = hub->Practice();
    std::string proposals;
    for (const Measured& input : inputs) {
        if (const auto proposed = CalibrationOf(calibrations, input.source).Proposed()) {
            practice.*input.latency = *proposed;
            proposals +=
                fmt::format("{}{} {:+} ms", proposals.empty() ? "" : ", ", input.name, *proposed);
        }
    }
    // No input had a proposal, so the settings are left unsaved.
    if (proposals.empty()) {
        SetText(calibrateNote, "Too few taps; try again");
        return;
    }
    hub->UpdatePractice(practice);
    Refresh();
    // Reads, for instance, "Proposed taps +20 ms, MIDI -5 ms; adjust above"; the Refresh before it
    // has already put the new values in the rows.
    SetText(calibrateNote, "Proposed " + proposals + "; adjust above");
}

// Keeps the listing for Refresh, which does not look for ports itself, so this must run first when
// the ports may have changed. Without a lister the old listing is emptied.
void PracticeSectionManager::ListMidiPorts() {
    midiPortListing = midiPorts != nullptr ? midiPorts->List() : MidiPortListing{};
}

void PracticeSectionManager::Refresh() {
    const SettingsManager* hub = SettingsManager::Instance();
    if (hub == nullptr) {
        return;
    }
    const PracticeSettings& practice = hub->Practice();
    for (std::size_t i = 0; i < Rows().size(); ++i) {
        // Called for each row, the MIDI port row included, so no row may leave `get` null. `text`
        // is needed by the others only.
        const std::int32_t value = Rows()[i].get(practice);
        // The authored lists may be shorter than the table or hold empty references; such rows are
        // passed over.
        if (platform::Label* label = i < values.size() ? values[i].Get() : nullptr) {
            label->SetText(Rows()[i].control == Control::midiPort
                               ? MidiPortText(midiPortListing, practice.midiInputPort)
                               : Rows()[i].text(value));
        }
        if (platform::StateMachine* look = i < switches.size() ? switches[i].Get() : nullptr) {
            // State 0 of the switch is its on look and state 1 its off look.
            look->ChangeStateAt(value > Rows()[i].low ? 0 : 1);
        }
    }
    UpdateFolds();
    if (platform::Label* summary = logSummary.Get()) {
        // Reads the log anew, so the summary is renewed after each step as well as on opening.
        summary->SetText(CurrentPracticeSummary());
    }
}

} // namespace tamboro
