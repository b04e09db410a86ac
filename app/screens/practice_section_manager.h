#pragma once

#include "app/listen/midi_ports.h"
#include "app/model/latency_calibration.h"
#include "app/profile/practice_settings.h"
#include "platform/component.h"
#include "platform/tween.h"
#include "platform/ui.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tamboro {

/// The practice rows of the settings popup: one row per practice setting (a stepper,
/// caption − value +, or a switch for an on/off setting) and the practice log's summary. Rows
/// that only matter while another setting is on fold away under it. Each change goes
/// straight to the settings hub, which saves it; each opening shows the stored values and
/// today's log.
class PracticeSectionManager : public platform::Component {
public:
    /// How a row's value is set: − and + steps, a switch between its two values, or − and +
    /// through the MIDI ports there are (its value is the port's name).
    enum class Control { stepper, toggle, midiPort };
    /// When a row shows: always, or folded under the setting it depends on.
    enum class Fold { always, swingBeatOn, gapBars, gapRandom, gapOn, trainerOn };
    /// One setting's row: which setting it changes and how its value reads.
    struct Row {
        std::string_view name;
        std::string_view caption;
        std::string_view hint; // one line under the caption; empty for none
        std::int32_t low;
        std::int32_t high;
        std::int32_t step;
        std::int32_t (*get)(const PracticeSettings&);
        void (*set)(PracticeSettings&, std::int32_t);
        std::string (*text)(std::int32_t);
        Control control = Control::stepper;
        Fold fold = Fold::always;
    };
    /// Every row, in the order the section shows them.
    static const std::vector<Row>& Rows();

    // Authored, in Rows() order: each row, the value label of a stepper row and the switch of
    // a toggle row (empty where the row has none); and the log's summary.
    std::vector<platform::Ref<platform::SceneObject>> rowObjects;
    std::vector<platform::Ref<platform::Label>> values;
    std::vector<platform::Ref<platform::StateMachine>> switches;
    platform::Ref<platform::Label> logSummary;
    /// The calibration button's caption and the line under it.
    platform::Ref<platform::Label> calibrateCaption;
    platform::Ref<platform::Label> calibrateNote;
    /// What lists the MIDI ports for the MIDI kit's row (none: the row shows no ports).
    MidiPorts* midiPorts = nullptr;

    /// Moves row `row` one step up (`direction` 1) or down (-1), within its range.
    void Step(std::size_t row, int direction);
    /// Flips a toggle row between its two values.
    void Flip(std::size_t row);
    /// Whether row `row` shows with these settings (`swingBeat`: the Swing Beat switch).
    static bool Shown(std::size_t row, const PracticeSettings& practice, bool swingBeat);
    /// Shows the stored values and the log's summary.
    void Refresh();
    /// The calibration button: starts the eight clicks, then takes each tap along them. While
    /// they play, strokes of the keyboard's drum keys count as taps, and those of the MIDI
    /// kit and the microphone measure each input's own latency.
    void CalibratePressed();

protected:
    void OnEnable() override {
        ListMidiPorts();
        Refresh();
    }
    void Update() override;

private:
    void ProposeOffset();
    void TakeCalibrationStrokes();
    void ShowCalibrationProgress();
    void UpdateFolds();
    void ShowMicrophoneLevel();
    void ListMidiPorts();

    MidiPortListing midiPortListing;
    double microphoneHeardUntil = -1.0; ///< engine real time

    /// One per input (platform::PadSource): the keyboard's holds the button's taps too.
    std::array<LatencyCalibration, 3> calibrations;
    bool calibrating = false;
};

} // namespace tamboro
