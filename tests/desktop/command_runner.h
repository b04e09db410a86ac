#pragma once

#include <cstdio>
#include <string>
#include <sys/wait.h>

namespace tamboro::test_support {

struct CommandResult {
    int status = -1;
    std::string output;
};

/// Runs `command` through the shell and returns its exit status and standard output.
inline CommandResult RunShell(const std::string& command) {
    CommandResult result;
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) {
        return result;
    }
    char buffer[4096];
    while (std::fgets(buffer, sizeof buffer, pipe) != nullptr) {
        result.output += buffer;
    }
    const int status = pclose(pipe);
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

/// Runs the built `tamboro` with `arguments` through the shell (append "2>&1" to the
/// arguments to capture stderr too) and returns its exit status and standard output.
inline CommandResult RunTamboro(const std::string& arguments) {
    return RunShell(std::string(TAMBORO_BINARY) + " " + arguments);
}

} // namespace tamboro::test_support
