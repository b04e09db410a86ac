/*
 * Checks how an exported bar gets its file name and its default folder. Names are compared as
 * plain strings without touching the disk. The folder test changes the process's environment, so
 * guard objects save the variables first and put them back when the test ends.
 */
#include "desktop/folder_bar_exporter.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <string>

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
    // The guards must stand before the first setenv, or they would save the test's values.
    const EnvironmentValue music("XDG_MUSIC_DIR");
    const EnvironmentValue home("HOME");
    ::setenv("HOME", "/home/player", 1);
    ::setenv("XDG_MUSIC_DIR", "/data/songs", 1);
    EXPECT_EQ(DefaultExportFolder(), std::filesystem::path("/data/songs/Tamboro"));
    ::setenv("XDG_MUSIC_DIR", "", 1);
    EXPECT_EQ(DefaultExportFolder(), std::filesystem::path("/home/player/Music/Tamboro"));
    ::unsetenv("XDG_MUSIC_DIR");
    EXPECT_EQ(DefaultExportFolder(), std::filesystem::path("/home/player/Music/Tamboro"));
    ::unsetenv("HOME");
    EXPECT_EQ(DefaultExportFolder(), std::nullopt);
}

} // namespace
} // namespace tamboro::desktop
