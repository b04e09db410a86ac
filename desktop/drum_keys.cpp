/*
 * Turns key presses into pad hits that remember when they happened. Press stores a note with its
 * event's timestamp, and Queue later converts that into an age in seconds, passes the hits on in
 * order and empties the list.
 */
#include "desktop/drum_keys.h"

namespace tamboro::desktop {

bool DrumKeys::Press(const SDL_KeyboardEvent& event) {
    if (event.type != SDL_KEYDOWN || event.repeat != 0) {
        return false;
    }
    int note = 0; // General MIDI drum notes
    // The symbol follows the keyboard layout, not the key's position.
    switch (event.keysym.sym) {
    case SDLK_f:
        note = 36;
        break;
    case SDLK_j:
        note = 38;
        break;
    case SDLK_k:
        note = 42;
        break;
    default:
        return false;
    }
    pressed_.emplace_back(platform::PadHit{platform::PadSource::Keyboard, note, 100},
                          event.timestamp);
    return true;
}

void DrumKeys::Queue(platform::Input& input, std::uint32_t nowTicks) {
    // A key stamped 1000 and queued at 1016 becomes 0.016 s earlier.
    for (auto& [hit, at] : pressed_) {
        // Unsigned: right across the tick counter's wrap after 49 days too.
        hit.secondsEarlier = static_cast<double>(nowTicks - at) / 1000.0;
        input.QueuePadHit(hit);
    }
    pressed_.clear();
}

} // namespace tamboro::desktop
