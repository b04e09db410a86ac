// `tamboro script FILE --out DIR [--size WxH]`: the whole app headless, driven by a script.
#include "desktop/command_support.h"
#include "desktop/commands.h"
#include "desktop/script.h"
#include "desktop/script_runner.h"
#include "platform/render/image.h"

#include <CLI/CLI.hpp>
#include <charconv>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>

namespace tamboro::desktop {
namespace {

constexpr int kUsageError = 2;

// Holds the command line as it was typed: size stays text until ParseSize() reads it, and an empty
// capture means the run has no microphone sound.
struct ScriptOptions {
    std::string file;
    std::string out;
    std::string size = "1080x1920";
    std::string capture;
};

// Reads one side with from_chars, which skips no blanks, and requires the number to use up the
// whole text. So "1080" gives 1080, while "", "1080px" and a number too big for int give nothing,
// as does "-5", which parses but is below 1.
std::optional<int> Side(std::string_view text) {
    int value = 0;
    const auto [end, fault] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (fault != std::errc() || end != text.data() + text.size() || value < 1 ||
        value > platform::Image::kMaxSide) {
        return std::nullopt;
    }
    return value;
}

// "WxH" in pixels, each side 1 to Image::kMaxSide.
std::optional<platform::ScreenSize> ParseSize(const std::string& text) {
    // Splits at the first 'x', so "10x20x30" is refused: its second half, "20x30", is not a whole
    // number.
    const std::size_t cross = text.find('x');
    if (cross == std::string::npos) {
        return std::nullopt;
    }
    const std::optional<int> width = Side(std::string_view(text).substr(0, cross));
    const std::optional<int> height = Side(std::string_view(text).substr(cross + 1));
    if (!width || !height) {
        return std::nullopt;
    }
    return platform::ScreenSize{*width, *height};
}

// Checks the size and reads the script before RunScript() opens the output folder, so a usage
// error, status 2, leaves that folder untouched. A run that fails later gives status 1.
int RunScriptCommand(const ScriptOptions& options, const SharedOptions& shared) {
    const std::optional<platform::ScreenSize> size = ParseSize(options.size);
    if (!size) {
        std::fprintf(stderr,
                     "tamboro script: expected --size WxH in pixels (each 1 to %d), got "
                     "\"%s\"\n",
                     platform::Image::kMaxSide, ShownInput(options.size).c_str());
        return kUsageError;
    }
    const platform::Result<std::vector<ScriptStep>> script = LoadScript(options.file);
    if (!script.HasValue()) {
        std::fprintf(stderr, "tamboro script: %s\n", script.Error().c_str());
        return kUsageError;
    }
    UseUsageEventFile(shared); // the whole app runs, as the player would run it
    const ScriptRunReport report =
        RunScript(script.Value(), ScriptRunOptions{options.out, *size, options.capture}, shared);
    if (report.status == 0) {
        // Derives the time from the frame count, not from a clock: 150 frames at 60 fps print as
        // 2.50 s.
        std::fprintf(stderr, "tamboro script: %llu frames (%.2f s), %d shot%s, written to %s\n",
                     static_cast<unsigned long long>(report.frames),
                     static_cast<double>(report.frames) / kScriptFramesPerSecond, report.shots,
                     report.shots == 1 ? "" : "s", options.out.c_str());
    }
    return report.status;
}

} // namespace

void RegisterScriptCommand(CLI::App& app, const SharedOptions& shared, int& exitCode) {
    // Shared because CLI11 fills these fields while parsing, after this function has returned; the
    // callback's copy of the pointer keeps them alive.
    auto options = std::make_shared<ScriptOptions>();
    CLI::App* command = app.add_subcommand(
        "script", "Run the whole app headless on a 60 fps clock, driven by a script of taps, "
                  "drags, keys and waits; writes shots, log, audio and note events");
    command->add_option("FILE", options->file, "The script: one step a line (see the README)")
        ->required();
    command
        ->add_option("--out", options->out,
                     "Folder for NAME.png, log.txt, audio.wav, events.txt, flashes.txt")
        ->required();
    command->add_option("--size", options->size, "Screen size WxH in pixels (default 1080x1920)");
    command->add_option("--capture", options->capture,
                        "A WAV the microphone hears, in step with the app's audio from its "
                        "start (the practice record's microphoneOn judges it)");
    // Keeps shared and exitCode by reference, so both must outlive the parsing of app.
    command->callback(
        [options, &shared, &exitCode] { exitCode = RunScriptCommand(*options, shared); });
}

} // namespace tamboro::desktop
