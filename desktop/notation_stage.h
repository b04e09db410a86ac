#pragma once

// The headless stage on which the commands that draw notation (snapshot, export) set up the
// real templates: the catalogue, the variation asked for and a settings hub on it.

#include "app/model/catalogue_loader.h"
#include "app/model/variation_data.h"
#include "app/scenes/notation_snapshot_scene.h"
#include "desktop/commands.h"
#include "platform/engine.h"

#include <optional>
#include <string>

namespace tamboro::desktop {

/// The catalogue and the variation asked for.
struct NotationContent {
    CatalogueLoadResult catalogue;
    const VariationData* variation = nullptr;
};

/// Loads the shared catalogue and finds `sku` in it. On failure returns the line to say
/// (empty when the catalogue's own faults were already printed).
std::optional<std::string> LoadNotationContent(const SharedOptions& shared, const std::string& sku,
                                               NotationContent& content);

/// A headless engine with the notation templates and the settings hub, on the variation of
/// `content` (which must outlive the stage).
class NotationStage {
public:
    explicit NotationStage(const NotationContent& content);

    platform::Engine& Engine() { return engine_; }
    platform::SceneObject& Root() { return scene_->CreateRoot("Snapshot"); }
    /// True when the hub started on the variation.
    bool Ready() const;
    /// Runs a frame, so that pieces shown for the first time have started.
    void Settle();

private:
    platform::Engine engine_;
    platform::Scene* scene_ = nullptr;
};

} // namespace tamboro::desktop
