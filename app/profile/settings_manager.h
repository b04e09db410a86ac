#pragma once

#include "app/model/picker_settings.h"
#include "app/model/settings_data.h"
#include "app/profile/player.h"
#include "app/profile/practice_settings.h"
#include "app/profile/settings_links.h"
#include "platform/tween.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tamboro {

class ServerController;

/// The one place where screens read and change the state that outlives a screen: the
/// player record, the current variation and, through them, the playback settings. Every
/// change is saved at once and passed on to the sound player or the play-along screen.
/// Links that are not set (the screen or service does not exist in this build or test)
/// are skipped.
class SettingsManager : public platform::SingleInstance<SettingsManager> {
public:
    // Authored references, set by the window builders. The links to components read as
    // unset once their window is unloaded (the play-along screen, the tutorial overlay).
    const SettingsData* settings = nullptr;
    platform::Ref<PlaybackControl> soundPlayer;
    platform::Ref<ServerController> serverController;
    platform::Ref<TutorialStepSource> ftueManager;
    platform::Ref<ColourSource> colourController;
    platform::Ref<BeatLoading> globalLogic;
    platform::Ref<PlayAlongLabels> playAlong;

    // Registration and tutorial.
    void MarkFtueComplete();
    bool IsFtueComplete() const { return playerData.isFtueComplete; }
    const FTUEData* GetFtueStepData();

    // Metronome.
    void UpdateMetroSpeed(std::int32_t speed);
    std::int32_t GetMetroSpeed() const { return playerData.metroSpeed; }
    void UpdateMetroStyle(std::int32_t style);
    std::int32_t GetMetroStyle() const { return playerData.metroSpeedStyle; }
    void UpdateMetroLine();
    bool IsMetroLineEnabled() const { return playerData.isMetroLineEnabled; }
    void UpdateMetroClick();
    bool IsMetroClickEnabled() const { return playerData.isMetroClickEnabled; }

    // Drums and labels.
    void UpdateDrumFlash();
    bool IsDrumFlashEnabled() const { return playerData.isDrumFlashEnabled; }
    void UpdateDrumSound();
    bool IsDrumSoundEnabled() const { return playerData.isDrumsEnabled; }
    void UpdateDrumSwing();
    bool IsDrumSwingEnabled() const { return playerData.isSwingEnabled; }
    void UpdateDrumSticking();

    // Practice tools.
    const PracticeSettings& Practice() const { return practiceData; }
    /// Takes `practice` (brought into range, with a warning per field changed), saves it
    /// and reloads the bar so that a new swing amount is heard at once.
    void UpdatePractice(const PracticeSettings& practice);

    /// The stored choice, folded with the current variation's permission.
    bool IsDrumStickingEnabled() const;
    void UpdateDrumStickingHand();
    bool IsDrumStickingLeftHanded() const;

    // Playback state, from the sound player.
    bool IsSoundPlaying() const;
    bool IsTamboroPlaying() const;
    int BpmTickCount() const;
    int BpmNoteCount() const;
    /// Sixteenths per click of the sound player's current rate.
    int MultiplierForRate() const;

    // Variation and picker indexes.
    /// Makes the catalogue variation `sku` current (see the steps in the .cpp). An SKU that
    /// names no variation is refused with the lookup's error, and nothing changes.
    void UpdateCurrentVariation(const std::string& sku);
    void UpdateSpinnerIndexes(const PickerSettings& pickerSettings);
    const VariationData* CurrentVariationData() const { return currentPack; }
    /// A copy of the record's picker array: a value read earlier keeps its values when the
    /// pickers change.
    std::vector<std::int32_t> CurrentPickerValues() const {
        return playerData.currentPickerSettings;
    }

    // Catalogue queries.
    const std::vector<PackData>& AllPacks() const;
    const std::vector<VariationData>* VariationsForPack(const PackData* pack) const;
    std::string CurrentPackName() const;
    std::string PackNameForVariation(const VariationData* variation) const;
    std::string CurrentPackSku() const;

    /// A palette colour by the number of its name; transparent black without a palette.
    glm::vec4 ColourForEnum(int colour) const;

    /// True while the last save of the record failed (reported once, when saving began to
    /// fail).
    bool LastSaveFailed() const { return lastSaveFailed; }

    /// The live record (read only), for inspection and tests.
    const Player& PlayerRecord() const { return playerData; }

protected:
    void OnRegistration() override;

private:
    void Save();
    void SavePractice();
    void ReloadBeat();
    /// False when the stored SKU named no variation and the record fell back.
    bool ResolveCurrentVariation();
    /// True when a stored pick lay outside its list and was clamped to it.
    bool BringPickersIntoRange();

    Player playerData;
    PracticeSettings practiceData;
    const VariationData* currentPack = nullptr;
    bool lastSaveFailed = false;
};

} // namespace tamboro
