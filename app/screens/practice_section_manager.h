#pragma once

#include "app/model/latency_calibration.h"
#include "app/profile/practice_settings.h"
#include "platform/engine.h"
#include "platform/ui.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tamboro {

/// The "Practice" section of the settings popup: one stepper row per practice setting
/// (caption, − value +) and the practice log's summary. Each step goes straight to the
/// settings hub, which saves it; each opening shows the stored values and today's log.
class PracticeSectionManager : public platform::Component {
public:
    /// One stepper: which setting it changes and how its value reads.
    struct Row {
        std::string_view name;
        std::string_view caption;
        std::int32_t low;
        std::int32_t high;
        std::int32_t step;
        std::int32_t (*get)(const PracticeSettings&);
        void (*set)(PracticeSettings&, std::int32_t);
        std::string (*text)(std::int32_t);
    };
    /// Every row, in the order the section shows them.
    static const std::vector<Row>& Rows();

    // Authored: the value label of each row, in Rows() order, and the log's summary.
    std::vector<platform::Ref<platform::Label>> values;
    platform::Ref<platform::Label> logSummary;
    /// The calibration button's caption and the line under it.
    platform::Ref<platform::Label> calibrateCaption;
    platform::Ref<platform::Label> calibrateNote;

    /// Moves row `row` one step up (`direction` 1) or down (-1), within its range.
    void Step(std::size_t row, int direction);
    /// Shows the stored values and the log's summary.
    void Refresh();
    /// The calibration button: starts the eight clicks, then takes each tap along them.
    void CalibratePressed();

protected:
    void OnEnable() override { Refresh(); }
    void Update() override;

private:
    void ProposeOffset();
    void ShowMicrophoneLevel();

    LatencyCalibration calibration;
    bool calibrating = false;
};

} // namespace tamboro
