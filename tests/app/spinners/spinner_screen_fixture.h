#pragma once

// The spinner window as the app builds it (RegisterSpinnerScene, the real face templates),
// beside a small global-logic window: a settings hub over a test catalogue and an activator
// that notes every beat it is asked to load. Touch helpers aim at a spinner's hit area
// through the window's camera and run one frame per touch sample.

#include "app/model/catalogue_loader.h"
#include "app/model/picker_settings.h"
#include "app/shell/global_logic_activator.h"
#include "app/spinners/spin_buttons.h"
#include "app/spinners/spinner_scene_activator.h"
#include "app/ui/custom_button.h"
#include "platform/engine.h"
#include "platform/log.h"

#include <array>
#include <glm/glm.hpp>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace tamboro::testing {

inline constexpr double kFrame = 1.0 / 60.0;

/// "RFV01": 16 beats per list, single-voice faces. "SHORT": 8 beats per list, jazz faces.
std::unique_ptr<SettingsData> SpinnerTestCatalogue();

/// One beat load, at engine time `time`.
struct BeatLoad {
    double time;
    PickerSettings pickers;
};

/// The global-logic activator, noting beat loads instead of playing them.
class RecordingGlobalLogic : public GlobalLogicActivator {
public:
    std::vector<BeatLoad> loads;
    void LoadBeat(const PickerSettings& data) override {
        loads.push_back({GetEngine().Time(), data});
    }
};

/// One call of SetSpinButtonsEnabled, at engine time `time`.
struct ButtonsCall {
    double time;
    bool enabled;
    bool resetOnly;
};

/// The main screen's spin buttons, noting every switch, and its four lock buttons.
class RecordingSpinButtons : public platform::Component, public SpinButtons {
public:
    std::vector<ButtonsCall> calls;
    std::array<platform::Ref<CustomButton>, 4> locks;
    void SetSpinButtonsEnabled(bool enabled, bool resetOnly) override {
        calls.push_back({GetEngine().Time(), enabled, resetOnly});
    }
    std::array<platform::Ref<CustomButton>, 4> SpinnerLocks() const override { return locks; }
};

class SpinnerScreenFixture : public ::testing::Test {
protected:
    SpinnerScreenFixture();

    /// Saves `saved` as the player's picks and sets the spinners up from them, as start-up
    /// does once the windows are shown.
    void StartWith(const PickerSettings& saved);

    /// Opens the range panel of pattern spinner `quarter` as the main screen does: the panel
    /// opens and the pattern spinner is hidden.
    void OpenRange(int quarter);
    /// Confirms it as the main screen does: the panel closes, the pattern spinner is shown
    /// and takes the band.
    void ConfirmRange(int quarter);

    /// Locks (or unlocks) pattern spinner `quarter` through its lock button, as a tap does.
    void ToggleLock(int quarter);
    bool IsLocked(int quarter) const;

    /// Pattern spinner `quarter` (0..3).
    FlickRotationSpinIt& Pattern(int quarter) const;
    /// The min (`max` false) or max range spinner of range panel `panel`.
    FlickRotationSettings& Range(int panel, bool max) const;
    FlickRotationBPM& Tempo() const;
    /// Number text of the front face of `spinner`; empty when it has none.
    static std::string FrontText(const FlickRotation& spinner);

    /// The pixel that shows the centre of a spinner's hit area.
    glm::vec2 CentreOf(const FlickRotation& spinner) const;
    /// The drum's radius in screen pixels, as the window's camera shows it.
    float RadiusPixels(const FlickRotation& spinner) const;
    void Tick(int frames = 1);
    /// Runs frames for `seconds`.
    void Run(double seconds);
    /// Runs frames until no drum moves or tweens (at most 5 s).
    void Settle();
    void Touch(int finger, platform::TouchPhase phase, glm::vec2 position);
    /// A fast swipe of `pixels` (positive up) over two frames: a flick.
    void Flick(const FlickRotation& spinner, float pixels);
    /// A slow drag of `rows` rows (positive up): move, pause, release where it stopped.
    void Drag(const FlickRotation& spinner, float rows);
    void Tap(const FlickRotation& spinner);

    /// The player record as stored in the preference store.
    std::string StoredRecord() const;

    /// Fails the test on any warning or error it did not say it expects.
    void TearDown() override;

    /// Set by tests that provoke warnings or errors and assert on them themselves.
    bool faultsExpected = false;

    platform::LogCapture log;
    std::unique_ptr<SettingsData> catalogue = SpinnerTestCatalogue();
    std::unique_ptr<platform::Engine> engine;
    SettingsManager* hub = nullptr;
    RecordingGlobalLogic* logic = nullptr;
    SpinnerSceneActivator* spinners = nullptr;
    RecordingSpinButtons* buttons = nullptr;
};

} // namespace tamboro::testing
