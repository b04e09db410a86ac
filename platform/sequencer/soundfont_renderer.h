#pragma once

#include "platform/sequencer/audio_result.h"
#include "platform/sequencer/kit_map.h"
#include "platform/sequencer/sound_bank.h"

#include <string>
#include <string_view>

namespace tamboro::platform {

/// Debian's General MIDI SoundFont (package timgm6mb-soundfont).
inline constexpr std::string_view kDefaultSoundFontPath = "/usr/share/sounds/sf2/TimGM6mb.sf2";

/// Renders every sound of `kit` once, at `sampleRate`, from the drum kit (MIDI channel 10)
/// of the SoundFont at `soundFontPath`: one stroke per velocity layer and variant, trimmed so
/// the attack is at frame 0, faded at the end, and scaled so the loudest stroke of each key
/// peaks at 1. The synthesiser only renders; it never schedules the app's notes.
/// A missing or unreadable SoundFont, or a drum note it has no sound for, is an error.
AudioResult<SoundBank> RenderSoundBank(const KitMap& kit, const std::string& soundFontPath,
                                       int sampleRate);

} // namespace tamboro::platform
