#pragma once

#include "platform/result.h"
#include "platform/sequencer/note_list.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tamboro::platform {

/// Most sequencers one kit map (and one audio engine) holds.
inline constexpr int kMaxSequencers = 8;

/// A metronome click synthesised at start instead of taken from the SoundFont: a sine at
/// `frequency` with its octave at half amplitude, both starting at full level (a sharp
/// edge) and decaying exponentially; the octave decays twice as fast.
struct ClickTone {
    double frequency = 1500.0; ///< Hz, 200..12000
    double decay = 0.006;      ///< seconds for the level to fall by 1/e, 0.001..0.1
};

/// One sampler key of the kit: what it plays and how.
///
/// Level: every stroke is scaled to one loudness when the kit is rendered, so a key's
/// level is `gain` × velocity ^ `velocityExponent` whatever its velocity layers sound
/// like (the layers only bring the timbre of a softer or harder stroke). A softer note is
/// therefore always quieter.
struct KitSound {
    int key = 0;                    ///< sequencer key, 0..127, unique in the kit
    std::string name;               ///< for messages and event logs
    int gmNote = -1;                ///< General MIDI drum note 0..127; -1 for a click
    std::optional<ClickTone> click; ///< set: synthesised, no SoundFont note
    float gain = 1.0f;              ///< linear gain at velocity 1 (1: -20 LUFS momentary)
    float velocityExponent = 2.0f;  ///< velocity → gain curve, 0.5..4 (2: -12 dB at half)
    float pan = 0.0f;               ///< -1 left .. 1 right as the drummer hears it, 0 centre
    std::vector<int> layers;        ///< MIDI velocities rendered, strictly ascending, 1..127
    std::vector<int> variants;      ///< velocity offsets cycled stroke by stroke; {0} by default
    std::string chokeGroup;         ///< a new stroke fades every sounding voice of the same group
    double seconds = 1.5;           ///< longest stretch rendered or synthesised
};

/// One authored step sequencer: its loop and its initial notes.
struct KitSequencer {
    std::string name;
    int length = 16;      ///< steps in the loop, 1..64
    int stepsPerBeat = 4; ///< steps per clock beat (quarter note), 1..16
    float gain = 1.0f;
    std::vector<SequencerNote> notes;
};

/// The kit map: sequencer keys to SoundFont drum notes, and the authored sequencers.
///
/// File format (JSON, every member checked; an unknown member is an error):
/// @code
///   {
///     "version": 1,
///     "masterGain": 0.8,                      // optional, 0..4, default 1
///     "sounds": [                             // at least one
///       {"key": 60, "name": "kick", "gmNote": 36, "gain": 0.8,
///        "velocityExponent": 2,               // optional, 0.5..4, default 2
///        "pan": -0.2,                         // optional, -1..1, default 0
///        "layers": [50, 90, 127],             // optional, default [127]
///        "variants": [0, -6],                 // optional, each -60..0, default [0]
///        "choke": "hi-hat",                   // optional choke group name
///        "seconds": 1.0},                     // optional, 0.05..10, default 1.5
///       {"key": 71, "name": "accent", "click": {"frequency": 2400, "decay": 0.006},
///        "gain": 0.5}                         // a click instead of "gmNote"
///     ],
///     "sequencers": [                         // at most 8, names unique
///       {"name": "quarter", "length": 4, "stepsPerBeat": 1, "gain": 1.0,
///        "notes": [{"key": 71, "step": 0, "endStep": 1, "velocity": 1.0}]}
///     ]                                       // note: endStep defaults to step + 1,
///   }                                         // velocity to 1; key must be a sound
/// @endcode
/// A loop lasts length / stepsPerBeat clock beats; every note's step lies in 0..length.
struct KitMap {
    std::string source; ///< the file it was read from, for messages
    float masterGain = 1.0f;
    std::vector<KitSound> sounds;
    std::vector<KitSequencer> sequencers;

    const KitSound* FindSound(int key) const;
    const KitSequencer* FindSequencer(std::string_view name) const;
};

/// Reads and checks a kit map file. Errors name the file, the member and what was expected:
/// "kit.json: sounds[1].gmNote: expected an integer 0..127, got \"kick\"".
Result<KitMap> LoadKitMap(const std::string& path);

/// Parses kit map JSON text; `source` names it in error messages.
Result<KitMap> ParseKitMap(std::string_view text, const std::string& source);

/// The kit map shipped in the assets folder (FindAssetsFolder in platform/files.h).
std::string DefaultKitMapPath();

} // namespace tamboro::platform
