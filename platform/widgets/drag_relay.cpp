/*
 * Turns begin, move and end calls into an orderly drag and hands each step to the target's
 * callback if one is set; moves and ends that come outside a drag are dropped.
 */
#include "platform/widgets.h"

#include <utility>

namespace tamboro::platform {

DragRelay::DragRelay(Target target) : target_(std::move(target)) {}

void DragRelay::SetTarget(Target target) {
    target_ = std::move(target);
}

void DragRelay::BeginDrag(glm::vec2 position) {
    // A begin during a drag first ends the old one at its last position, so the target sees an end
    // before the next begin.
    if (dragging_) {
        EndDrag(last_);
    }
    dragging_ = true;
    start_ = position;
    last_ = position;
    OnBeginDrag(position);
}

void DragRelay::Drag(glm::vec2 position) {
    if (!dragging_) {
        return;
    }
    last_ = position;
    OnDrag(position);
}

void DragRelay::EndDrag(glm::vec2 position) {
    if (!dragging_) {
        return;
    }
    dragging_ = false;
    last_ = position;
    OnEndDrag(position);
}

void DragRelay::OnBeginDrag(glm::vec2 position) {
    if (target_.beginDrag) {
        target_.beginDrag(position);
    }
}

void DragRelay::OnDrag(glm::vec2 position) {
    if (target_.drag) {
        target_.drag(position);
    }
}

void DragRelay::OnEndDrag(glm::vec2 position) {
    if (target_.endDrag) {
        target_.endDrag(position);
    }
}

} // namespace tamboro::platform
