/*
 * Hooks the builders of the art namespace up to the engine's templates: for each spinner kind it
 * registers one builder for the panel and one for the play-along face, each to be run against a
 * parent object.
 */
#include "app/scenes/notation_templates.h"

#include "app/model/spinner_type.h"
#include "app/model/variation_data.h"
#include "app/notation/play_face_controller.h"
#include "app/notation/spinner_face_spin_it.h"
#include "app/scenes/face_templates.h"

namespace tamboro {

void RegisterNotationTemplates(platform::Engine& engine) {
    // Shared by the builders of every kind and kept alive by their captures after this function
    // returns.
    const std::shared_ptr<const art::FaceMeshes> meshes = art::MakeFaceMeshes();
    for (const SpinnerType kind : ALL_SPINNER_TYPES) {
        const auto panel = [kind, meshes](platform::SceneObject& parent) -> SpinnerFaceSpinIt& {
            return art::BuildSpinnerPanel(parent, kind, *meshes);
        };
        const auto playFace = [kind, meshes](platform::SceneObject& parent) -> PlayFaceController& {
            return art::BuildPlayFace(parent, kind, *meshes);
        };
        engine.Templates().Register(
            platform::Template<SpinnerFaceSpinIt>{PanelTemplateName(kind), panel});
        engine.Templates().Register(
            platform::Template<PlayFaceController>{PlayFaceTemplateName(kind), playFace});
    }
}

} // namespace tamboro
