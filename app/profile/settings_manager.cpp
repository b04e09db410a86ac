/*
 * Holds the live player record, the practice settings and the current variation, and carries out
 * the changes screens make to them. At registration it loads both records, finds the stored
 * variation in the catalogue and repairs picks that do not fit it. A change then goes into the
 * record first, is saved, and is passed last to the sound player, the play-along labels or the bar
 * loader where one is affected. The current variation is a pointer into the catalogue, which must
 * therefore outlive it and stay unmoved.
 */
#include "app/profile/settings_manager.h"

#include "app/model/tempo_range.h"
#include "app/profile/practice_store.h"
#include "app/profile/server_controller.h"
#include "platform/analytics.h"
#include "platform/prefs.h"

#include <algorithm>

namespace tamboro {
namespace {

constexpr const char* DEFAULT_VARIATION_SKU = "RFV01";

} // namespace

// The order matters: the record must be loaded before its SKU can be looked up, and the variation
// must be known before the picks can be measured against its lists.
void SettingsManager::OnRegistration() {
    if (serverController) {
        playerData = serverController->LoadPlayerData();
    } else {
        platform::Log::Error("SettingsManager has no ServerController; using the default record");
        playerData = ServerController::CreateDefaultPlayer();
    }
    practiceData = PracticeStore::Load(GetEngine().Preferences());
    // An older record may name a variation or a beat the catalogue no longer has; the
    // repaired record is written at once, so the warning is not repeated on the next start.
    const bool fellBack = !ResolveCurrentVariation();
    // After a fallback the picks are all 0 and nothing is left to clamp; this step matters when
    // the stored SKU was found but its lists are shorter than the stored picks require.
    const bool clamped = BringPickersIntoRange();
    if (fellBack || clamped) {
        Save();
    }
    platform::analytics::LogEvent(platform::analytics::kEventLogin);
}

// Also returns true when there is no catalogue or nothing to fall back to. The record is then
// unchanged and needs no repair save, but currentPack is null, which is why other methods test it.
bool SettingsManager::ResolveCurrentVariation() {
    if (settings == nullptr) {
        platform::Log::Error("SettingsManager has no catalogue");
        return true;
    }
    currentPack = settings->VariationForSku(playerData.currentVariationSKU);
    if (currentPack != nullptr) {
        return true;
    }
    // Keep the app usable: fall back to the default variation, else the first one, on its
    // first beats (the stored picks were chosen from another variation's lists).
    const PackData* firstPack = settings->catalogue.availablePacks.empty()
                                    ? nullptr
                                    : &settings->catalogue.availablePacks[0];
    for (const PackData& pack : settings->catalogue.availablePacks) {
        for (const VariationData& variation : pack.variations) {
            if (variation.SKU == DEFAULT_VARIATION_SKU) {
                currentPack = &variation;
            }
        }
        // The inner loop has no exit of its own, so this ends the search after the first pack that
        // holds the default variation.
        if (currentPack != nullptr) {
            break;
        }
    }
    if (currentPack == nullptr && firstPack != nullptr && !firstPack->variations.empty()) {
        currentPack = &firstPack->variations[0];
    }
    if (currentPack == nullptr) {
        return true;
    }
    // Logged before the SKU is replaced, since the text quotes the old one.
    platform::Log::Warning("Falling back to variation \"" + currentPack->SKU +
                           "\" with the first beats instead of \"" +
                           playerData.currentVariationSKU + "\"");
    playerData.currentVariationSKU = currentPack->SKU;
    std::fill(playerData.currentPickerSettings.begin(), playerData.currentPickerSettings.end(), 0);
    return false;
}

// Needs currentPack; without a variation there are no lists to measure against, and the picks stay
// as stored.
bool SettingsManager::BringPickersIntoRange() {
    if (currentPack == nullptr) {
        return false;
    }
    bool clamped = false;
    auto& pickers = playerData.currentPickerSettings;
    for (std::size_t quarter = 0; quarter < pickers.size(); ++quarter) {
        // Entries 0 and 2 index evenData, entries 1 and 3 oddData. The warning below counts
        // quarters from 1, so entry 2 is reported as quarter 3.
        const auto& list = quarter % 2 == 0 ? currentPack->evenData : currentPack->oddData;
        const auto last = static_cast<std::int32_t>(list.size()) - 1;
        // With 6 beats a stored 9 becomes 5 and a stored -1 becomes 0. An empty list makes last
        // -1; std::max raises it to 0 because std::clamp requires that the upper bound is not
        // below the lower one.
        const std::int32_t inRange = std::clamp(pickers[quarter], 0, std::max(last, 0));
        if (inRange != pickers[quarter]) {
            platform::Log::Warning("Stored picker index " + std::to_string(pickers[quarter]) +
                                   " of quarter " + std::to_string(quarter + 1) +
                                   " is outside the variation's " + std::to_string(list.size()) +
                                   " beats; using " + std::to_string(inRange));
            pickers[quarter] = inRange;
            clamped = true;
        }
    }
    return clamped;
}

// The flag from the previous attempt is kept to spot the change from success to failure: fail,
// fail, succeed, fail logs here on the first and fourth save. A failed save leaves playerData as
// it is, so the next one writes the earlier changes too. Without a server controller the flag does
// not move.
void SettingsManager::Save() {
    if (!serverController) {
        return;
    }
    const bool failedBefore = lastSaveFailed;
    lastSaveFailed = !serverController->PersistPlayerProgress(playerData);
    // The store logs every failed save; the player hears of it once per run of failures.
    if (lastSaveFailed && !failedBefore) {
        platform::Log::Error("Settings could not be saved; changes are kept until the app "
                             "closes and saved with the next change that succeeds");
    }
}

void SettingsManager::MarkFtueComplete() {
    playerData.isFtueComplete = true;
    Save();
    platform::analytics::LogEvent(platform::analytics::kEventTutorialComplete);
}

// Null means either that the tour has no further step or that no tutorial source is linked;
// callers cannot tell the two apart.
const FTUEData* SettingsManager::GetFtueStepData() {
    return ftueManager ? ftueManager->NextFtueStep() : nullptr;
}

// The clamped tempo is what gets stored and sent on, so the record and the sound player receive
// the same value.
void SettingsManager::UpdateMetroSpeed(std::int32_t speed) {
    const std::int32_t tempo = ClampedTempo(speed);
    if (tempo != speed) {
        platform::Log::Warning("Tempo [" + std::to_string(speed) + "] is outside " +
                               std::to_string(MIN_TEMPO) + ".." + std::to_string(MAX_TEMPO) +
                               "; using [" + std::to_string(tempo) + "]");
    }
    playerData.metroSpeed = tempo;
    Save();
    if (soundPlayer) {
        soundPlayer->UpdateTempo(static_cast<float>(tempo));
    }
}

void SettingsManager::UpdateMetroStyle(std::int32_t style) {
    playerData.metroSpeedStyle = style;
    Save();
    if (soundPlayer) {
        soundPlayer->UpdateBpmRate(style, false);
    }
    if (playAlong) {
        playAlong->UpdateBpmRateLabel(style);
    }
}

void SettingsManager::UpdateMetroLine() {
    playerData.isMetroLineEnabled = !playerData.isMetroLineEnabled;
    Save();
}

// Flips the stored choice. The sound player is told whether to mute, the opposite of enabled,
// hence the negation; UpdateDrumSound works the same way.
void SettingsManager::UpdateMetroClick() {
    playerData.isMetroClickEnabled = !playerData.isMetroClickEnabled;
    Save();
    if (soundPlayer) {
        soundPlayer->MuteClick(!playerData.isMetroClickEnabled);
    }
}

void SettingsManager::UpdateDrumFlash() {
    playerData.isDrumFlashEnabled = !playerData.isDrumFlashEnabled;
    Save();
}

void SettingsManager::UpdateDrumSound() {
    playerData.isDrumsEnabled = !playerData.isDrumsEnabled;
    Save();
    if (soundPlayer) {
        soundPlayer->MuteDrums(!playerData.isDrumsEnabled);
    }
}

// The bar is loaded again with its current picks after the flag is flipped, as no direct call
// tells the sound player about swing.
void SettingsManager::UpdateDrumSwing() {
    playerData.isSwingEnabled = !playerData.isSwingEnabled;
    Save();
    ReloadBeat();
}

// Ranges are enforced on the manager's own copy, so the caller's object keeps its values and
// Practice() returns the corrected ones. Saving comes after that, so the corrected values are what
// is stored.
void SettingsManager::UpdatePractice(const PracticeSettings& practice) {
    practiceData = practice;
    for (const std::string& change : practiceData.Normalise()) {
        platform::Log::Warning("Practice settings: " + change);
    }
    SavePractice();
    ReloadBeat();
}

// Practice settings are stored apart from the player record: a failure here is logged each time
// and does not affect LastSaveFailed().
void SettingsManager::SavePractice() {
    if (!PracticeStore::Save(GetEngine().Preferences(), practiceData)) {
        platform::Log::Error("Practice settings could not be saved; they are kept until the "
                             "app closes");
    }
}

void SettingsManager::ReloadBeat() {
    if (globalLogic) {
        globalLogic->LoadBeat(PickerSettings(playerData.currentPickerSettings));
    }
}

void SettingsManager::UpdateDrumSticking() {
    playerData.isStickingEnabled = !playerData.isStickingEnabled;
    Save();
    if (playAlong) {
        playAlong->SetupLineLabels();
    }
}

// UpdateDrumSticking flips the stored choice whatever the variation allows, so this can be false
// while the record says true. The choice shows again once a variation with sticking labels is
// current.
bool SettingsManager::IsDrumStickingEnabled() const {
    return playerData.isStickingEnabled && currentPack != nullptr &&
           currentPack->shouldShowStickingLabels;
}

void SettingsManager::UpdateDrumStickingHand() {
    playerData.isLeftHandSticking = !playerData.isLeftHandSticking;
    Save();
    if (playAlong) {
        playAlong->SetupLineLabels();
    }
}

bool SettingsManager::IsDrumStickingLeftHanded() const {
    return playerData.isLeftHandSticking && currentPack != nullptr &&
           currentPack->shouldShowStickingLabels;
}

bool SettingsManager::IsSoundPlaying() const {
    return soundPlayer && soundPlayer->IsPlaying();
}

bool SettingsManager::IsTamboroPlaying() const {
    return soundPlayer && soundPlayer->IsTamboroPlaying();
}

int SettingsManager::BpmTickCount() const {
    return soundPlayer ? soundPlayer->BpmTickCounter() : 0;
}

int SettingsManager::BpmNoteCount() const {
    return soundPlayer ? soundPlayer->BpmNoteCounter() : 0;
}

// A quarter note holds four sixteenths, so quarter clicks give 4, eighths 2 and sixteenths 1. A
// missing sound player or an unlisted rate counts as quarters.
int SettingsManager::MultiplierForRate() const {
    const int rate = soundPlayer ? soundPlayer->CurrentRate() : 0;
    switch (rate) {
    case 1:
        return 2;
    case 2:
        return 1;
    default:
        return 4;
    }
}

void SettingsManager::UpdateCurrentVariation(const std::string& sku) {
    if (settings == nullptr) {
        platform::Log::Error("SettingsManager has no catalogue; keeping the current variation");
        return;
    }
    // An SKU that names no variation is refused: the lookup logs it, and the current
    // variation and the record stay as they are.
    const VariationData* variation = settings->VariationForSku(sku);
    // The check comes before the first assignment, so a refused SKU changes neither the record nor
    // currentPack.
    if (variation == nullptr) {
        return;
    }
    playerData.currentVariationSKU = sku;
    Save();
    currentPack = variation;
    // Clamped before the call so that a catalogue tempo outside the range is adjusted without the
    // warning UpdateMetroSpeed logs. This call and the next each save the record again.
    UpdateMetroSpeed(ClampedTempo(currentPack->hearItBpm));
    UpdateMetroStyle(0);
    if (globalLogic) {
        globalLogic->LoadBeat(PickerSettings(0, 0, 0, 0));
    }
}

// Only stores the picks; unlike the swing switch it does not load the bar.
void SettingsManager::UpdateSpinnerIndexes(const PickerSettings& pickerSettings) {
    const auto quarters = pickerSettings.QuarterArray();
    playerData.currentPickerSettings.assign(quarters.begin(), quarters.end());
    Save();
}

const std::vector<PackData>& SettingsManager::AllPacks() const {
    // The method returns a reference, so the empty list must be static to outlive the call.
    static const std::vector<PackData> none;
    return settings != nullptr ? settings->catalogue.availablePacks : none;
}

const std::vector<VariationData>* SettingsManager::VariationsForPack(const PackData* pack) const {
    return settings != nullptr ? settings->VariationsForPack(pack) : nullptr;
}

std::string SettingsManager::PackNameForVariation(const VariationData* variation) const {
    const PackData* pack = settings != nullptr ? settings->PackForVariation(variation) : nullptr;
    return pack != nullptr ? pack->packTitle : std::string();
}

std::string SettingsManager::CurrentPackName() const {
    return PackNameForVariation(currentPack);
}

// Despite its name currentPack is a variation, so the owning pack has to be looked up; its SKU is
// a different one from the variation's. The result is empty when no pack is found.
std::string SettingsManager::CurrentPackSku() const {
    const PackData* pack = settings != nullptr ? settings->PackForVariation(currentPack) : nullptr;
    return pack != nullptr ? pack->SKU : std::string();
}

glm::vec4 SettingsManager::ColourForEnum(int colour) const {
    return colourController ? colourController->ColourForEnum(colour) : glm::vec4(0.0f);
}

} // namespace tamboro
