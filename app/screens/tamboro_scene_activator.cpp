#include "app/screens/tamboro_scene_activator.h"

#include "app/audio/sound_player.h"
#include "app/export/bar_exporter.h"
#include "app/model/bar.h"
#include "app/model/sticking.h"
#include "app/profile/practice_settings.h"
#include "app/profile/settings_manager.h"
#include "app/screens/popup_menu_activator.h"
#include "app/screens/tempo_text.h"
#include "app/shell/game_window.h"
#include "app/shell/global_logic_activator.h"
#include "app/shell/interface_controller.h"
#include "app/spinners/spinner_scene_activator.h"
#include "app/ui/custom_button.h"
#include "platform/log.h"

#include <algorithm>
#include <array>
#include <fmt/format.h>
#include <string>

namespace tamboro {
namespace {

// The sound player, for what the settings hub does not forward: the lead-in and the trainer.
const SoundPlayer* GlobalSoundPlayer() {
    const GlobalLogicActivator* global = GlobalLogicActivator::Instance();
    return global != nullptr ? global->soundPlayer : nullptr;
}

// The bar that sounds: the spinners' picks, or the stored ones without the spinner window.
PickerSettings CurrentPicks(const SettingsManager& settings) {
    if (const SpinnerSceneActivator* spinners = SpinnerSceneActivator::Instance()) {
        return spinners->CurrentSelection();
    }
    return PickerSettings(settings.CurrentPickerValues());
}

// The grid of each quarter of the bar that sounds; straight sixteenths when there is none.
std::array<BeatGrid, QUARTERS_PER_BAR> CurrentGrids(const SettingsManager& settings) {
    const VariationData* variation = settings.CurrentVariationData();
    if (variation == nullptr) {
        return {};
    }
    const std::array<std::int32_t, QUARTERS_PER_BAR> picks = CurrentPicks(settings).QuarterArray();
    std::array<BeatGrid, QUARTERS_PER_BAR> grids{};
    for (std::size_t position = 0; position < QUARTERS_PER_BAR; ++position) {
        const std::vector<QuarterData>& beats = BeatsOf(*variation, ListForPosition(position));
        const auto index = static_cast<std::size_t>(std::max(picks[position], 0));
        grids[position] = index < beats.size() ? beats[index].grid : BeatGrid::sixteenths;
    }
    return grids;
}

// The counting label of slot `third` of a triplet beat: "1 trip let", as teachers count.
std::string TripletCount(int beat, int third) {
    switch (third) {
    case 0:
        return std::to_string(beat + 1);
    case 1:
        return "trip";
    case 2:
        return "let";
    default:
        return "";
    }
}

constexpr double EXPORT_TOAST_SECONDS = 6.0;

// `text` cut to its first `head` and last `tail` characters (UTF-8 code points) with "…"
// between; unchanged when it has no more.
std::string ElideMiddle(const std::string& text, std::size_t head, std::size_t tail) {
    std::vector<std::size_t> starts;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if ((static_cast<unsigned char>(text[i]) & 0xC0u) != 0x80u) {
            starts.push_back(i);
        }
    }
    if (head + tail >= starts.size()) {
        return text;
    }
    return text.substr(0, starts[head]) + "…" + text.substr(starts[starts.size() - tail]);
}

std::size_t CodePoints(const std::string& text) {
    return static_cast<std::size_t>(std::count_if(text.begin(), text.end(), [](char c) {
        return (static_cast<unsigned char>(c) & 0xC0u) != 0x80u;
    }));
}

} // namespace

void TamboroSceneActivator::OnAwake() {
    if (SettingsManager* settings = SettingsManager::Instance()) {
        // Gives the settings hub a link to this screen through its PlayAlongLabels side, so the
        // labels can be refreshed without the hub knowing the screen's own type.
        settings->playAlong = SelfRef<TamboroSceneActivator>();
    }
}

void TamboroSceneActivator::OnDestroyed() {
    // The link is cleared only while it still points here. If another instance has registered in
    // the meantime, its link must survive the destruction of this one.
    if (SettingsManager* settings = SettingsManager::Instance();
        settings != nullptr && settings->playAlong.Get() == this) {
        settings->playAlong = {};
    }
}

void TamboroSceneActivator::Show(bool animated) {
    SceneActivationBehaviour::Show(animated);
    SetButtonsEnabled(true);
}

void TamboroSceneActivator::Hide() {
    SceneActivationBehaviour::Hide();
}

// Turns a metronome style into the lower number of the rate label: style 1 reads "1/8" and style 2
// reads "1/16". Style 0 and unknown values fall back to "1/4".
int TamboroSceneActivator::RateForStyle(int style) {
    switch (style) {
    case 1:
        return 8;
    case 2:
        return 16;
    default:
        return 4;
    }
}

void TamboroSceneActivator::ExportHandler() {
    const SettingsManager* settings = SettingsManager::Instance();
    if (exporter == nullptr || settings == nullptr || settings->CurrentVariationData() == nullptr) {
        platform::Log::Error("The play-along screen has nothing to export with; nothing written");
        return;
    }
    // The click runs at the player's tempo; the bar at that over the subdivision's divider.
    const int bpm =
        settings->GetMetroSpeed() / SoundPlayer::ValueForRate(settings->GetMetroStyle());
    BarExporter::Feel feel;
    feel.bpm = std::max(bpm, 1);
    // The files swing as play-along does: a variation written swung as written with Swing
    // Beat on and straight with it off (told to the exporter as 50 %, since no swing given
    // means "as written"); a straight one at the practice swing with Swing Beat on.
    const VariationFeel& written = settings->CurrentVariationData()->feel;
    const bool swingBeat = settings->IsDrumSwingEnabled();
    if (written.IsSwung()) {
        feel.swing = swingBeat ? written.swingPercent : PracticeSettings::STRAIGHT_SWING;
    } else {
        feel.swing = swingBeat ? settings->Practice().swingPercent : 0;
    }
    feel.countIn = settings->Practice().countInBars;
    ShowExportToast(exporter->ExportBar(*settings->CurrentVariationData(),
                                        PickerSettings(settings->CurrentPickerValues()), feel));
}

// The folder stays on the toast's one line: its middle gives way to "…" until it fits,
// keeping its start and its last folder's name. A failure says why on up to two lines.
void TamboroSceneActivator::ShowExportToast(const BarExporter::Said& said) {
    platform::Label* note = exportNote.Get();
    if (note == nullptr) {
        return;
    }
    note->SetText(said.Text());
    const std::size_t length = CodePoints(said.path);
    for (std::size_t cut = 1; cut + 2 <= length && note->PreferredSize().x > exportNoteWidth;
         ++cut) {
        const std::size_t kept = length - cut;
        note->SetText(said.line + ElideMiddle(said.path, kept / 2, kept - kept / 2));
    }
    if (platform::SceneObject* toast = note->Object().Parent()) {
        toast->SetActive(true);
    }
    exportNoteShownAt = GetEngine().Time();
}

void TamboroSceneActivator::UpdateExportToast() {
    if (exportNoteShownAt < 0.0 || GetEngine().Time() - exportNoteShownAt < EXPORT_TOAST_SECONDS) {
        return;
    }
    exportNoteShownAt = -1.0;
    if (platform::Label* note = exportNote.Get()) {
        if (platform::SceneObject* toast = note->Object().Parent()) {
            toast->SetActive(false);
        }
    }
}

void TamboroSceneActivator::UpdateBpmRateLabel(int style) {
    if (platform::Label* label = bpmRateLabel.Get()) {
        label->SetText(fmt::format("1/{}", RateForStyle(style)));
    }
    if (const SettingsManager* settings = SettingsManager::Instance()) {
        UpdateTempoLabels(*settings);
    }
}

// The tempo the drum shows counts clicks per minute: the label names the note that clicks,
// and the quarter-note tempo stands beside the rate when that is another note. The speed
// trainer's tempo is followed while it runs.
void TamboroSceneActivator::UpdateTempoLabels(const SettingsManager& settings) {
    const int rate = settings.GetMetroStyle();
    int tempo = settings.GetMetroSpeed();
    if (const SoundPlayer* player = GlobalSoundPlayer()) {
        if (const auto trainer = player->Trainer()) {
            tempo = trainer->tempo;
        }
    }
    const auto write = [](const platform::Ref<platform::Label>& ref, std::string text) {
        if (platform::Label* label = ref.Get(); label != nullptr && label->Text() != text) {
            label->SetText(std::move(text));
        }
    };
    write(clickNoteLabel, std::string(ClickNoteGlyph(rate)) + " =");
    write(quarterTempoLabel, QuarterTempoText(tempo, rate));
}

void TamboroSceneActivator::SetupNotes() {
    NoteController* notation = noteController.Get();
    SettingsManager* settings = SettingsManager::Instance();
    if (notation == nullptr || settings == nullptr) {
        platform::Log::Error("The play-along screen has no notation or no settings hub; no bar");
        return;
    }
    notation->Object().SetActive(true);
    notation->UpdateNotes(CurrentPicks(*settings));
    UpdateBpmRateLabel(settings->GetMetroStyle());
    // The line is only placed while play-along sounds; each visit starts it at the bar's
    // first slot, shown only when the player wants it.
    if (platform::RectTransform* line = metronomeLine.Get()) {
        line->SetOffsets({0.0f, line->OffsetMin().y}, {1.0f, line->OffsetMax().y});
        line->Object().SetActive(settings->IsMetroLineEnabled());
    }
    barGrids = CurrentGrids(*settings);
    notesReady = true;
    // Play pressed while the main screen was still leaving starts now that there is a bar.
    if (startPending) {
        startPending = false;
        StartOrStop();
    }
}

void TamboroSceneActivator::SetupLineLabels() {
    const SettingsManager* settings = SettingsManager::Instance();
    if (settings == nullptr) {
        return;
    }
    const VariationData* variation = settings->CurrentVariationData();
    // Sticking depends on the variation to decide which slots carry a letter. Without a variation
    // the lines show the count, even when sticking is enabled.
    if (settings->IsDrumStickingEnabled() && variation != nullptr) {
        SetupStickingLabels(*variation, settings->IsDrumStickingLeftHanded());
    } else {
        SetupCountingLabels();
    }
}

void TamboroSceneActivator::SetupCountingLabels() {
    const SettingsManager* settings = SettingsManager::Instance();
    barGrids = settings != nullptr ? CurrentGrids(*settings) : barGrids;
    fourthBeatCountsLeadIn = false;
    for (std::size_t beat = 0; beat < barGrids.size(); ++beat) {
        LabelBeatCounts(static_cast<int>(beat), barGrids[beat]);
    }
}

void TamboroSceneActivator::LabelBeatCounts(int beat, BeatGrid grid) {
    const int beatSlots = static_cast<int>(SLOTS_PER_QUARTER);
    for (int slot = 0; slot < beatSlots; ++slot) {
        const int i = beat * beatSlots + slot;
        if (i >= static_cast<int>(verticalLines.size())) {
            return;
        }
        VerticalBarController* line = verticalLines[static_cast<std::size_t>(i)].Get();
        if (line == nullptr) {
            continue;
        }
        if (grid == BeatGrid::triplets) {
            line->UpdateCountLabel(TripletCount(beat, slot),
                                   slot == 0 ? LARGE_COUNT_SIZE : SMALL_COUNT_SIZE);
        } else if (slot == 0) {
            line->UpdateCountLabel(std::to_string(beat + 1), LARGE_COUNT_SIZE);
        } else {
            line->UpdateCountLabel("+", slot % 2 == 0 ? LARGE_COUNT_SIZE : SMALL_COUNT_SIZE);
        }
    }
}

void TamboroSceneActivator::CountFourthBeatForLeadIn(bool leadIn) {
    const SettingsManager* settings = SettingsManager::Instance();
    if (leadIn == fourthBeatCountsLeadIn || settings == nullptr ||
        settings->IsDrumStickingEnabled()) {
        return;
    }
    fourthBeatCountsLeadIn = leadIn;
    LabelBeatCounts(3, leadIn ? barGrids[0] : barGrids[3]);
}

void TamboroSceneActivator::SetupStickingLabels(const VariationData& data, bool isLeftHanded) {
    const std::array<std::int32_t, 4> quarters =
        CurrentPicks(*SettingsManager::Instance()).QuarterArray();
    const HandStyle style = HandStyleOf(data);
    for (int i = 0; i < SLOT_COUNT && i < static_cast<int>(verticalLines.size()); ++i) {
        VerticalBarController* line = verticalLines[static_cast<std::size_t>(i)].Get();
        if (line == nullptr) {
            continue;
        }
        const int quarter = i / 4;
        const bool even = quarter == 0 || quarter == 2;
        const std::int32_t pick = quarters.at(static_cast<std::size_t>(quarter));
        std::string label;
        if (data.ShouldShowSticking(pick, i % 4, even)) {
            const QuarterData& beat =
                (even ? data.evenData : data.oddData).at(static_cast<std::size_t>(pick));
            label =
                StickingLabel(HandsAt(beat, static_cast<std::size_t>(i % 4), style), isLeftHanded);
        }
        line->UpdateStickingLabel(std::move(label));
    }
}

void TamboroSceneActivator::Update() {
    const SettingsManager* settings = SettingsManager::Instance();
    if (settings != nullptr) {
        // The line follows its setting at once, playing or not; stopped, it stays where
        // it last stood.
        if (platform::RectTransform* line = metronomeLine.Get();
            line != nullptr && notesReady &&
            line->Object().ActiveSelf() != settings->IsMetroLineEnabled()) {
            line->Object().SetActive(settings->IsMetroLineEnabled());
        }
        if (settings->IsTamboroPlaying()) {
            CountFourthBeatForLeadIn(false);
            UpdateNoteFlash(*settings);
            UpdateMetronomeLine(*settings);
        } else {
            UpdateLeadIn(*settings);
        }
        UpdateTempoLabels(*settings);
    }
    UpdateExportToast();
    if (GetEngine().GetInput().KeyDown(platform::Key::Space) && IsOnScreen()) {
        PlayKeyPressed();
    }
}

// The lead-in beat clicks before the bar: the line and the count labels count it as the
// bar's fourth beat, as they count every click. It clicks the first beat's grid, so that it
// counts in the feel that follows: "4 trip let" before a triplet beat, and the fourth beat's
// labels say so until the bar starts.
void TamboroSceneActivator::UpdateLeadIn(const SettingsManager& settings) {
    const SoundPlayer* player = GlobalSoundPlayer();
    const int slot = player != nullptr ? player->LeadInSlot() : -1;
    if (slot < 0) {
        CountFourthBeatForLeadIn(false);
        return;
    }
    CountFourthBeatForLeadIn(true);
    const int multiplier = player->MultiplierForTick();
    if (barGrids[0] == BeatGrid::triplets && multiplier < static_cast<int>(SLOTS_PER_QUARTER)) {
        PlaceTripletLine(settings, slot);
        return;
    }
    PlaceMetronomeLine(settings, slot / multiplier, multiplier);
}

void TamboroSceneActivator::UpdateNoteFlash(const SettingsManager& settings) {
    // Leaving here also skips the sticking labels further down, so with flashing disabled neither
    // the notes nor those labels flash.
    if (!settings.IsDrumFlashEnabled()) {
        return;
    }
    const int tick = settings.BpmNoteCount();
    // The counter keeps its value over several frames; without this test the same notes would be
    // triggered again in each of them.
    if (tick == currentTick) {
        return;
    }
    currentTick = tick;
    if (NoteController* notation = noteController.Get()) {
        notation->FlashNoteAtTick(currentTick);
    }
    // Sticking labels flash on each new sixteenth slot. When sticking is off, UpdateMetronomeLine
    // flashes the counting labels on each click instead, so a label is not triggered from both
    // places.
    if (settings.IsDrumStickingEnabled()) {
        FlashLine(currentTick);
    }
}

void TamboroSceneActivator::UpdateMetronomeLine(const SettingsManager& settings) {
    const int multiplier = settings.MultiplierForRate();
    const int slot = std::clamp(settings.BpmNoteCount(), 0, SLOT_COUNT - 1);
    const bool subdivided = multiplier < static_cast<int>(SLOTS_PER_QUARTER);
    if (subdivided &&
        barGrids[static_cast<std::size_t>(slot) / SLOTS_PER_QUARTER] == BeatGrid::triplets) {
        PlaceTripletLine(settings, slot);
        return;
    }
    PlaceMetronomeLine(settings, settings.BpmTickCount(), multiplier);
}

// A subdivided click ticks a triplet beat's three notes: the line stands at thirds of the
// beat, and in counting mode flashes "trip" and "let" as they sound.
void TamboroSceneActivator::PlaceTripletLine(const SettingsManager& settings, int slot) {
    const int beat = slot / static_cast<int>(SLOTS_PER_QUARTER);
    const int third = slot % static_cast<int>(SLOTS_PER_QUARTER);
    const float slots = static_cast<float>(beat * static_cast<int>(SLOTS_PER_QUARTER)) +
                        static_cast<float>(third * static_cast<int>(SLOTS_PER_QUARTER)) /
                            static_cast<float>(TRIPLET_SLOTS);
    PlaceLineAt(settings, tickSpace * slots, slot);
}

void TamboroSceneActivator::PlaceMetronomeLine(const SettingsManager& settings, int count,
                                               int multiplier) {
    platform::RectTransform* line = metronomeLine.Get();
    if (line == nullptr) {
        return;
    }
    if (!settings.IsMetroLineEnabled()) {
        line->Object().SetActive(false);
        return;
    }
    line->Object().SetActive(true);
    currentMetroTick = count;
    const float x = static_cast<float>(multiplier) * tickSpace * static_cast<float>(count);
    PlaceLineAt(settings, x, count * multiplier);
}

void TamboroSceneActivator::PlaceLineAt(const SettingsManager& settings, float x, int slot) {
    platform::RectTransform* line = metronomeLine.Get();
    if (line == nullptr || !settings.IsMetroLineEnabled()) {
        return;
    }
    line->Object().SetActive(true);
    line->SetOffsets({x, line->OffsetMin().y}, {x + 1.0f, line->OffsetMax().y});
    if (!settings.IsDrumStickingEnabled() && slot != lineSlot) {
        lineSlot = slot;
        FlashLine(slot);
    }
}

void TamboroSceneActivator::FlashLine(int slot) {
    // Counters are passed in unchecked, so a negative slot or one past the authored lines is
    // ignored here.
    if (slot < 0 || slot >= static_cast<int>(verticalLines.size())) {
        return;
    }
    if (VerticalBarController* line = verticalLines[static_cast<std::size_t>(slot)].Get()) {
        line->FlashLabel();
    }
}

void TamboroSceneActivator::PlayHandler() {
    // Until the main screen's exit has drawn the bar there is nothing to flash: the start
    // waits for it (a second press takes it back).
    if (!notesReady) {
        startPending = !startPending;
        return;
    }
    StartOrStop();
}

void TamboroSceneActivator::StartOrStop() {
    currentTick = -1;
    currentMetroTick = -1;
    lineSlot = -1;
    if (GlobalLogicActivator* global = GlobalLogicActivator::Instance()) {
        global->PlayTamboro();
    }
}

void TamboroSceneActivator::PlayKeyPressed() {
    // The key flips the play button as a tap would, so the button keeps showing what plays.
    if (CustomButton* button = playButton.Get()) {
        button->SetButtonSelected();
    }
    // Runs even when no play button is linked, so the key does not depend on the button's
    // presence.
    PlayHandler();
}

bool TamboroSceneActivator::IsOnScreen() const {
    const platform::Canvas* canvas = canvasRoot.Get();
    // Both conditions keep the space key from starting playback here while another screen is in
    // front or the buttons are disabled.
    return areButtonsEnabled && canvas != nullptr && canvas->Object().ActiveInHierarchy();
}

void TamboroSceneActivator::HomeHandler() {
    notesReady = false;
    startPending = false;
    if (GlobalLogicActivator* global = GlobalLogicActivator::Instance()) {
        global->StopPlaying();
    }
    if (CustomButton* button = playButton.Get(); button != nullptr && button->IsSelected()) {
        button->ResetButton();
    }
    if (PopupMenuActivator* popups = PopupMenuActivator::Instance()) {
        popups->HideSettings();
    }
    if (InterfaceController* registry = InterfaceController::Instance()) {
        registry->Hide(GameWindow::TamboroScene);
        registry->Show(GameWindow::MainScene, false);
    }
    if (SpinnerSceneActivator* spinners = SpinnerSceneActivator::Instance()) {
        spinners->ShowSpinners(true);
        spinners->ShowBpmSpinner(false);
    }
    if (NoteController* notation = noteController.Get()) {
        notation->Object().SetActive(false);
    }
}

void TamboroSceneActivator::SettingsHandler(CustomButton* sender) {
    if (PopupMenuActivator* popups = PopupMenuActivator::Instance()) {
        popups->SettingsPressed(sender);
    }
}

} // namespace tamboro
