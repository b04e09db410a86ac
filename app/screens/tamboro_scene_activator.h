#pragma once

#include "app/export/bar_exporter.h"
#include "app/model/variation_data.h"
#include "app/notation/note_controller.h"
#include "app/profile/settings_links.h"
#include "app/screens/vertical_bar_controller.h"
#include "app/shell/scene_activation_behaviour.h"

#include <array>
#include <string_view>
#include <vector>

namespace tamboro {

class CustomButton;
class PlayheadController;
class SettingsManager;

/// The play-along screen: the bar in notation over sixteen slot lines, the rate label, the
/// counting or sticking labels, and the play, settings and home buttons. While play-along
/// sounds it follows the playback counters every frame: it flashes the notes of each new
/// sixteenth slot, moves the metronome line to the current click and flashes the label of
/// the current note (sticking) or click (counting).
/// @code
///   TamboroSceneActivator::Instance()->SetupLineLabels(); // opening from the main screen
///   TamboroSceneActivator::Instance()->SetupNotes();      // the main screen's exit ended
/// @endcode
class TamboroSceneActivator : public SceneActivationBehaviour<TamboroSceneActivator>,
                              public PlayAlongLabels {
public:
    /// Layout units between two slot lines.
    static constexpr float tickSpace = 37.0f;
    static constexpr std::string_view STICKING_RH = "RL";
    static constexpr std::string_view STICKING_LH = "LR";
    // Declared with the screen; no label uses them.
    static constexpr std::string_view STICKING_DOUBLE_RH = "RRLL";
    static constexpr std::string_view STICKING_DOUBLE_LH = "LLRR";
    static constexpr std::string_view STICKING_PARA = "RLRRLRLL";
    static constexpr int SLOT_COUNT = 16;
    static constexpr float LARGE_COUNT_SIZE = 16.0f;
    static constexpr float SMALL_COUNT_SIZE = 10.0f;

    // Authored.
    platform::Ref<CustomButton> playButton;
    platform::Ref<NoteController> noteController;
    platform::Ref<platform::RectTransform> metronomeLine;
    /// The column behind the notes of the click, following the metronome line.
    platform::Ref<PlayheadController> playhead;
    platform::Ref<platform::Label> bpmRateLabel;
    /// The note that clicks before the tempo drum ("♪ =").
    platform::Ref<platform::Label> clickNoteLabel;
    /// The quarter-note tempo beside the rate when the click is not the quarter ("♩ = 42").
    platform::Ref<platform::Label> quarterTempoLabel;
    std::vector<platform::Ref<VerticalBarController>> verticalLines;
    /// Writes the files of the export button; none when the program offers no export.
    BarExporter* exporter = nullptr;
    platform::Ref<platform::Button> exportButton;
    /// The toast that says where an export went: its label, as wide as it may grow.
    platform::Ref<platform::Label> exportNote;
    float exportNoteWidth = 0.0f;
    /// When the toast went up (engine time); it goes after a few seconds.
    double exportNoteShownAt = -1.0;

    /// Puts `said` on the export toast for a few seconds, its path shortened to fit.
    void ShowExportToast(const BarExporter::Said& said);

    void Show(bool animated) override;
    void Hide() override;

    void SetupNotes();
    void SetupLineLabels() override;
    void UpdateBpmRateLabel(int style) override;

    void HomeHandler();
    void SettingsHandler(CustomButton* sender);
    void PlayHandler();
    /// Writes the bar on screen in every format as it plays (tempo, swing, count-in), and
    /// shows where.
    void ExportHandler();
    /// The desktop's space key: the play button as if tapped.
    void PlayKeyPressed();

    /// The last sixteenth slot flashed, -1 before the first one after a start.
    int CurrentTick() const { return currentTick; }
    int CurrentMetroTick() const { return currentMetroTick; }

    /// Whether the play-along screen is up and takes input.
    bool IsOnScreen() const;
    /// A start asked for before the bar's notation was drawn, made when it is.
    bool IsStartPending() const { return startPending; }

protected:
    void OnAwake() override;
    void OnDestroyed() override;
    void Update() override;

private:
    static int RateForStyle(int style);
    void UpdateNoteFlash(const SettingsManager& settings);
    void UpdateMetronomeLine(const SettingsManager& settings);
    /// Places the line on click `count` of the bar and, in counting mode, flashes its label
    /// the first time it stands there.
    void PlaceMetronomeLine(const SettingsManager& settings, int count, int multiplier);
    /// Places the line on slot `slot` of a triplet beat, at its third of the beat.
    void PlaceTripletLine(const SettingsManager& settings, int slot);
    /// Moves the line to `x` and, in counting mode, flashes the label of `slot` the first
    /// time the line stands there.
    void PlaceLineAt(const SettingsManager& settings, float x, int slot);
    void UpdateLeadIn(const SettingsManager& settings);
    void UpdateTempoLabels(const SettingsManager& settings);
    void UpdateExportToast();
    void StartOrStop();
    void SetupCountingLabels();
    /// Labels the slots of beat `beat` (0-3) as the counts of a beat on `grid`.
    void LabelBeatCounts(int beat, BeatGrid grid);
    /// In counting mode, labels the fourth beat for the lead-in (which counts on the first
    /// beat's grid) or, `leadIn` false, for the bar again.
    void CountFourthBeatForLeadIn(bool leadIn);
    void SetupStickingLabels(const VariationData& data, bool isLeftHanded);
    void FlashLine(int slot);

    int currentTick = -1;
    int currentMetroTick = -1;
    int lineSlot = -1; // the slot whose label the line flashed last
    /// The grid of each quarter of the bar shown, taken when the bar is drawn.
    std::array<BeatGrid, 4> barGrids{};
    /// The fourth beat's labels count the lead-in, on the first beat's grid.
    bool fourthBeatCountsLeadIn = false;
    /// SetupNotes has drawn the bar of this visit.
    bool notesReady = false;
    bool startPending = false;
};

} // namespace tamboro
