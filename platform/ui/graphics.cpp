/*
 * Keeps label font sizes and group opacity in range, sizes text through the measurer service or a
 * character-count estimate when that is absent, and answers whether opacity groups let an object
 * be interacted with.
 */
#include "platform/graphics.h"

#include "platform/log.h"

#include <algorithm>
#include <cmath>
#include <fmt/format.h>

namespace tamboro::platform {

void Label::SetFontSize(float size) {
    // Written as a negated test so that NaN, which fails the comparison, is refused along with
    // zero, negatives and infinity.
    if (!(size > 0.0f && std::isfinite(size))) {
        Log::Error(fmt::format("Label '{}': font size [{}] is not positive; kept [{}]",
                               Object().Name(), size, fontSize_));
        return;
    }
    fontSize_ = size;
}

glm::vec2 Label::PreferredSize() const {
    if (const auto measure = GetEngine().Service<TextMeasurement>().measure.lock()) {
        return measure->Measure(*this);
    }
    // Before the renderer has drawn: about half an em per character, one line high.
    return {0.55f * fontSize_ * static_cast<float>(text_.size()), 1.2f * fontSize_};
}

float Label::WrappedHeight(float width) const {
    if (const auto measure = GetEngine().Service<TextMeasurement>().measure.lock()) {
        return measure->MeasureWrapped(*this, width);
    }
    // Before the renderer has drawn: the one-line estimate, broken into lines of `width`.
    const float oneLine = 0.55f * fontSize_ * static_cast<float>(text_.size());
    // At font size 20, 30 characters make 330 units; width 100 gives ceil(3.3) = 4 lines, height
    // 96. Empty text or a non-positive width still counts as one line.
    const float lines = width > 0.0f ? std::max(1.0f, std::ceil(oneLine / width)) : 1.0f;
    return lines * 1.2f * fontSize_;
}

void OpacityGroup::SetAlpha(float alpha) {
    // NaN is caught first because clamp would let it through.
    alpha_ = std::isnan(alpha) ? 0.0f : std::clamp(alpha, 0.0f, 1.0f);
}

// Walks from the object itself up to the root; one enabled, non-interactable group on the way is
// enough to block, and an interactable group nearer the object cannot override it.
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
