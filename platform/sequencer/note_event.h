#pragma once

#include <cstdint>

namespace tamboro::platform {

/// One note start as the engine scheduled it (the offline event log).
struct NoteEvent {
    std::int64_t sample = 0; ///< frame index since the engine started
    int sequencer = 0;       ///< index of the sequencer in the kit map
    int key = 0;
    float velocity = 0.0f;

    bool operator==(const NoteEvent&) const = default;
};

} // namespace tamboro::platform
