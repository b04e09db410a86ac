#include "desktop/command_support.h"
#include "desktop/commands.h"

#include <CLI/CLI.hpp>
#include <cstdio>
#include <exception>
#include <optional>
#include <string>

namespace {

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
    CLI::App app;
    SharedOptions shared;
    int exitCode = 0;
    tamboro::desktop::DefineCommandLine(app, shared, exitCode);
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
        std::fprintf(stderr, "tamboro: %s (try 'tamboro --help')\n",
                     tamboro::desktop::ShownLine(e.what()).c_str());
        return 2;
    } catch (const std::exception& e) {
        // Whatever went wrong (memory ran out, say), the command ends with its one line.
        std::fprintf(stderr, "tamboro: %s\n", e.what());
        return 1;
    }
    return WithCheckedOutput(exitCode);
}
