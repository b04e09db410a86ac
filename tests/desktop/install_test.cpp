// `cmake --install` gives a tree that runs wherever it is put, and a program without its
// assets says where it looked.
#include "tests/desktop/command_runner.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <string>

namespace {

namespace fs = std::filesystem;
using tamboro::test_support::CommandResult;
using tamboro::test_support::RunProgram;
using tamboro::test_support::TemporaryFolder;

// The installed program must find its assets beside itself, not through the tests' setting.
constexpr const char* kOwnLookup = "unset TAMBORO_ASSETS";

// Goes through install, move, run, then loss of the assets, each step relying on the one before
// it. Once the tree has moved, a path fixed at installation would lead nowhere, so the render can
// succeed only if the program looks relative to itself.
TEST(Install, TheInstalledTreeRunsWhereverItIsMoved) {
    const TemporaryFolder folder;
    const fs::path prefix = folder.Path() / "prefix";
    const CommandResult installed =
        RunProgram(CMAKE_COMMAND, "--install '" CMAKE_BINARY_DIR "' --prefix '" + prefix.string() +
                                      "' >/dev/null");
    ASSERT_EQ(installed.status, 0) << installed.Describe();
    EXPECT_TRUE(fs::is_regular_file(prefix / "share" / "tamboro" / "assets" / "catalogue.json"));
    EXPECT_TRUE(fs::is_regular_file(prefix / "share" / "tamboro" / "assets" / "kit_map.json"));
    for (const char* file :
         {"applications/example.tamboro.Tamboro.desktop",
          "icons/hicolor/scalable/apps/example.tamboro.Tamboro.svg",
          "metainfo/example.tamboro.Tamboro.metainfo.xml", "man/man1/tamboro.1.gz",
          "doc/tamboro/copyright", "doc/tamboro/changelog.gz"}) {
        EXPECT_TRUE(fs::is_regular_file(prefix / "share" / file)) << file;
    }

    const fs::path moved = folder.Path() / "moved";
    // Both names lie in the same temporary folder, since a rename cannot cross file systems.
    fs::rename(prefix, moved);
    const fs::path program = moved / "bin" / "tamboro";
    // The setup unsets the variable in the shell that starts the program, so the test process
    // keeps its own setting.
    const CommandResult rendered = RunProgram(
        program.string(),
        "render --variation RFV01 --out '" + (folder.Path() / "a.wav").string() + "'", kOwnLookup);
    EXPECT_EQ(rendered.status, 0) << rendered.Describe();

    // Only the data goes; the program that has just worked stays, so the failure below is due to
    // the assets alone.
    fs::remove_all(moved / "share");
    const CommandResult lost = RunProgram(program.string(),
                                          "snapshot face --variation RFV01 --out '" +
                                              (folder.Path() / "a.png").string() + "'",
                                          kOwnLookup);
    EXPECT_EQ(lost.status, 1);
    // The message lists the places in the order they are tried: beside the program, then the
    // configured install prefix. The test therefore needs a machine with no assets installed under
    // that prefix.
    EXPECT_EQ(lost.errors, "tamboro: no assets folder; looked in \"" +
                               (moved / "share" / "tamboro" / "assets").string() + "\", \"" +
                               CMAKE_INSTALL_PREFIX "/share/tamboro/assets\"\n");
    EXPECT_FALSE(fs::exists(folder.Path() / "a.png"));
}

} // namespace
