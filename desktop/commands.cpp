/*
 * Builds the program's command line: the shared options write straight into the caller's
 * SharedOptions, and the sub-commands are added beside them. DefineCommandLine sets the app-wide
 * rules first and calls RegisterCommands last. Nothing runs while the line is being built; values
 * arrive when the caller parses. The app keeps references to `shared` and `exitCode`, so both must
 * outlive the parse.
 */
#include "desktop/commands.h"

#include <CLI/CLI.hpp>
#include <string>

namespace tamboro::desktop {
namespace {

constexpr const char* kDescription =
    "Tamboro: drum-kit rhythm practice. Without a sub-command it opens the app's window; "
    "'tamboro script' runs the app without one.";

} // namespace

void DefineCommandLine(CLI::App& app, SharedOptions& shared, int& exitCode) {
    app.name("tamboro");
    app.description(kDescription);
    app.set_version_flag("--version", std::string("tamboro ") + TAMBORO_VERSION);
    app.add_option("--prefs", shared.prefsPath,
                   "Preference file (default under ~/.config/tamboro)");
    app.add_option("--catalogue", shared.cataloguePath,
                   "Catalogue file (default: the shipped one)");
    app.add_option("--soundfont", shared.soundfontPath, "SoundFont (SF2) for the drum sounds");
    // The flag turns a field off instead of storing a value, so it needs a callback; without the
    // flag the field keeps its default.
    app.add_flag_callback(
        "--no-usage-events", [&shared] { shared.usageEvents = false; },
        "Keep no usage events (by default they go to a file under ~/.local/state/tamboro and "
        "never leave this machine)");
    app.add_option("--practice-log", shared.practiceLogPath,
                   "Practice log file (default under ~/.local/state/tamboro; the app window "
                   "records there, script only into a file named here)");
    app.add_option("--frame-stats", shared.frameStatsPath,
                   "Write one line per frame the app window draws to this file: its time, "
                   "cause (input, beat, animation), tick, build and present milliseconds and "
                   "whether it was late");
    // The range is checked while parsing, so 8 or 10000 ends in a usage error and no command
    // starts.
    app.add_option("--audio-block", shared.audioBlockFrames,
                   "Frames per block of the app window's audio output (default 256): larger "
                   "blocks wake the machine less and sound later")
        ->check(CLI::Range(16, 8192));
    app.add_option("--let-audio-go", shared.letAudioGoSeconds,
                   "Let the app window's audio output go after this many seconds of silence, "
                   "so the sound server mixes nothing, and take it back at the next sound; "
                   "only a PulseAudio stream, which plays again at once (default 1; 0: never)")
        ->check(CLI::Range(0.0, 3600.0));
    // No sub-command is a valid call, as that opens the window; two in one call are a parse error.
    app.require_subcommand(0, 1);
    // The shared options may also follow a sub-command: `tamboro script FILE --prefs P`.
    app.fallthrough();
    // Has to come after the settings above: CLI11 copies a parent's fallthrough setting into a
    // sub-command when it is created, so one added earlier would refuse the shared options after
    // its name.
    RegisterCommands(app, shared, exitCode);
}

void RegisterCommands(CLI::App& app, const SharedOptions& shared, int& exitCode) {
    RegisterCheckCatalogueCommand(app, exitCode);
    RegisterRenderCommand(app, shared, exitCode);
    RegisterSnapshotCommand(app, shared, exitCode);
    RegisterExportCommand(app, shared, exitCode);
    RegisterAudioCheckCommand(app, shared, exitCode);
    RegisterScriptCommand(app, shared, exitCode);
    RegisterPracticeLogCommand(app, shared, exitCode);
    RegisterScoreCommand(app, shared, exitCode);
}

} // namespace tamboro::desktop
