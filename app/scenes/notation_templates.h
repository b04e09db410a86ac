#pragma once

#include "platform/engine_fwd.h"

namespace tamboro {

/// Registers the beat-face templates of every face kind in the engine's template registry:
/// the spinner panels "panel.<kind>" (SpinnerFaceSpinIt) and the play-along faces
/// "playface.<kind>" (PlayFaceController), the names that variations refer to.
void RegisterNotationTemplates(platform::Engine& engine);

} // namespace tamboro
