#include "desktop/folder_bar_exporter.h"
#include "tests/support/temporary_folder.h"

#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <pwd.h>
#include <string>
#include <unistd.h>

namespace tamboro::desktop {
namespace {

// File names built from a SKU keep only letters, digits, '-' and '_', so no SKU can reach
// outside the export folder or hide a file.
TEST(ExportStem, IsTheSafeSkuAndTheFaceNumbers) {
    struct Case {
        std::string sku;
        std::string stem;
    };
    // The pickers 2, 0, 7, 1 count from 0 and appear in the name counted from 1: 3-1-8-2. Each
    // refused character becomes one underscore, so "../../" gives six. An empty SKU is replaced by
    // "bar".
    for (const Case& c :
         {Case{"RFV01", "RFV01_3-1-8-2"}, Case{"../../etc/x", "______etc_x_3-1-8-2"},
          Case{".hidden", "_hidden_3-1-8-2"}, Case{"a b/c", "a_b_c_3-1-8-2"},
          Case{"", "bar_3-1-8-2"}}) {
        EXPECT_EQ(ExportStem(c.sku, PickerSettings(2, 0, 7, 1)), c.stem) << c.sku;
    }
}

// Restores an environment variable when the test ends.
class EnvironmentValue {
public:
    explicit EnvironmentValue(const char* name) : name_(name) {
        if (const char* value = std::getenv(name)) {
            // Copied into a string because the pointer from getenv may stop being valid once the
            // variable is changed.
            saved_ = value;
        }
    }
    ~EnvironmentValue() {
        // A variable that was unset is removed again, not set to empty, since programs can tell
        // the two apart.
        if (saved_) {
            ::setenv(name_, saved_->c_str(), 1);
        } else {
            ::unsetenv(name_);
        }
    }
    // A copy would restore the variable a second time, possibly too early.
    EnvironmentValue(const EnvironmentValue&) = delete;
    EnvironmentValue& operator=(const EnvironmentValue&) = delete;

private:
    const char* name_;
    std::optional<std::string> saved_;
};

TEST(DefaultExportFolder, IsTheMusicFolderElseHomeMusic) {
    const EnvironmentValue music("XDG_MUSIC_DIR");
    const EnvironmentValue home("HOME");
    ::setenv("HOME", "/home/player", 1);
    ::setenv("XDG_MUSIC_DIR", "/data/songs", 1);
    EXPECT_EQ(DefaultExportFolder(), std::filesystem::path("/data/songs/Tamboro"));
    ::setenv("XDG_MUSIC_DIR", "", 1);
    EXPECT_EQ(DefaultExportFolder(), std::filesystem::path("/home/player/Music/Tamboro"));
    ::setenv("XDG_MUSIC_DIR", "songs", 1);
    EXPECT_EQ(DefaultExportFolder(), std::filesystem::path("/home/player/Music/Tamboro"))
        << "a relative music folder is ignored, as the base-directory rules say";
    ::unsetenv("XDG_MUSIC_DIR");
    EXPECT_EQ(DefaultExportFolder(), std::filesystem::path("/home/player/Music/Tamboro"));
    ::unsetenv("HOME");
    const passwd* user = ::getpwuid(::getuid());
    ASSERT_NE(user, nullptr);
    EXPECT_EQ(DefaultExportFolder(), std::filesystem::path(user->pw_dir) / "Music" / "Tamboro")
        << "without HOME, the home of the user database";
}

// The button's message is for someone in the app: a failure shows the command's reason
// without its name and without a hint at an option of the command line.
TEST(FolderBarExporter, AFailureSaysWhyWithoutCommandLineHints) {
    const test_support::TemporaryFolder folder;
    const std::filesystem::path program = folder.Path() / "tamboro";
    const std::filesystem::path taken = folder.Path() / "Tamboro" / "RFV01_1-1-1-1.mid";
    test_support::WriteFile(program, "#!/bin/sh\necho 'tamboro export: \"" + taken.string() +
                                         "\" already exists; --force replaces it' >&2\nexit 1\n");
    std::filesystem::permissions(program, std::filesystem::perms::owner_all);
    FolderBarExporter exporter(program, folder.Path() / "Tamboro", SharedOptions{});
    VariationData variation;
    variation.SKU = "RFV01";
    EXPECT_EQ(exporter.ExportBar(variation, PickerSettings(0, 0, 0, 0), BarExporter::Feel{}).Text(),
              "Export failed: \"" + taken.string() + "\" already exists");
}

// An export program that fails is reported as a failure with its last line, never as
// "Saved": here a program that says why on stderr and exits 1, and one that says nothing.
TEST(FolderBarExporter, AFailingExportIsReportedAsFailed) {
    const test_support::TemporaryFolder folder;
    struct Case {
        const char* name;
        const char* script;
        std::string note;
    };
    const Case cases[] = {
        {"says why",
         "#!/bin/sh\necho 'first line' >&2\necho 'tamboro export: disk full' >&2\nexit 1\n",
         "Export failed: disk full"},
        {"says nothing", "#!/bin/sh\nexit 1\n",
         "Export failed: the export program ended with status 1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::filesystem::path program = folder.Path() / "failing-export";
        test_support::WriteFile(program, c.script);
        std::filesystem::permissions(program, std::filesystem::perms::owner_all);
        FolderBarExporter exporter(program, folder.Path() / "Music", SharedOptions{});
        VariationData variation;
        variation.SKU = "RFV01";
        const std::string note =
            exporter.ExportBar(variation, PickerSettings(0, 0, 0, 0), {}).Text();
        EXPECT_EQ(note, c.note);
    }
}

// The folder as the toast says it: the home at its start as "~", anything else whole.
TEST(FolderBarExporter, FolderForReadingWritesTheHomeAsTilde) {
    struct Case {
        const char* name;
        const char* folder;
        const char* home;
        const char* shown;
    };
    const Case cases[] = {
        {"under the home", "/home/ann/Music/Tamboro", "/home/ann", "~/Music/Tamboro"},
        {"home with a slash", "/home/ann/Music/Tamboro", "/home/ann/", "~/Music/Tamboro"},
        {"the home itself", "/home/ann", "/home/ann", "~"},
        {"a neighbour's", "/home/anna/Music", "/home/ann", "/home/anna/Music"},
        {"elsewhere", "/media/disk/Tamboro", "/home/ann", "/media/disk/Tamboro"},
        {"no home", "/home/ann/Music", "", "/home/ann/Music"},
        {"root as home", "/Music/Tamboro", "/", "/Music/Tamboro"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(FolderForReading(c.folder, c.home), c.shown);
    }
}

} // namespace
} // namespace tamboro::desktop
