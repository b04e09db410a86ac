#pragma once

#include <cstdint>

namespace tamboro::platform {

/// The `sequencer` of a NoteEvent for a one-shot (AudioSystem::PlayOneShot).
inline constexpr int kOneShotSequencer = -1;

/// One note start as the engine scheduled it (the offline event log).
struct NoteEvent {
    std::int64_t sample = 0; ///< frame index since the engine started
    int sequencer = 0;       ///< index of the sequencer in the kit map, or kOneShotSequencer
    int key = 0;
    float velocity = 0.0f;

    bool operator==(const NoteEvent&) const = default;
};

} // namespace tamboro::platform
