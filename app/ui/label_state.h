#pragma once

#include "platform/tween.h"

namespace tamboro {

/// One entry of an open/close group: a state of a platform state machine whose entries are
/// shown one at a time. Pressing an entry's label (wired to PressedLabel) opens it and
/// closes any other; pressing the open entry's label closes it.
class LabelState : public platform::State {
public:
    void PressedLabel();
};

} // namespace tamboro
