// A whole-app run (main screen, play-along, the export button, the usage file) writes only
// where the test runner's home and XDG folders point, and into its --out folder: traced
// with strace, every file it creates, opens for writing, renames or removes.
#include "app/scenes/play_along_layout.h"
#include "tests/desktop/command_runner.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace tamboro {
namespace {

namespace fs = std::filesystem;
using test_support::CommandResult;
using test_support::ReadFile;
using test_support::RunProgram;
using test_support::TemporaryFolder;
using test_support::WriteFile;

// Fractions of the 1080 × 1920 screen: dismiss the tour, spin, play along, play for 11 s,
// stop, export.
std::string Script() {
    using namespace layout;
    const std::string play =
        "tap 0.5 " + std::to_string(play::PLAY_ROW.Centre() / REFERENCE_HEIGHT);
    const std::string exportButton =
        "tap 0.5 " + std::to_string(play::EXPORT_ROW.Centre() / REFERENCE_HEIGHT);
    return "wait 1.5\ntap 0.2333 0.6177\ntap 0.5 0.75\nwait 1.5\ntap 0.2667 0.9375\nwait 0.5\n" +
           play + "\nwait 11\n" + play + "\nwait 0.2\n" + exportButton +
           "\nwait 0.5\nshot done\nkey back\n";
}

// The traced calls that change the file system, or open a file so that they could.
constexpr const char* kTracedCalls =
    "open,openat,creat,mkdir,mkdirat,rename,renameat,renameat2,unlink,unlinkat,rmdir,link,"
    "linkat,symlink,symlinkat,truncate,chmod,fchmodat,chown,lchown,fchownat,utimensat";

bool Writes(const std::string& line) {
    static const std::regex opening(R"(\bopen(at)?\()");
    if (!std::regex_search(line, opening)) {
        return true; // every other traced call changes something
    }
    return line.find("O_WRONLY") != std::string::npos || line.find("O_RDWR") != std::string::npos ||
           line.find("O_CREAT") != std::string::npos || line.find("O_TRUNC") != std::string::npos;
}

// The paths of one strace line (traced with -y, so a folder descriptor shows its path): a
// name given beside a descriptor is joined to the descriptor's folder.
std::vector<std::string> PathsOf(const std::string& line) {
    static const std::regex quoted(R"re((?:\d+<([^>]*)>, )?"((?:[^"\\]|\\.)*)")re");
    std::vector<std::string> paths;
    for (auto it = std::sregex_iterator(line.begin(), line.end(), quoted);
         it != std::sregex_iterator(); ++it) {
        const std::string folder = (*it)[1].str();
        const std::string name = (*it)[2].str();
        paths.push_back(folder.empty() || name.starts_with('/') ? name : folder + "/" + name);
    }
    return paths;
}

bool IsUnder(const std::string& path, const fs::path& folder) {
    const std::string prefix = folder.string() + "/";
    return path == folder.string() || path.rfind(prefix, 0) == 0;
}

TEST(HomeIsolation, AWholeAppRunWritesOnlyIntoItsHomeAndOutputFolders) {
    if (RunProgram("/bin/sh", "-c 'command -v strace' >/dev/null").status != 0) {
        GTEST_SKIP() << "strace is not installed (scripts/install-deps.sh installs it)";
    }
    const TemporaryFolder folder;
    const fs::path script = folder.Path() / "run.script";
    const fs::path out = folder.Path() / "out";
    const fs::path trace = folder.Path() / "trace.txt";
    WriteFile(script, Script());

    // LeakSanitizer cannot run under a tracer; the sanitizer builds check leaks elsewhere.
    const CommandResult result = RunProgram(
        "strace",
        "-f -y -qq -o '" + trace.string() + "' -e trace=" + kTracedCalls + " '" + TAMBORO_BINARY +
            "' script '" + script.string() + "' --out '" + out.string() + "'",
        R"(export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0")");
    ASSERT_EQ(result.status, 0) << result.Describe();

    std::vector<fs::path> allowed = {out, "/dev/null"};
    for (const char* name : {"HOME", "XDG_CONFIG_HOME", "XDG_STATE_HOME", "XDG_DATA_HOME",
                             "XDG_CACHE_HOME", "XDG_MUSIC_DIR", "XDG_RUNTIME_DIR"}) {
        const char* value = std::getenv(name);
        ASSERT_NE(value, nullptr) << name << " is set by the test runner";
        allowed.emplace_back(value);
    }
    std::vector<std::string> outside;
    std::istringstream lines(ReadFile(trace));
    std::string line;
    while (std::getline(lines, line)) {
        if (!Writes(line)) {
            continue;
        }
        for (const std::string& path : PathsOf(line)) {
            const bool inside = std::any_of(allowed.begin(), allowed.end(),
                                            [&](const fs::path& f) { return IsUnder(path, f); });
            if (!inside) {
                outside.push_back(line);
            }
        }
    }
    EXPECT_TRUE(outside.empty()) << ::testing::PrintToString(outside);

    // The run did write where it should: the usage file and the exported bar.
    EXPECT_TRUE(fs::exists(fs::path(std::getenv("XDG_STATE_HOME")) / "tamboro" / "usage.jsonl"));
    const fs::path exported = fs::path(std::getenv("XDG_MUSIC_DIR")) / "Tamboro";
    EXPECT_EQ(fs::exists(exported) ? test_support::FolderNames(exported).size() : 0U, 5U)
        << "the five exported files";
}

} // namespace
} // namespace tamboro
