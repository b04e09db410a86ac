// The main of every test program: points the assets lookup at the source tree (unless the
// caller chose another folder), gives the program a home of its own, then runs the tests.
#include "tests/support/temporary_folder.h"

#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>

namespace {

// HOME and every XDG user folder inside one temporary folder, for the whole run: no test,
// and no program a test starts, can read or write the developer's settings, usage file,
// practice log or music folder.
void UseTemporaryHome(const std::filesystem::path& folder) {
    const std::filesystem::path home = folder / "home";
    const struct {
        const char* name;
        std::filesystem::path path;
    } folders[] = {
        {"HOME", home},
        {"XDG_CONFIG_HOME", home / ".config"},
        {"XDG_STATE_HOME", home / ".local" / "state"},
        {"XDG_DATA_HOME", home / ".local" / "share"},
        {"XDG_CACHE_HOME", home / ".cache"},
        {"XDG_MUSIC_DIR", home / "Music"},
        {"XDG_RUNTIME_DIR", folder / "runtime"},
    };
    for (const auto& [name, path] : folders) {
        ::setenv(name, path.c_str(), 1);
    }
    // The home and the runtime folder exist, as a session's do; the others appear when
    // something is saved there.
    std::filesystem::create_directory(home);
    std::filesystem::create_directory(folder / "runtime");
    std::filesystem::permissions(folder / "runtime", std::filesystem::perms::owner_all);
}

} // namespace

int main(int argc, char** argv) {
    ::setenv("TAMBORO_ASSETS", TAMBORO_SOURCE_DIR "/assets", 0);
    const tamboro::test_support::TemporaryFolder home;
    UseTemporaryHome(home.Path());
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
