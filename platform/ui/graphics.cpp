#include "platform/graphics.h"

#include "platform/log.h"

#include <algorithm>
#include <cmath>
#include <fmt/format.h>

namespace tamboro::platform {

void Label::SetFontSize(float size) {
    if (!(size > 0.0f && std::isfinite(size))) {
        Log::Error(fmt::format("Label '{}': font size [{}] is not positive; kept [{}]",
                               Object().Name(), size, fontSize_));
        return;
    }
    fontSize_ = size;
}

void OpacityGroup::SetAlpha(float alpha) {
    alpha_ = std::isnan(alpha) ? 0.0f : std::clamp(alpha, 0.0f, 1.0f);
}

bool GroupsAllowInteraction(const SceneObject& object) {
    for (const SceneObject* at = &object; at != nullptr; at = at->Parent()) {
        if (const OpacityGroup* group = at->GetComponent<OpacityGroup>();
            group != nullptr && group->Enabled() && !group->Interactable()) {
            return false;
        }
    }
    return true;
}

} // namespace tamboro::platform
