#include "platform/sequencer/soundfont_renderer.h"

#include "platform/files.h"
#include "platform/sequencer/click_synth.h"
#include "platform/sequencer/loudness.h"
#include "platform/sequencer/sound_font_samples.h"
#include "platform/sequencer/stroke_trim.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <dlfcn.h>
#include <fcntl.h>
#include <filesystem>
#include <fluidsynth.h>
#include <fmt/format.h>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <span>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace tamboro::platform {
namespace {

constexpr int kDrumChannel = 9;    // MIDI channel 10
constexpr int kMelodicChannel = 0; // MIDI channel 1
constexpr int kSynthBlock = 64;    // the synthesiser's own block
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

    /// The synthesiser is handed the file under `internal`: its lines name `file` instead.
    void NameFile(std::string internal, std::string file) {
        internalName_ = std::move(internal);
        fileName_ = std::move(file);
    }

    /// The last line the synthesiser reported, or a fallback.
    std::string Last() const {
        if (last_.empty()) {
            return "no detail from the synthesiser";
        }
        std::string line = last_;
        for (std::size_t at = 0;
             !internalName_.empty() && (at = line.find(internalName_, at)) != std::string::npos;
             at += fileName_.size()) {
            line.replace(at, internalName_.size(), fileName_);
        }
        return line;
    }

private:
    static void Collect(int /*level*/, const char* message, void* data) {
        static_cast<FluidLogScope*>(data)->last_ = message != nullptr ? message : "";
    }
    std::string last_;
    std::string internalName_;
    std::string fileName_;
};

/// What a readable file holds: a SoundFont 2, or another RIFF form the synthesiser's
/// loaders may know (DLS).
enum class RiffForm { SoundFont2, Other };

Result<RiffForm> CheckReadable(const std::string& path) {
    // Read through the shared reader first, so that a device, a pipe or a huge file is
    // refused before the synthesiser opens it (it would block on a pipe, or read forever).
    // Only the header: the synthesiser reads the rest, and only the part the kit needs.
    constexpr std::size_t kHeaderBytes = 12;
    const FileContent content = ReadFileStart(path, kHeaderBytes, kMaxSoundFontBytes);
    switch (content.kind) {
    case FileContent::Kind::Missing:
        return Error{fmt::format(
            "{}: expected a readable SoundFont 2 file (No such file or directory)", path)};
    case FileContent::Kind::Failed:
        return Error{fmt::format("{}: expected a readable SoundFont 2 file ({})", path,
                                 content.fault->reason)};
    case FileContent::Kind::Read:
        break;
    }
    // Check the RIFF form ourselves: handing the synthesiser some other file makes its
    // loaders print to stderr before they fail.
    const std::string_view bytes = content.bytes;
    if (bytes.size() < kHeaderBytes || bytes.substr(0, 4) != "RIFF" ||
        (bytes.substr(8, 4) != "sfbk" && bytes.substr(8, 4) != "DLS ")) {
        return Error{fmt::format(
            "{}: expected a SoundFont 2 file (RIFF \"sfbk\" header), found none", path)};
    }
    if (bytes.substr(8, 4) != "sfbk") {
        return RiffForm::Other;
    }
    // The synthesiser refuses a SoundFont whose size is not the one its header gives (a file
    // cut short, most often), and its other loaders then print to stderr: say it ourselves.
    const auto byte = [&bytes](std::size_t at) {
        return static_cast<std::uintmax_t>(static_cast<unsigned char>(bytes[at]));
    };
    const std::uintmax_t expected =
        8 + (byte(4) | (byte(5) << 8U) | (byte(6) << 16U) | (byte(7) << 24U));
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(path, error);
    if (!error && size != expected) {
        return Error{fmt::format(
            "{}: expected a SoundFont 2 file of {} bytes, as its header says, found {}{}", path,
            expected, size, size < expected ? " (the file is cut short)" : "")};
    }
    return RiffForm::SoundFont2;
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

Result<SettingsPtr> MakeSettings(int sampleRate) {
    SettingsPtr settings(new_fluid_settings());
    if (!settings) {
        return Error{"SoundFont renderer: expected synthesiser settings, got none"};
    }
    double lowest = 0.0;
    double highest = 0.0;
    fluid_settings_getnum_range(settings.get(), "synth.sample-rate", &lowest, &highest);
    if (sampleRate < lowest || sampleRate > highest) {
        return Error{fmt::format("SoundFont renderer: expected a sample rate {}..{} Hz, got {}",
                                 lowest, highest, sampleRate)};
    }
    fluid_settings_setnum(settings.get(), "synth.sample-rate", sampleRate);
    // Dry strokes: the sampler mixes them, effects would only smear the attack and tail.
    fluid_settings_setint(settings.get(), "synth.reverb.active", 0);
    fluid_settings_setint(settings.get(), "synth.chorus.active", 0);
    fluid_settings_setnum(settings.get(), "synth.gain", 1.0);
    fluid_settings_setint(settings.get(), "synth.cpu-cores", 1);
    // The samples are needed for a few milliseconds at start: locking them in memory would
    // only cost the time to fault every page in.
    fluid_settings_setint(settings.get(), "synth.lock-memory", 0);
    return settings;
}

/// The SoundFont as the synthesiser reads it when only the kit's samples are wanted: every
/// byte outside the sample chunks as it is, and inside them only the kit's samples. The
/// rest of the synthesiser's sample buffer is never written, so it is never faulted in:
/// loading a kit of three drums from a SoundFont of a hundred sounds costs what the three
/// cost. The callbacks have no user data, so the name handed to the loader carries the
/// address of the source (and a random part, as the synthesiser caches samples by name).
struct KitSampleSource {
    std::string path;
    KitSampleData data;
};

constexpr std::string_view kKitSampleScheme = "tamboro-kit-samples:";

std::string KitSampleName(const KitSampleSource& source) {
    return fmt::format("{}{:x}:{:x}", kKitSampleScheme, reinterpret_cast<std::uintptr_t>(&source),
                       std::random_device{}());
}

struct KitSampleFile {
    int descriptor = -1;
    std::int64_t position = 0;
    std::int64_t size = 0;
    const KitSampleData* data = nullptr;
};

void* OpenKitSamples(const char* name) {
    const std::string_view text(name);
    if (!text.starts_with(kKitSampleScheme)) {
        return nullptr;
    }
    std::uintptr_t address = 0;
    const std::string_view digits = text.substr(kKitSampleScheme.size());
    if (std::from_chars(digits.data(), digits.data() + digits.size(), address, 16).ec !=
        std::errc{}) {
        return nullptr;
    }
    const auto& source = *reinterpret_cast<const KitSampleSource*>(address);
    const int descriptor = open(source.path.c_str(), O_RDONLY | O_CLOEXEC);
    struct stat status {};
    if (descriptor < 0 || fstat(descriptor, &status) != 0) {
        if (descriptor >= 0) {
            close(descriptor);
        }
        return nullptr;
    }
    // The synthesiser holds the handle until it calls CloseKitSamples.
    return std::make_unique<KitSampleFile>(
               KitSampleFile{descriptor, 0, status.st_size, &source.data})
        .release();
}

bool ReadAt(const KitSampleFile& file, char* out, std::int64_t from, std::int64_t to) {
    while (from < to) {
        const ssize_t got = pread(file.descriptor, out, static_cast<std::size_t>(to - from), from);
        if (got <= 0) {
            return false;
        }
        out += got;
        from += got;
    }
    return true;
}

int ReadKitSamples(void* buffer, fluid_long_long_t count, void* handle) {
    auto& file = *static_cast<KitSampleFile*>(handle);
    const std::int64_t begin = file.position;
    const std::int64_t end = begin + count;
    if (count < 0 || end > file.size) {
        return FLUID_FAILED;
    }
    char* out = static_cast<char*>(buffer);
    const auto copy = [&](std::int64_t from, std::int64_t to) {
        return from >= to || ReadAt(file, out + (from - begin), from, to);
    };
    std::int64_t at = begin;
    bool ok = true;
    for (const ByteRange& chunk : file.data->chunks) {
        if (chunk.end <= at || !ok) {
            continue;
        }
        if (chunk.begin >= end) {
            break;
        }
        ok = copy(at, chunk.begin);
        at = std::max(at, chunk.begin);
        const std::int64_t inside = std::min(chunk.end, end);
        for (const ByteRange& needed : file.data->needed) {
            ok = ok && copy(std::max(needed.begin, at), std::min(needed.end, inside));
        }
        at = inside;
    }
    ok = ok && copy(at, end);
    file.position = end;
    return ok ? FLUID_OK : FLUID_FAILED;
}

int SeekKitSamples(void* handle, fluid_long_long_t offset, int origin) {
    auto& file = *static_cast<KitSampleFile*>(handle);
    const std::int64_t base = origin == SEEK_SET   ? 0
                              : origin == SEEK_CUR ? file.position
                                                   : file.size;
    if (base + offset < 0 || base + offset > file.size) {
        return FLUID_FAILED;
    }
    file.position = base + offset;
    return FLUID_OK;
}

fluid_long_long_t TellKitSamples(void* handle) {
    return static_cast<KitSampleFile*>(handle)->position;
}

int CloseKitSamples(void* handle) {
    const std::unique_ptr<KitSampleFile> file(static_cast<KitSampleFile*>(handle));
    const int closed = close(file->descriptor);
    return closed == 0 ? FLUID_OK : FLUID_FAILED;
}

/// Loads the SoundFont into `synth` and returns its id: only the samples of `notes` when the
/// SoundFont's structure can be read, else all of it. A SoundFont 2 whose structure is
/// broken is refused with what is wrong, before the synthesiser's loaders see it (they
/// would print to stderr); other forms are the synthesiser's to read.
int LoadSoundFont(fluid_synth_t* synth, fluid_settings_t* settings, const std::string& path,
                  RiffForm form, std::span<const int> notes, SampleLoading loading,
                  std::optional<KitSampleSource>& source, FluidLogScope& fluidLog,
                  std::string& structureFault) {
    if (loading == SampleLoading::KitSamplesOnly) {
        Result<KitSampleData> data = FindKitSampleData(path, notes);
        if (!data && form == RiffForm::SoundFont2) {
            structureFault = data.Error();
            return FLUID_FAILED;
        }
        if (data) {
            source.emplace(KitSampleSource{path, std::move(data.Value())});
            fluid_sfloader_t* loader = new_fluid_defsfloader(settings);
            if (loader != nullptr) {
                fluid_sfloader_set_callbacks(loader, OpenKitSamples, ReadKitSamples, SeekKitSamples,
                                             TellKitSamples, CloseKitSamples);
                fluid_synth_add_sfloader(synth, loader); // the synthesiser owns it
                const std::string name = KitSampleName(*source);
                fluidLog.NameFile(name, path);
                return fluid_synth_sfload(synth, name.c_str(), 1);
            }
        }
    }
    return fluid_synth_sfload(synth, path.c_str(), 1);
}

/// Where the kit plays in the synthesiser.
struct KitChannel {
    int channel = kDrumChannel;
};

/// A General MIDI drum kit sits in bank 128 and plays on MIDI channel 10. A kit made as
/// one instrument (its drums on the General MIDI note numbers) plays on channel 1.
Result<KitChannel> SelectKitChannel(fluid_synth_t* synth, int fontId,
                                    const std::string& soundFontPath) {
    if (fluid_synth_get_channel_preset(synth, kDrumChannel) != nullptr) {
        return KitChannel{kDrumChannel};
    }
    fluid_sfont_t* font = fluid_synth_get_sfont_by_id(synth, fontId);
    fluid_preset_t* first = nullptr;
    if (font != nullptr) {
        fluid_sfont_iteration_start(font);
        first = fluid_sfont_iteration_next(font);
    }
    if (first == nullptr ||
        fluid_synth_program_select(synth, kMelodicChannel, fontId, fluid_preset_get_banknum(first),
                                   fluid_preset_get_num(first)) != FLUID_OK) {
        return Error{
            fmt::format("{}: expected a drum kit (bank 128 preset 0, or a kit preset), found none",
                        soundFontPath)};
    }
    return KitChannel{kMelodicChannel};
}

/// Plays one drum note from silence and returns the render folded to mono.
std::vector<float> RenderRawStroke(fluid_synth_t* synth, int channel, int note, int velocity,
                                   std::int64_t frames) {
    fluid_synth_all_sounds_off(synth, channel);
    std::array<float, 2 * kSynthBlock> block{};
    fluid_synth_write_float(synth, kSynthBlock, block.data(), 0, 2, block.data(), 1, 2);

    std::vector<float> mono;
    mono.reserve(static_cast<std::size_t>(frames));
    const std::int64_t noteOffFrame = frames * 2 / 5; // looped drum samples need a release
    const float tailRatio = std::pow(10.0f, kTailThresholdDb / 20.0f);
    float peak = 0.0f;
    int quietBlocks = 0;
    fluid_synth_noteon(synth, channel, note, velocity);
    for (std::int64_t at = 0; at < frames; at += kSynthBlock) {
        if (at <= noteOffFrame && noteOffFrame < at + kSynthBlock) {
            fluid_synth_noteoff(synth, channel, note);
        }
        const int count = static_cast<int>(std::min<std::int64_t>(kSynthBlock, frames - at));
        fluid_synth_write_float(synth, count, block.data(), 0, 2, block.data(), 1, 2);
        float blockPeak = 0.0f;
        const std::size_t first = mono.size();
        mono.resize(first + static_cast<std::size_t>(count));
        for (int i = 0; i < count; ++i) {
            // The SoundFont's pan is folded away: the kit map places every sound itself.
            const float sample = 0.5f * (block[2 * i] + block[2 * i + 1]);
            mono[first + static_cast<std::size_t>(i)] = sample;
            blockPeak = std::max(blockPeak, std::fabs(sample));
        }
        peak = std::max(peak, blockPeak);
        // Once released, a stroke that stays below the trim's tail level is over: stop
        // rendering silence (it is most of the render time at start-up).
        quietBlocks = at > noteOffFrame && blockPeak < peak * tailRatio ? quietBlocks + 1 : 0;
        if (quietBlocks >= kQuietBlocksToStop) {
            break;
        }
    }
    fluid_synth_all_sounds_off(synth, channel);
    return mono;
}

BankSound EmptyBankSound(const KitSound& sound, int chokeGroup) {
    BankSound bankSound;
    bankSound.key = sound.key;
    bankSound.name = sound.name;
    bankSound.gain = sound.gain;
    bankSound.velocityExponent = sound.velocityExponent;
    bankSound.pan = sound.pan;
    bankSound.chokeGroup = chokeGroup;
    return bankSound;
}

BankSound SynthesizeClickSound(const KitSound& sound, int chokeGroup, int sampleRate) {
    BankSound bankSound = EmptyBankSound(sound, chokeGroup);
    std::vector<float> click = SynthesizeClick(*sound.click, sound.seconds, sampleRate);
    TrimStroke(click, static_cast<int>(std::lround(kEndFadeSeconds * sampleRate)));
    NormaliseLoudness(click, sampleRate);
    bankSound.layers.push_back(SoundLayer{127, {SoundSample{std::move(click)}}});
    return bankSound;
}

/// Where the SoundFont sounds come from while the bank is rendered.
struct KitSource {
    fluid_synth_t* synth = nullptr;
    KitChannel kit;
    const std::string& soundFontPath;
    const std::string& kitSource;
};

Result<BankSound> RenderSound(const KitSource& source, const KitSound& sound, int chokeGroup,
                              int sampleRate) {
    BankSound bankSound = EmptyBankSound(sound, chokeGroup);
    const auto frames = static_cast<std::int64_t>(std::llround(sound.seconds * sampleRate));
    const int fadeFrames = static_cast<int>(std::lround(kEndFadeSeconds * sampleRate));
    for (const int layerVelocity : sound.layers) {
        SoundLayer layer;
        layer.velocity = layerVelocity;
        for (const int offset : sound.variants) {
            const int velocity = std::clamp(layerVelocity + offset, 1, 127);
            SoundSample stroke{
                RenderRawStroke(source.synth, source.kit.channel, sound.gmNote, velocity, frames)};
            if (!TrimStroke(stroke.samples, fadeFrames)) {
                return Error{fmt::format(
                    "{}: expected a sound for General MIDI drum note {} at velocity {} (key {} "
                    "\"{}\" of {}), got silence",
                    source.soundFontPath, sound.gmNote, velocity, sound.key, sound.name,
                    source.kitSource)};
            }
            // Each stroke on its own: the layers bring the timbre, the velocity curve alone
            // sets the level.
            NormaliseLoudness(stroke.samples, sampleRate);
            layer.variants.push_back(std::move(stroke));
        }
        bankSound.layers.push_back(std::move(layer));
    }
    return bankSound;
}

} // namespace

std::string FirstInstalled(std::initializer_list<std::string_view> candidates) {
    for (const std::string_view candidate : candidates) {
        std::error_code error;
        if (std::filesystem::is_regular_file(candidate, error)) {
            return std::string(candidate);
        }
    }
    return candidates.size() == 0 ? std::string() : std::string(*(candidates.end() - 1));
}

std::string DefaultSoundFontPath() {
    return FirstInstalled({kAcousticKitSoundFontPath, kGeneralMidiSoundFontPath});
}

Result<SoundBank> RenderSoundBank(const KitMap& kit, const std::string& soundFontPath,
                                  int sampleRate, SampleLoading loading) {
    std::map<std::string, int> chokeGroups;
    const auto chokeGroupOf = [&chokeGroups](const KitSound& sound) {
        if (sound.chokeGroup.empty()) {
            return -1;
        }
        return chokeGroups.emplace(sound.chokeGroup, static_cast<int>(chokeGroups.size()))
            .first->second;
    };
    const bool needsSoundFont = std::any_of(kit.sounds.begin(), kit.sounds.end(),
                                            [](const KitSound& sound) { return !sound.click; });
    if (!needsSoundFont) {
        SoundBank bank(sampleRate);
        for (const KitSound& sound : kit.sounds) {
            bank.Add(SynthesizeClickSound(sound, chokeGroupOf(sound), sampleRate));
        }
        return bank;
    }

    const Result<RiffForm> form = CheckReadable(soundFontPath);
    if (!form) {
        return Error{form.Error()};
    }
    FluidLogScope fluidLog;
    KeepOpenMpToOneThread();
    Result<SettingsPtr> settings = MakeSettings(sampleRate);
    if (!settings) {
        return Error{settings.Error()};
    }
    const SynthPtr synth(new_fluid_synth(settings.Value().get()));
    if (!synth) {
        return Error{
            fmt::format("SoundFont renderer: expected a synthesiser ({})", fluidLog.Last())};
    }
    std::vector<int> notes;
    for (const KitSound& sound : kit.sounds) {
        if (!sound.click) {
            notes.push_back(sound.gmNote);
        }
    }
    std::optional<KitSampleSource> source; // read while the synthesiser loads
    std::string structureFault;
    const int fontId =
        LoadSoundFont(synth.get(), settings.Value().get(), soundFontPath, form.Value(), notes,
                      loading, source, fluidLog, structureFault);
    if (!structureFault.empty()) {
        return Error{structureFault};
    }
    if (fontId == FLUID_FAILED) {
        return Error{
            fmt::format("{}: expected a SoundFont 2 file ({})", soundFontPath, fluidLog.Last())};
    }
    Result<KitChannel> channel = SelectKitChannel(synth.get(), fontId, soundFontPath);
    if (!channel) {
        return Error{channel.Error()};
    }

    const KitSource kitSource{synth.get(), channel.Value(), soundFontPath, kit.source};
    SoundBank bank(sampleRate);
    for (const KitSound& sound : kit.sounds) {
        if (sound.click) {
            bank.Add(SynthesizeClickSound(sound, chokeGroupOf(sound), sampleRate));
            continue;
        }
        Result<BankSound> rendered = RenderSound(kitSource, sound, chokeGroupOf(sound), sampleRate);
        if (!rendered) {
            return Error{rendered.Error()};
        }
        bank.Add(std::move(rendered.Value()));
    }
    return bank;
}

} // namespace tamboro::platform
