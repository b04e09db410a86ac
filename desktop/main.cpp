#include "desktop/command_support.h"
#include "desktop/commands.h"

#include <CLI/CLI.hpp>
#include <cstdio>
#include <exception>
#include <optional>
#include <string>

namespace {

constexpr const char* kDescription =
    "Tamboro: drum-kit rhythm practice. Without a sub-command it opens the app's window; "
    "'tamboro script' runs the app without one.";

// What a command wrote to stdout and lost (a full disk, a closed pipe) is a failure, even
// when the command itself did not look.
int WithCheckedOutput(int exitCode) {
    if (const std::optional<std::string> fault = tamboro::desktop::StandardOutputFault()) {
        std::fprintf(stderr, "tamboro: cannot write to standard output (%s)\n", fault->c_str());
        return exitCode == 0 ? 1 : exitCode;
    }
    return exitCode;
}

} // namespace

int main(int argc, char** argv) {
    using tamboro::desktop::SharedOptions;
    CLI::App app{kDescription, "tamboro"};
    app.set_version_flag("--version", std::string("tamboro ") + TAMBORO_VERSION);
    SharedOptions shared;
    app.add_option("--prefs", shared.prefsPath,
                   "Preference file (default under ~/.config/tamboro)");
    app.add_option("--catalogue", shared.cataloguePath,
                   "Catalogue file (default: the shipped one)");
    app.add_option("--soundfont", shared.soundfontPath, "SoundFont (SF2) for the drum sounds");
    app.add_flag_callback(
        "--no-usage-events", [&shared] { shared.usageEvents = false; },
        "Keep no usage events (by default they go to a file under ~/.local/state/tamboro and "
        "never leave this machine)");
    app.require_subcommand(0, 1);
    // The shared options may also follow a sub-command: `tamboro script FILE --prefs P`.
    app.fallthrough();

    int exitCode = 0;
    tamboro::desktop::RegisterCommands(app, shared, exitCode);
    try {
        app.parse(argc, argv);
        if (app.get_subcommands().empty()) {
            exitCode = tamboro::desktop::RunApp(shared);
        }
    } catch (const CLI::CallForHelp& e) {
        exitCode = app.exit(e);
    } catch (const CLI::CallForAllHelp& e) {
        exitCode = app.exit(e);
    } catch (const CLI::CallForVersion& e) {
        exitCode = app.exit(e);
    } catch (const CLI::ParseError& e) {
        std::fprintf(stderr, "tamboro: %s (try 'tamboro --help')\n", e.what());
        return 2;
    } catch (const std::exception& e) {
        // Whatever went wrong (memory ran out, say), the command ends with its one line.
        std::fprintf(stderr, "tamboro: %s\n", e.what());
        return 1;
    }
    return WithCheckedOutput(exitCode);
}
