#pragma once

#include "platform/engine.h"

namespace tamboro {

/// Shows or hides one authored piece of a glyph. A piece that is not set (or is gone) is
/// skipped: a template may leave out pieces it never shows.
inline void ShowPiece(const platform::Ref<platform::SceneObject>& piece, bool shown) {
    if (platform::SceneObject* object = piece.Get(); object != nullptr) {
        if (object->ActiveSelf() != shown) {
            object->SetActive(shown);
        }
    }
}

} // namespace tamboro
