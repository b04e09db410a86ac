#pragma once

// How test output prints platform values (GoogleTest finds these through the value's
// namespace), so parameterised test names show "1080x1920" instead of raw bytes.

#include "platform/engine/input.h"

#include <ostream>

namespace tamboro::platform {

inline void PrintTo(const ScreenSize& size, std::ostream* out) {
    *out << size.width << 'x' << size.height;
}

} // namespace tamboro::platform
