#include "platform/sequencer/soundfont_renderer.h"

#include "platform/files.h"
#include "platform/sequencer/stroke_trim.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <dlfcn.h>
#include <fluidsynth.h>
#include <fmt/format.h>
#include <map>
#include <memory>
#include <string_view>

namespace tamboro::platform {
namespace {

constexpr int kDrumChannel = 9; // MIDI channel 10
constexpr int kSynthBlock = 64; // the synthesiser's own block
constexpr double kEndFadeSeconds = 0.005;
constexpr int kQuietBlocksToStop = 16; // 21 ms at 48 kHz
// The largest General MIDI SoundFonts are a few hundred megabytes.
constexpr std::size_t kMaxSoundFontBytes = std::size_t{1} << 30U;

struct SettingsDeleter {
    void operator()(fluid_settings_t* settings) const { delete_fluid_settings(settings); }
};
struct SynthDeleter {
    void operator()(fluid_synth_t* synth) const { delete_fluid_synth(synth); }
};
using SettingsPtr = std::unique_ptr<fluid_settings_t, SettingsDeleter>;
using SynthPtr = std::unique_ptr<fluid_synth_t, SynthDeleter>;

/// Collects the synthesiser's error and warning lines while it lives, instead of letting
/// them go to stderr; restores the library's default handlers afterwards.
class FluidLogScope {
public:
    FluidLogScope() {
        for (const int level : {FLUID_PANIC, FLUID_ERR, FLUID_WARN}) {
            fluid_set_log_function(level, &FluidLogScope::Collect, this);
        }
        for (const int level : {FLUID_INFO, FLUID_DBG}) {
            fluid_set_log_function(level, nullptr, nullptr);
        }
    }
    ~FluidLogScope() {
        for (const int level : {FLUID_PANIC, FLUID_ERR, FLUID_WARN, FLUID_INFO, FLUID_DBG}) {
            fluid_set_log_function(level, fluid_default_log_function, nullptr);
        }
    }
    FluidLogScope(const FluidLogScope&) = delete;
    FluidLogScope& operator=(const FluidLogScope&) = delete;

    /// The last line the synthesiser reported, or a fallback.
    std::string Last() const { return last_.empty() ? "no detail from the synthesiser" : last_; }

private:
    static void Collect(int /*level*/, const char* message, void* data) {
        static_cast<FluidLogScope*>(data)->last_ = message != nullptr ? message : "";
    }
    std::string last_;
};

AudioStatus CheckReadable(const std::string& path) {
    // Read through the shared reader first, so that a device, a pipe or a huge file is
    // refused before the synthesiser opens it (it would block on a pipe, or read forever).
    const FileContent content = ReadWholeFile(path, kMaxSoundFontBytes);
    switch (content.kind) {
    case FileContent::Kind::Missing:
        return AudioError{fmt::format(
            "{}: expected a readable SoundFont 2 file (No such file or directory)", path)};
    case FileContent::Kind::Failed:
        return AudioError{fmt::format("{}: expected a readable SoundFont 2 file ({})", path,
                                      content.fault->reason)};
    case FileContent::Kind::Read:
        break;
    }
    // Check the RIFF form ourselves: handing the synthesiser some other file makes its
    // loaders print to stderr before they fail.
    const std::string_view bytes = content.bytes;
    constexpr std::size_t kHeaderBytes = 12;
    if (bytes.size() < kHeaderBytes || bytes.substr(0, 4) != "RIFF" ||
        (bytes.substr(8, 4) != "sfbk" && bytes.substr(8, 4) != "DLS ")) {
        return AudioError{fmt::format(
            "{}: expected a SoundFont 2 file (RIFF \"sfbk\" header), found none", path)};
    }
    return AudioOk();
}

// Debian's FluidSynth loads sample data in OpenMP parallel loops. For one small SoundFont a
// pool of worker threads costs more CPU (they spin while waiting) than it saves, so the
// pool is kept to one thread when the OpenMP runtime is present and the user set nothing.
void KeepOpenMpToOneThread() {
    if (std::getenv("OMP_NUM_THREADS") != nullptr) {
        return;
    }
    using SetThreads = void (*)(int);
    if (void* symbol = dlsym(RTLD_DEFAULT, "omp_set_num_threads")) {
        reinterpret_cast<SetThreads>(symbol)(1);
    }
}

AudioResult<SettingsPtr> MakeSettings(int sampleRate) {
    SettingsPtr settings(new_fluid_settings());
    if (!settings) {
        return AudioError{"SoundFont renderer: expected synthesiser settings, got none"};
    }
    double lowest = 0.0;
    double highest = 0.0;
    fluid_settings_getnum_range(settings.get(), "synth.sample-rate", &lowest, &highest);
    if (sampleRate < lowest || sampleRate > highest) {
        return AudioError{
            fmt::format("SoundFont renderer: expected a sample rate {}..{} Hz, got {}", lowest,
                        highest, sampleRate)};
    }
    fluid_settings_setnum(settings.get(), "synth.sample-rate", sampleRate);
    // Dry strokes: the sampler mixes them, effects would only smear the attack and tail.
    fluid_settings_setint(settings.get(), "synth.reverb.active", 0);
    fluid_settings_setint(settings.get(), "synth.chorus.active", 0);
    fluid_settings_setnum(settings.get(), "synth.gain", 1.0);
    fluid_settings_setint(settings.get(), "synth.cpu-cores", 1);
    return settings;
}

void RenderFrames(fluid_synth_t* synth, float* stereo, int frames) {
    fluid_synth_write_float(synth, frames, stereo, 0, 2, stereo, 1, 2);
}

/// Plays one drum note from silence and returns the raw interleaved stereo render.
std::vector<float> RenderRawStroke(fluid_synth_t* synth, int note, int velocity,
                                   std::int64_t frames) {
    fluid_synth_all_sounds_off(synth, kDrumChannel);
    std::vector<float> flush(2 * kSynthBlock);
    RenderFrames(synth, flush.data(), kSynthBlock);

    std::vector<float> stereo(static_cast<std::size_t>(2 * frames));
    const std::int64_t noteOffFrame = frames * 2 / 5; // looped drum samples need a release
    const float tailRatio = std::pow(10.0f, kTailThresholdDb / 20.0f);
    float peak = 0.0f;
    int quietBlocks = 0;
    fluid_synth_noteon(synth, kDrumChannel, note, velocity);
    std::int64_t at = 0;
    for (; at < frames; at += kSynthBlock) {
        if (at <= noteOffFrame && noteOffFrame < at + kSynthBlock) {
            fluid_synth_noteoff(synth, kDrumChannel, note);
        }
        const int count = static_cast<int>(std::min<std::int64_t>(kSynthBlock, frames - at));
        float* block = stereo.data() + 2 * at;
        RenderFrames(synth, block, count);
        float blockPeak = 0.0f;
        for (int i = 0; i < 2 * count; ++i) {
            blockPeak = std::max(blockPeak, std::fabs(block[i]));
        }
        peak = std::max(peak, blockPeak);
        // Once released, a stroke that stays below the trim's tail level is over: stop
        // rendering silence (it is most of the render time at start-up).
        quietBlocks = at > noteOffFrame && blockPeak < peak * tailRatio ? quietBlocks + 1 : 0;
        if (quietBlocks >= kQuietBlocksToStop) {
            at += count;
            break;
        }
    }
    stereo.resize(static_cast<std::size_t>(2 * std::min(at, frames)));
    fluid_synth_all_sounds_off(synth, kDrumChannel);
    return stereo;
}

AudioResult<BankSound> RenderSound(fluid_synth_t* synth, const KitSound& sound, int chokeGroup,
                                   int sampleRate, const std::string& soundFontPath,
                                   const std::string& kitSource) {
    BankSound bankSound;
    bankSound.key = sound.key;
    bankSound.name = sound.name;
    bankSound.gain = sound.gain;
    bankSound.chokeGroup = chokeGroup;
    const auto frames = static_cast<std::int64_t>(std::llround(sound.seconds * sampleRate));
    const int fadeFrames = static_cast<int>(std::lround(kEndFadeSeconds * sampleRate));
    float peak = 0.0f;
    for (const int layerVelocity : sound.layers) {
        SoundLayer layer;
        layer.velocity = layerVelocity;
        for (const int offset : sound.variants) {
            const int velocity = std::clamp(layerVelocity + offset, 1, 127);
            SoundSample stroke{RenderRawStroke(synth, sound.gmNote, velocity, frames)};
            if (!TrimStroke(stroke.stereo, fadeFrames)) {
                return AudioError{fmt::format(
                    "{}: expected a sound for General MIDI drum note {} at velocity {} (key {} "
                    "\"{}\" of {}), got silence",
                    soundFontPath, sound.gmNote, velocity, sound.key, sound.name, kitSource)};
            }
            peak = std::max(peak, StereoPeak(stroke.stereo));
            layer.variants.push_back(std::move(stroke));
        }
        bankSound.layers.push_back(std::move(layer));
    }
    // Normalise per key, so the layers keep their relative dynamics and the kit map's gains
    // mean the same for every SoundFont.
    for (SoundLayer& layer : bankSound.layers) {
        for (SoundSample& stroke : layer.variants) {
            for (float& sample : stroke.stereo) {
                sample /= peak;
            }
        }
    }
    return bankSound;
}

} // namespace

AudioResult<SoundBank> RenderSoundBank(const KitMap& kit, const std::string& soundFontPath,
                                       int sampleRate) {
    if (AudioStatus readable = CheckReadable(soundFontPath); !readable) {
        return AudioError{readable.Error()};
    }
    const FluidLogScope fluidLog;
    KeepOpenMpToOneThread();
    AudioResult<SettingsPtr> settings = MakeSettings(sampleRate);
    if (!settings) {
        return AudioError{settings.Error()};
    }
    const SynthPtr synth(new_fluid_synth(settings.Value().get()));
    if (!synth) {
        return AudioError{
            fmt::format("SoundFont renderer: expected a synthesiser ({})", fluidLog.Last())};
    }
    if (fluid_synth_sfload(synth.get(), soundFontPath.c_str(), 1) == FLUID_FAILED) {
        return AudioError{
            fmt::format("{}: expected a SoundFont 2 file ({})", soundFontPath, fluidLog.Last())};
    }
    if (fluid_synth_get_channel_preset(synth.get(), kDrumChannel) == nullptr) {
        return AudioError{fmt::format(
            "{}: expected a drum kit (bank 128, preset 0) for MIDI channel 10, found none",
            soundFontPath)};
    }

    SoundBank bank(sampleRate);
    std::map<std::string, int> chokeGroups;
    for (const KitSound& sound : kit.sounds) {
        int chokeGroup = -1;
        if (!sound.chokeGroup.empty()) {
            chokeGroup = chokeGroups.emplace(sound.chokeGroup, static_cast<int>(chokeGroups.size()))
                             .first->second;
        }
        AudioResult<BankSound> rendered =
            RenderSound(synth.get(), sound, chokeGroup, sampleRate, soundFontPath, kit.source);
        if (!rendered) {
            return AudioError{rendered.Error()};
        }
        bank.Add(std::move(rendered.Value()));
    }
    return bank;
}

} // namespace tamboro::platform
