#pragma once

#include "app/audio/sound_player.h"
#include "app/profile/settings_links.h"
#include "app/shell/scene_activation_behaviour.h"

namespace tamboro {

class PlayAlongListener;

/// The global-logic window's activator: the app-wide door to the sound player. Each
/// forwarder calls exactly one sound player operation.
class GlobalLogicActivator : public SceneActivationBehaviour<GlobalLogicActivator>,
                             public BeatLoading {
public:
    /// The sound player of the same window (authored).
    SoundPlayer* soundPlayer = nullptr;
    /// What judges the player's strokes while play-along plays (authored).
    PlayAlongListener* listener = nullptr;

    void PreloadAudio();
    void PlayHearIt();
    void PlayTamboro();
    void LoadBeat(const PickerSettings& data) override;
    void StopPlaying();
    void PreviewVariation(const VariationData& variation);

    void Show(bool animated) override;
};

} // namespace tamboro
