/*
 * Keeps a status line and the tempo control in step with the running player. Each Update first
 * lets FollowTrainer move the tempo control, then builds the line with StatusText and writes it if
 * it changed. StatusText puts the lead-in and count-in before everything else; once playing, it
 * joins the trainer's progress and the gap notice, either of which may be absent.
 */
#include "app/screens/practice_status_controller.h"

#include "app/audio/sound_player.h"
#include "app/profile/settings_manager.h"
#include "app/screens/tempo_text.h"
#include "app/shell/global_logic_activator.h"
#include "app/spinners/bpm_controller.h"
#include "app/spinners/spinner_scene_activator.h"

#include <fmt/format.h>

namespace tamboro {

std::string PracticeStatusController::StatusText(const SoundPlayer& player) {
    // The lead-in beat counts as the fourth beat before the bar (or the count-in).
    if (player.IsLeadIn()) {
        return "count-in 4";
    }
    if (const int beat = player.CountInBeat(); beat > 0) {
        std::string text = "count-in";
        // Counts up to the present beat: beat 3 reads "count-in 1 2 3".
        for (int i = 1; i <= beat; ++i) {
            text += fmt::format(" {}", i);
        }
        return text;
    }
    if (!player.IsTamboroPlaying()) {
        return {};
    }
    std::string text;
    if (const auto trainer = player.Trainer()) {
        // The trainer's tempos count clicks, as the tempo drum does.
        const std::string_view note = ClickNoteGlyph(player.CurrentRate());
        // With bars left until a step the line shows present tempo, target and countdown, such as
        // 90, 120 and "next step in 2 bars"; otherwise just tempo and target.
        text = trainer->barsToNextStep > 0
                   ? fmt::format("{} {} \u2192 {} \u00b7 next step in {} bar{}", note,
                                 trainer->tempo, trainer->target, trainer->barsToNextStep,
                                 trainer->barsToNextStep == 1 ? "" : "s")
                   : fmt::format("{} {} \u00b7 target {}", note, trainer->tempo, trainer->target);
    }
    const std::int64_t bar = player.ShownBar();
    // The present bar takes precedence, so within a run of muted bars the line speaks of this bar
    // and not the next.
    if (player.IsBarInGap(bar)) {
        text += (text.empty() ? "" : "\n") + std::string("gap: this bar muted");
    } else if (player.IsBarInGap(bar + 1)) {
        text += (text.empty() ? "" : "\n") + std::string("gap: next bar muted");
    }
    return text;
}

void PracticeStatusController::Update() {
    platform::Label* line = label.Get();
    const GlobalLogicActivator* global = GlobalLogicActivator::Instance();
    if (line == nullptr || global == nullptr || global->soundPlayer == nullptr) {
        return;
    }
    FollowTrainer(*global->soundPlayer);
    std::string text = StatusText(*global->soundPlayer);
    // Runs per frame, so the label is touched only when its text differs.
    if (text != line->Text()) {
        line->SetText(std::move(text));
    }
}

void PracticeStatusController::FollowTrainer(const SoundPlayer& player) {
    const SpinnerSceneActivator* spinners = SpinnerSceneActivator::Instance();
    BPMController* tempo = spinners != nullptr ? spinners->bpmController.Get() : nullptr;
    FlickRotationBPM* flick = tempo != nullptr ? tempo->bpmFlick.Get() : nullptr;
    if (flick == nullptr) {
        return;
    }
    if (const auto trainer = player.Trainer()) {
        followingTrainer = true;
        // Sets the control only on a real tempo change instead of restarting it each frame.
        if (flick->CurrentBPM() != trainer->tempo) {
            flick->SetStartValue(trainer->tempo);
        }
        return;
    }
    // Restores the stored tempo once, on the first frame after the trainer ends. Without the flag
    // this would repeat each frame and override the player's own turning of the control.
    if (followingTrainer) {
        followingTrainer = false;
        if (const SettingsManager* hub = SettingsManager::Instance()) {
            flick->SetStartValue(hub->GetMetroSpeed());
        }
    }
}

} // namespace tamboro
