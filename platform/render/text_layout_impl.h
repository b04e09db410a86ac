#pragma once

// What a TextLayout holds (internal to the renderer).

#include "platform/render/cairo_handles.h"
#include "platform/render/text_shaper.h"

namespace tamboro::platform {

struct TextLayout::Impl {
    LayoutHandle layout;
    glm::vec2 size{0.0f};
    float left = 0.0f;
    float baseline = 0.0f;
    float capHeight = 0.0f;
    int lines = 0;
};

} // namespace tamboro::platform
