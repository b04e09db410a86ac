#pragma once

#include "platform/engine.h"

#include <SDL.h>
#include <cstdint>
#include <utility>
#include <vector>

namespace tamboro::desktop {

/// The keyboard's drum row (F kick, J snare, K hi-hat) between frames: each key's stroke
/// keeps the time SDL stamped on its event, so the frame that hands it on dates it back to
/// the key, however late that frame runs.
class DrumKeys {
public:
    /// Takes a key going down; false when it is not a drum key (or a held key's repeat).
    bool Press(const SDL_KeyboardEvent& event);
    /// Queues the strokes pressed since the last call on `input`, in order, each
    /// `secondsEarlier` by how long before `nowTicks` (SDL's milliseconds) its key went down.
    void Queue(platform::Input& input, std::uint32_t nowTicks);
    std::size_t Waiting() const { return pressed_.size(); }

private:
    std::vector<std::pair<platform::PadHit, std::uint32_t>> pressed_;
};

} // namespace tamboro::desktop
