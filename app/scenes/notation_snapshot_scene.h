#pragma once

// The stage of the notation snapshots: a settings hub, so faces find the current
// variation, and a camera that frames one spinner panel or the play-along bar.

#include "platform/engine_fwd.h"

#include <string>

namespace tamboro {

class NoteController;
class SpinnerFaceSpinIt;
struct SettingsData;

namespace platform {
class Camera;
}

/// A camera and the image size that frames what it looks at.
struct SnapshotView {
    platform::Camera* camera = nullptr;
    int width = 0;
    int height = 0;
};

/// Builds the settings hub over `catalogue` (a ServerController and a SettingsManager on one
/// object) as the root "SettingsHub" of `scene`.
void BuildSnapshotHub(platform::Scene& scene, const SettingsData& catalogue);

/// A pattern-spinner panel from template `templateName` as a spinner shows its front panel,
/// drawing from the odd list when `isOdd`, and a camera framing it. Nothing for an unknown
/// template (logged).
struct PanelSnapshot {
    SpinnerFaceSpinIt* face = nullptr;
    SnapshotView view;
};
PanelSnapshot BuildPanelSnapshot(platform::Engine& engine, platform::SceneObject& root,
                                 const std::string& templateName, bool isOdd);

/// The play-along bar: a NoteController over four anchors side by side, with the bar's
/// barlines, and a camera framing it.
struct BarSnapshot {
    NoteController* notation = nullptr;
    SnapshotView view;
};
BarSnapshot BuildBarSnapshot(platform::SceneObject& root);

} // namespace tamboro
