#pragma once

// The component base with its handles (Ref, Routine), for headers that define a
// component or hold references to scene objects and need nothing else of the engine.
// The whole engine (scene objects, scenes, templates, input, Engine) is platform/engine.h.

#include "platform/engine/component.h" // IWYU pragma: export
#include "platform/engine/ref.h"       // IWYU pragma: export
#include "platform/engine/routine.h"   // IWYU pragma: export
#include "platform/engine_fwd.h"       // IWYU pragma: export
