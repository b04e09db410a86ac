#pragma once

#include "platform/sequencer/audio_result.h"
#include "platform/sequencer/note_list.h"

#include <string>
#include <string_view>
#include <vector>

namespace tamboro::platform {

/// Most sequencers one kit map (and one audio engine) holds.
inline constexpr int kMaxSequencers = 8;

/// One sampler key of the kit: which SoundFont drum note it plays and how.
struct KitSound {
    int key = 0;               ///< sequencer key, 0..127, unique in the kit
    std::string name;          ///< for messages and event logs
    int gmNote = 0;            ///< General MIDI drum note (MIDI channel 10), 0..127
    float gain = 1.0f;         ///< linear gain after the sound is normalised to peak 1
    std::vector<int> layers;   ///< MIDI velocities rendered, strictly ascending, 1..127
    std::vector<int> variants; ///< velocity offsets cycled stroke by stroke; {0} by default
    std::string chokeGroup;    ///< a new stroke fades every sounding voice of the same group
    double seconds = 1.5;      ///< longest stretch rendered from the SoundFont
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
///        "layers": [50, 90, 127],             // optional, default [127]
///        "variants": [0, -6],                 // optional, each -60..0, default [0]
///        "choke": "hi-hat",                   // optional choke group name
///        "seconds": 1.0}                      // optional, 0.05..10, default 1.5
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
AudioResult<KitMap> LoadKitMap(const std::string& path);

/// Parses kit map JSON text; `source` names it in error messages.
AudioResult<KitMap> ParseKitMap(std::string_view text, const std::string& source);

/// The kit map shipped in the assets folder (FindAssetsFolder in platform/files.h).
std::string DefaultKitMapPath();

} // namespace tamboro::platform
