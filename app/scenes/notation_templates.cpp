#include "app/scenes/notation_templates.h"

#include "app/model/spinner_type.h"
#include "app/model/variation_data.h"
#include "app/notation/play_face_controller.h"
#include "app/notation/spinner_face_spin_it.h"
#include "app/scenes/face_templates.h"

namespace tamboro {

void RegisterNotationTemplates(platform::Engine& engine) {
    for (const SpinnerType kind : ALL_SPINNER_TYPES) {
        const std::shared_ptr<const art::FaceMeshes> meshes = art::MakeFaceMeshes(kind);
        engine.Templates().Register(platform::Template<SpinnerFaceSpinIt>{
            PanelTemplateName(kind), [kind, meshes](platform::SceneObject& parent) -> auto& {
                return art::BuildSpinnerPanel(parent, kind, *meshes);
    }
});
        engine.Templates().Register(platform::Template<PlayFaceController>{
            PlayFaceTemplateName(kind), [kind, meshes](platform::SceneObject& parent) -> auto& {
                return art::BuildPlayFace(parent, kind, *meshes);
        } // namespace tamboro
        });
        }
        }

        } // namespace tamboro
