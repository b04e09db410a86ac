#pragma once

// The beat-face templates of the four face kinds: spinner panels ("panel.<kind>") and
// play-along faces ("playface.<kind>").

#include "app/model/spinner_type.h"
#include "platform/engine_fwd.h"

#include <memory>

namespace tamboro {
class PlayFaceController;
class SpinnerFaceSpinIt;
} // namespace tamboro

namespace tamboro::art {

struct FaceMeshes;

/// The meshes of every piece of a face, made once and shared by the faces of every kind.
std::shared_ptr<const FaceMeshes> MakeFaceMeshes();

/// A spinner panel of `kind` under `parent`: plate, staff, the five rows and the number.
SpinnerFaceSpinIt& BuildSpinnerPanel(platform::SceneObject& parent, SpinnerType kind,
                                     const FaceMeshes& meshes);

/// A play-along face of `kind` under `parent`: staff from edge to edge and the five rows.
PlayFaceController& BuildPlayFace(platform::SceneObject& parent, SpinnerType kind,
                                  const FaceMeshes& meshes);

} // namespace tamboro::art
