#include "desktop/commands.h"

#include <CLI/CLI.hpp>
#include <cstdio>

namespace {

constexpr const char* kDescription =
    "Tamboro: drum-kit rhythm practice. Without a sub-command it opens the app window.";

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

    int exitCode = 0;
    tamboro::desktop::RegisterCommands(app, shared, exitCode);
    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp& e) {
        return app.exit(e);
    } catch (const CLI::CallForAllHelp& e) {
        return app.exit(e);
    } catch (const CLI::CallForVersion& e) {
        return app.exit(e);
    } catch (const CLI::ParseError& e) {
        std::fprintf(stderr, "tamboro: %s (try 'tamboro --help')\n", e.what());
        return 2;
    }
    if (app.get_subcommands().empty()) {
        return tamboro::desktop::RunApp(shared);
    }
    return exitCode;
}
