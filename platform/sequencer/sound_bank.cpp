#include "platform/sequencer/sound_bank.h"

#include <algorithm>

namespace tamboro::platform {

void SoundBank::Add(BankSound sound) {
    const auto same = std::find_if(sounds_.begin(), sounds_.end(),
                                   [&](const BankSound& other) { return other.key == sound.key; });
    if (same != sounds_.end()) {
        *same = std::move(sound);
    } else {
        sounds_.push_back(std::move(sound));
    }
}

const BankSound* SoundBank::Find(int key) const {
    const auto found = std::find_if(sounds_.begin(), sounds_.end(),
                                    [key](const BankSound& sound) { return sound.key == key; });
    return found == sounds_.end() ? nullptr : &*found;
}

} // namespace tamboro::platform
