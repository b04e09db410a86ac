// Headless commands never write the player's usage file.

#include "tests/support/temporary_folder.h"

#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <sys/wait.h>

namespace {

using tamboro::test_support::TemporaryFolder;

TEST(UsageEvents, HeadlessCommandsLeaveTheStateFolderAlone) {
    const TemporaryFolder folder;
    const std::string state = folder.Path().string();
    const std::string out = (folder.Path() / "out").string();
    for (const std::string& command :
         {"render --variation RFV01 --out " + out + ".wav",
          "render --mode groove --bars 1 --out " + out + ".wav",
          "snapshot face --variation RFV01 --list even --index 0 --out " + out + ".png"}) {
        SCOPED_TRACE(command);
        const std::string line = "XDG_STATE_HOME=" + state + " HOME=" + state + " " +
                                 TAMBORO_BINARY + " " + command + " >/dev/null 2>&1";
        const int status = std::system(line.c_str());
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 0);
        EXPECT_FALSE(std::filesystem::exists(folder.Path() / "tamboro"));
        EXPECT_FALSE(std::filesystem::exists(folder.Path() / ".local"));
    }
}

} // namespace
