/*
 * Saves one bar in five formats by running the export program once per format. ExportBar creates
 * the folder, picks a file name free for all the formats, and starts the runs one after another,
 * waiting for each. Run captures the child's stderr, and its last line becomes the reason shown
 * when an export fails. The child's command line and messages must therefore stay in step with
 * export_command.cpp.
 */
#include "desktop/folder_bar_exporter.h"

#include "platform/files.h"

#include <array>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <fmt/format.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace tamboro::desktop {
namespace {

namespace fs = std::filesystem;

struct Format {
    const char* name;      // as --format takes it
    const char* extension; // of the file
};

constexpr std::array<Format, 5> kFormats{{{"midi", ".mid"},
                                          {"musicxml", ".musicxml"},
                                          {"png", ".png"},
                                          {"svg", ".svg"},
                                          {"wav", ".wav"}}};
constexpr int kMaxNames = 999;

// True as soon as one format's file exists, so that a set of files always shares one stem. Links
// are not followed: a dangling one counts as taken.
bool AnyTaken(const fs::path& folder, const std::string& stem) {
    std::error_code ignored;
    for (const Format& format : kFormats) {
        if (fs::exists(fs::symlink_status(folder / (stem + format.extension), ignored))) {
            return true;
        }
    }
    return false;
}

// The first of "stem", "stem-2", "stem-3" ... under which none of the files exists yet.
std::optional<std::string> FreeStem(const fs::path& folder, const std::string& stem) {
    // If only "rock_1-1-1-1.wav" exists, the whole next set is named "rock_1-1-1-1-2". After
    // "-999" the search gives up.
    for (int n = 1; n <= kMaxNames; ++n) {
        std::string candidate = n == 1 ? stem : fmt::format("{}-{}", stem, n);
        if (!AnyTaken(folder, candidate)) {
            return candidate;
        }
    }
    return std::nullopt;
}

// The last line `tamboro export` wrote to stderr, or why it could not be run.
struct RunResult {
    bool ok = false;
    std::string said;
};

// Starts the program without a shell, so spaces and quotes in arguments need no escaping. It
// blocks until the child has closed its stderr and ended.
RunResult Run(const fs::path& program, const std::vector<std::string>& arguments) {
    int pipeEnds[2];
    // Close-on-exec keeps the pipe's own descriptors out of the child; the copy that dup2 makes as
    // its stderr stays open.
    if (::pipe2(pipeEnds, O_CLOEXEC) != 0) {
        return {false, std::strerror(errno)};
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDERR_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    std::vector<char*> argv;
    std::string name = program.string();
    argv.push_back(name.data());
    // posix_spawn wants an array of non-const pointers ended by a null. `name` and `copies` own
    // the text, so neither may change or go away before the call.
    std::vector<std::string> copies = arguments;
    for (std::string& argument : copies) {
        argv.push_back(argument.data());
    }
    argv.push_back(nullptr);
    pid_t child = 0;
    const int spawned =
        ::posix_spawn(&child, name.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(pipeEnds[1]);
    std::string output;
    char buffer[1024];
    ssize_t got = 0;
    // The loop ends at 0, which read gives only when no write end is open; that is why the parent
    // closes its own copy first. Reading comes before waitpid, because a child blocked on a full
    // pipe would never end.
    while (spawned == 0 && (got = ::read(pipeEnds[0], buffer, sizeof buffer)) != 0) {
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got < 0) {
            break;
        }
        output.append(buffer, static_cast<std::size_t>(got));
    }
    ::close(pipeEnds[0]);
    if (spawned != 0) {
        // posix_spawn returns the error number itself, so errno is not used. No child exists in
        // this case and there is nothing to wait for.
        return {false, std::strerror(spawned)};
    }
    int status = 0;
    // Collects the child so that no zombie stays behind; a signal that interrupts the wait only
    // restarts it.
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    // Trailing newlines go first, or the last line would be found empty: "a\nb\n" gives "b".
    while (!output.empty() && output.back() == '\n') {
        output.pop_back();
    }
    const std::size_t lastLine = output.rfind('\n');
    std::string said = lastLine == std::string::npos ? output : output.substr(lastLine + 1);
    const bool ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    // The child's own words win; this text is made up only when a failed run printed nothing.
    if (!ok && said.empty()) {
        said = WIFEXITED(status)
                   ? fmt::format("the export program ended with status {}", WEXITSTATUS(status))
                   : fmt::format("the export program was stopped by signal {}",
                                 WIFSIGNALED(status) ? WTERMSIG(status) : 0);
    }
    return {ok, said};
}

// What the command said, as the app shows it: without the command's name, and without its
// hints at command-line options, which the app has no way to give.
std::string InAppReason(std::string said) {
    constexpr std::string_view kProgram = "tamboro ";
    constexpr std::string_view kForceHint = "; --force replaces it";
    // Only the first ": " ends the command's name, so later colons stay in the reason. `tamboro
    // export: "a.mid" already exists; --force replaces it` becomes `"a.mid" already exists`.
    if (const std::size_t colon = said.find(": ");
        said.starts_with(kProgram) && colon != std::string::npos) {
        said.erase(0, colon + 2);
    }
    if (said.ends_with(kForceHint)) {
        said.erase(said.size() - kForceHint.size());
    }
    return said;
}

// Written as ParsePickers reads it, with indexes from 0; ExportStem counts from 1.
std::string PickerText(const PickerSettings& pickers) {
    const auto quarters = pickers.QuarterArray();
    return fmt::format("{},{},{},{}", quarters[0], quarters[1], quarters[2], quarters[3]);
}

} // namespace

// Only names the folder; ExportBar creates it when it is first needed.
std::optional<fs::path> DefaultExportFolder() {
    const std::optional<fs::path> music = platform::UserFolderPath(platform::UserFolder::Music);
    if (!music) {
        return std::nullopt;
    }
    return *music / "Tamboro";
}

// Every byte outside A-Z, a-z, 0-9, "-" and "_" becomes "_", which also keeps "/" out of the file
// name. "Rock 1" with pickers 0,1,0,1 gives "Rock_1_1-2-1-2". Two SKUs can end up with the same
// stem; FreeStem then adds a number.
std::string ExportStem(const std::string& sku, const PickerSettings& pickers) {
    std::string safe;
    for (const char c : sku) {
        const bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
                           (c >= '0' && c <= '9') || c == '-' || c == '_';
        safe.push_back(plain ? c : '_');
    }
    if (safe.empty()) {
        safe = "bar";
    }
    const auto quarters = pickers.QuarterArray();
    return fmt::format("{}_{}-{}-{}-{}", safe, quarters[0] + 1, quarters[1] + 1, quarters[2] + 1,
                       quarters[3] + 1);
}

FolderBarExporter::FolderBarExporter(fs::path program, fs::path folder, const SharedOptions& shared)
    : program_(std::move(program)), folder_(std::move(folder)), shared_(shared) {}

// Shortens a path inside the home folder to "~". It compares text only and resolves no links. With
// "/home/player/" as home, "/home/player/Music" becomes "~/Music".
std::string FolderForReading(const fs::path& folder, const fs::path& home) {
    const std::string shown = folder.lexically_normal().string();
    std::string start = home.lexically_normal().string();
    while (start.size() > 1 && start.back() == '/') {
        start.pop_back();
    }
    // An empty, relative or root home shortens nothing.
    if (start.size() <= 1 || !home.is_absolute()) {
        return shown;
    }
    if (shown == start) {
        return "~";
    }
    // The added "/" keeps "/home/player2" from matching "/home/player".
    if (shown.starts_with(start + "/")) {
        return "~" + shown.substr(start.size());
    }
    return shown;
}

BarExporter::Said FolderBarExporter::ExportBar(const VariationData& variation,
                                               const PickerSettings& pickers, const Feel& feel) {
    std::error_code error;
    // An existing folder is no error.
    fs::create_directories(folder_, error);
    if (error) {
        return {fmt::format("Export failed: cannot create \"{}\": {}", folder_.string(),
                            error.message()),
                {}};
    }
    const std::optional<std::string> stem = FreeStem(folder_, ExportStem(variation.SKU, pickers));
    if (!stem) {
        return {fmt::format("Export failed: every name for this bar in \"{}\" is taken",
                            folder_.string()),
                {}};
    }
    // The child must read the same catalogue and sounds as the app; an empty path is left out so
    // that the command uses its default.
    std::vector<std::string> shared;
    if (!shared_.cataloguePath.empty()) {
        shared.insert(shared.end(), {"--catalogue", shared_.cataloguePath});
    }
    if (!shared_.soundfontPath.empty()) {
        shared.insert(shared.end(), {"--soundfont", shared_.soundfontPath});
    }
    for (const Format& format : kFormats) {
        std::vector<std::string> arguments = shared;
        // --force is not passed, so a file that took the name since FreeStem looked is refused,
        // not replaced.
        arguments.insert(arguments.end(),
                         {"export", "--variation", variation.SKU, "--pickers", PickerText(pickers),
                          "--bpm", std::to_string(feel.bpm), "--count-in",
                          std::to_string(feel.countIn), "--format", format.name, "--out",
                          (folder_ / (*stem + format.extension)).string()});
        // With 0 the option is left out, and the command then takes the variation's own swing.
        if (feel.swing != 0) {
            arguments.push_back("--swing=" + std::to_string(feel.swing));
        }
        const RunResult run = Run(program_, arguments);
        // The first failure ends the export; files already written by earlier runs stay in the
        // folder.
        if (!run.ok) {
            return {"Export failed: " + InAppReason(run.said), {}};
        }
    }
    // HOME may be unset, and a path cannot be built from null. An empty path makes
    // FolderForReading show the folder in full.
    const char* home = std::getenv("HOME");
    return {fmt::format("Saved {} files to ", std::size(kFormats)),
            FolderForReading(folder_, home != nullptr ? fs::path(home) : fs::path())};
}

} // namespace tamboro::desktop
