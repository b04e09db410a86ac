/*
 * Resolves the host at each call, so a handle that outlives its object reads as stopped and
 * cancels nothing.
 */
#include "platform/tween.h"
#include "platform/tween/tween_host.h"

namespace tamboro::platform {

bool TweenHandle::IsRunning() const {
    const detail::TweenHost* host = host_.Get();
    return host != nullptr && host->IsRunning(serial_);
}

void TweenHandle::Cancel() const {
    if (detail::TweenHost* host = host_.Get()) {
        host->Cancel(serial_);
    }
}

} // namespace tamboro::platform
