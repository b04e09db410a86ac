/*
 * Passes audio requests to the window's sound player and enables the window's buttons whenever it
 * is shown. Each audio call goes through one null check, so a missing player costs an error line
 * and the request is dropped.
 */
#include "app/shell/global_logic_activator.h"

namespace tamboro {
namespace {

// Hands the pointer back unchanged, so callers can test it and use it in one `if`. The error is
// logged again on every call without a player.
SoundPlayer* Checked(SoundPlayer* player) {
    if (player == nullptr) {
        platform::Log::Error("GlobalLogicActivator has no sound player");
    }
    return player;
}

} // namespace

void GlobalLogicActivator::PreloadAudio() {
    if (SoundPlayer* player = Checked(soundPlayer)) {
        player->PreloadPlayback();
    }
}

void GlobalLogicActivator::PlayHearIt() {
    if (SoundPlayer* player = Checked(soundPlayer)) {
        player->HearIt();
    }
}

void GlobalLogicActivator::PlayTamboro() {
    if (SoundPlayer* player = Checked(soundPlayer)) {
        player->Tamboro();
    }
}

void GlobalLogicActivator::LoadBeat(const PickerSettings& data) {
    if (SoundPlayer* player = Checked(soundPlayer)) {
        player->LoadBeat(data);
    }
}

void GlobalLogicActivator::StopPlaying() {
    if (SoundPlayer* player = Checked(soundPlayer)) {
        player->StopPlaying();
    }
}

void GlobalLogicActivator::PreviewVariation(const VariationData& variation) {
    if (SoundPlayer* player = Checked(soundPlayer)) {
        player->PreviewBeat(variation);
    }
}

void GlobalLogicActivator::Show(bool animated) {
    SceneActivationBehaviour::Show(animated);
    // Runs after the base class has shown the window, and overrides an earlier disabling of the
    // buttons.
    SetButtonsEnabled(true);
}

} // namespace tamboro
