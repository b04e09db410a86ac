#include "desktop/notation_stage.h"

#include "app/profile/settings_manager.h"
#include "app/scenes/notation_templates.h"
#include "desktop/command_support.h"
#include "platform/log.h"
#include "platform/prefs.h"

#include <memory>

namespace tamboro::desktop {
namespace {

constexpr double kFrameSeconds = 1.0 / 60.0;
constexpr const char* kSceneName = "NotationSnapshot";

// A private in-memory store: drawing never touches the user's saved settings.
platform::Engine::Options PrivateOptions() {
    platform::Engine::Options options;
    options.preferences = std::make_unique<platform::MemoryPreferenceStore>();
    return options;
}

} // namespace

std::optional<std::string> LoadNotationContent(const SharedOptions& shared, const std::string& sku,
                                               NotationContent& content) {
    content.catalogue = LoadSharedCatalogue(shared);
    if (!content.catalogue.Ok()) {
        PrintFaults(content.catalogue);
        return std::string();
    }
    {
        const platform::LogCapture quiet; // the lookup's own error line is replaced by ours
        content.variation = content.catalogue.settings->VariationForSku(sku);
    }
    if (content.variation == nullptr) {
        return "unknown variation \"" + sku + "\"";
    }
    return std::nullopt;
}

NotationStage::NotationStage(const NotationContent& content) : engine_(PrivateOptions()) {
    RegisterNotationTemplates(engine_);
    const SettingsData& catalogue = *content.catalogue.settings;
    engine_.RegisterScene(
        kSceneName, [&catalogue](platform::Scene& scene) { BuildSnapshotHub(scene, catalogue); });
    {
        // The hub resolves the stored (here: default) variation when it starts; another
        // catalogue may not have it, which does not matter as the variation is set next.
        const platform::LogCapture quiet;
        scene_ = engine_.LoadSceneNow(kSceneName);
    }
    if (SettingsManager* hub = SettingsManager::Instance()) {
        hub->UpdateCurrentVariation(content.variation->SKU);
    }
}

bool NotationStage::Ready() const {
    return scene_ != nullptr && SettingsManager::Instance() != nullptr &&
           SettingsManager::Instance()->CurrentVariationData() != nullptr;
}

void NotationStage::Settle() {
    engine_.Tick(kFrameSeconds);
}

} // namespace tamboro::desktop
