#pragma once

#include "platform/result.h"
#include "platform/sequencer/kit_map.h"
#include "platform/sequencer/sound_bank.h"

#include <initializer_list>
#include <string>
#include <string_view>

namespace tamboro::platform {

/// Debian's recorded acoustic kit (package avldrums.lv2-soundfont): one preset in bank 0
/// holding General MIDI drum notes, several velocity layers per drum.
inline constexpr std::string_view kAcousticKitSoundFontPath =
    "/usr/share/sounds/sf2/Black_Pearl_4_LV2.sf2";
/// Debian's General MIDI SoundFont (package timgm6mb-soundfont), the fallback.
inline constexpr std::string_view kGeneralMidiSoundFontPath = "/usr/share/sounds/sf2/TimGM6mb.sf2";

/// The first of `candidates` that is a regular file, else the last one (so the error
/// names a file the user can install).
std::string FirstInstalled(std::initializer_list<std::string_view> candidates);

/// The kit used when no SoundFont is named: the acoustic kit, else the General MIDI one.
std::string DefaultSoundFontPath();

/// How much of a SoundFont the synthesiser loads.
enum class SampleLoading {
    KitSamplesOnly, ///< only the samples of the kit's notes (the others are never read)
    Whole,          ///< everything, as the synthesiser would by itself
};

/// Renders every sound of `kit` once, at `sampleRate`. SoundFont sounds are played from
/// the SoundFont at `soundFontPath`: from its drum kit (bank 128) on MIDI channel 10 when
/// it has one, else from its first preset on a melodic channel (kits made as one
/// instrument). Each velocity layer and variant becomes one mono stroke (the SoundFont's
/// own pan folded away; the kit map pans), trimmed so the attack is at frame 0, faded at
/// the end and scaled to kReferenceLoudness. Clicks are synthesised and scaled the same
/// way. The synthesiser only renders; it never schedules the app's notes. A missing or
/// unreadable SoundFont, or a drum note it has no sound for, is an error.
Result<SoundBank> RenderSoundBank(const KitMap& kit, const std::string& soundFontPath,
                                  int sampleRate,
                                  SampleLoading loading = SampleLoading::KitSamplesOnly);

} // namespace tamboro::platform
