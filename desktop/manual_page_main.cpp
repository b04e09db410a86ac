// Build-time tool: writes tamboro(1) from the command line the program itself parses.
//   tamboro_manual_page TEMPLATE DATE OUT
#include "desktop/commands.h"
#include "desktop/manual_page.h"
#include "platform/files.h"

#include <cstdio>
#include <optional>
#include <string>

// Exit status 2 means wrong usage, 1 a file that could not be read or written, and 0 a written
// page.
int main(int argc, char** argv) {
    namespace platform = tamboro::platform;
    if (argc != 4) {
        std::fprintf(stderr, "usage: tamboro_manual_page TEMPLATE DATE OUT\n");
        return 2;
    }
    const platform::FileContent roffTemplate =
        platform::ReadWholeFile(argv[1], platform::MAX_TEXT_FILE_BYTES);
    if (roffTemplate.kind != platform::FileContent::Kind::Read) {
        // The temporary string lives until fprintf returns, so its c_str() stays valid for the
        // call.
        std::fprintf(stderr, "tamboro_manual_page: cannot read \"%s\"%s\n", argv[1],
                     roffTemplate.fault ? (": " + roffTemplate.fault->reason).c_str() : "");
        return 1;
    }
    CLI::App app;
    // DefineCommandLine takes these by reference, but no arguments are parsed here; only the
    // definitions are used.
    tamboro::desktop::SharedOptions shared;
    int exitCode = 0;
    tamboro::desktop::DefineCommandLine(app, shared, exitCode);
    // The page is complete in memory before OUT is touched, so an unreadable template leaves an
    // existing page alone.
    const std::string page = tamboro::desktop::WriteManualPage(
        app, roffTemplate.bytes, {.version = TAMBORO_VERSION, .date = argv[2]});
    if (const std::optional<platform::FileFault> fault = platform::WriteOutputFile(argv[3], page)) {
        std::fprintf(stderr, "tamboro_manual_page: %s\n", fault->Describe().c_str());
        return 1;
    }
    return 0;
}
