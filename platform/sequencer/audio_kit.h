#pragma once

#include "platform/result.h"
#include "platform/sequencer/kit_map.h"
#include "platform/sequencer/sound_bank.h"
#include "platform/sequencer/soundfont_renderer.h"

#include <memory>
#include <string>

namespace tamboro::platform {

/// The sample rates the kit can be rendered at: the range the synthesiser accepts.
inline constexpr int MIN_SAMPLE_RATE = 8000;
inline constexpr int MAX_SAMPLE_RATE = 96000;

/// Which real-time outputs are let go after a silence.
enum class OutputLetGo {
    WhenResumedAtOnce, ///< only one that plays again at once when taken back (a corked stream)
    Always,            ///< also one closed and opened again, which may start late
};

/// How to make an audio output.
struct AudioSettings {
    std::string kitMapPath = DefaultKitMapPath();
    std::string soundFontPath = DefaultSoundFontPath();
    int sampleRate = 48000;
    int blockFrames = 256; ///< frames per audio callback (and per offline render block)
    int voices = 32;       ///< sampler voices
    std::string driver;    ///< SDL audio driver ("dummy" for tests); empty: SDL's choice
    /// Real-time output only: after this long with nothing sounding and nothing sent, the
    /// output device is let go until the next change (0: never).
    double suspendAfterSeconds = 1.0;
    /// Which outputs are let go in silence.
    OutputLetGo letGo = OutputLetGo::WhenResumedAtOnce;
};

/// A checked kit map with its sounds rendered at one sample rate. The bank is shared, so
/// several engines (tests, benchmarks) can use one rendering.
struct AudioKit {
    KitMap map;
    std::shared_ptr<const SoundBank> bank;
};

/// Loads the kit map and renders its sounds from the SoundFont at `sampleRate`.
Result<AudioKit> LoadAudioKit(const std::string& kitMapPath, const std::string& soundFontPath,
                              int sampleRate);

} // namespace tamboro::platform
