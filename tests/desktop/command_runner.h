#pragma once

#include "tests/support/temporary_folder.h"

#include <cstdio>
#include <string>
#include <sys/wait.h>

namespace tamboro::test_support {

struct CommandResult {
    int status = -1;
    std::string output; ///< stdout
    std::string errors; ///< stderr

    /// For failure messages: the status and what the command said on stderr.
    std::string Describe() const {
        return "status " + std::to_string(status) + ", stderr:\n" + errors;
    }
};

/// Runs `program` with `arguments` through the shell and returns its exit status, standard
/// output and standard error. The arguments may redirect stdout (to /dev/full, say); stderr
/// is always captured. `shellSetup` runs first in the same shell (a ulimit, say).
inline CommandResult RunProgram(const std::string& program, const std::string& arguments,
                                const std::string& shellSetup = "") {
    const TemporaryFolder folder;
    const std::string errorsFile = (folder.Path() / "stderr").string();
    const std::string command = (shellSetup.empty() ? "" : shellSetup + "; ") + "'" + program +
                                "' " + arguments + " 2>'" + errorsFile + "'";
    CommandResult result;
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) {
        return result;
    }
    char buffer[4096];
    std::size_t got = 0;
    while ((got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) {
        result.output.append(buffer, got);
    }
    const int status = pclose(pipe);
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    result.errors = ReadFile(errorsFile);
    return result;
}

#ifdef TAMBORO_BINARY
/// RunProgram on the built `tamboro`.
inline CommandResult RunTamboro(const std::string& arguments, const std::string& shellSetup = "") {
    return RunProgram(TAMBORO_BINARY, arguments, shellSetup);
}
#endif

} // namespace tamboro::test_support
