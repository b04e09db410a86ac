// Where the commands send usage events: the app as the player runs it (`script` here)
// writes the usage file under the state folder; the headless renderers never do.

#include "tests/support/temporary_folder.h"

#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <sys/wait.h>

namespace {

using tamboro::test_support::ReadFile;
using tamboro::test_support::TemporaryFolder;
using tamboro::test_support::WriteFile;

// Runs tamboro with `arguments`, its state and home folders in `folder`; the exit status.
int RunIn(const TemporaryFolder& folder, const std::string& arguments) {
    const std::string state = folder.Path().string();
    // Assignments in front of the program name hold for this one command only, so the test's own
    // environment stays as it was. HOME is moved as well, so a file placed by either variable
    // lands in the temporary folder.
    const std::string line = "XDG_STATE_HOME=" + state + " HOME=" + state + " " + TAMBORO_BINARY +
                             " " + arguments + " >/dev/null 2>&1";
    const int status = std::system(line.c_str());
    // std::system gives a wait status rather than an exit code. A run ended by a signal has no
    // exit code and becomes -1, which cannot pass for the 0 the tests expect.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(UsageEvents, TheScriptedAppWritesJsonLinesToTheStateFolderUnlessTurnedOff) {
    const TemporaryFolder folder;
    const auto script = folder.Path() / "wait.txt";
    WriteFile(script, "wait 1\n");
    const std::string prefs = " --prefs " + (folder.Path() / "prefs.json").string();
    const auto usage = folder.Path() / "tamboro" / "usage.jsonl";

    // The run with events turned off has to come first: the second run creates the tamboro folder,
    // and the check for its absence would then fail.
    ASSERT_EQ(RunIn(folder, prefs + " --no-usage-events script " + script.string() + " --out " +
                                (folder.Path() / "off").string()),
              0);
    EXPECT_FALSE(std::filesystem::exists(folder.Path() / "tamboro"));

    ASSERT_EQ(RunIn(folder, prefs + " script " + script.string() + " --out " +
                                (folder.Path() / "on").string()),
              0);
    // Just the first line is parsed, so the app may add further events during the scripted second
    // without upsetting the test.
    std::istringstream lines(ReadFile(usage));
    std::string first;
    ASSERT_TRUE(std::getline(lines, first));
    const nlohmann::json event = nlohmann::json::parse(first);
    EXPECT_EQ(event.at("name"), "login") << "the settings hub's, once the services started";
    EXPECT_TRUE(event.at("parameters").empty());
    EXPECT_TRUE(event.at("time").is_string());
}

TEST(UsageEvents, HeadlessCommandsLeaveTheStateFolderAlone) {
    const TemporaryFolder folder;
    const std::string out = (folder.Path() / "out").string();
    for (const std::string& command :
         {"render --variation RFV01 --out " + out + ".wav",
          "render --mode groove --bars 1 --out " + out + ".wav",
          "snapshot face --variation RFV01 --list even --index 0 --out " + out + ".png"}) {
        SCOPED_TRACE(command);
        EXPECT_EQ(RunIn(folder, command), 0);
        // Both possible places are checked: tamboro is where XDG_STATE_HOME leads, and .local is
        // where a path built from HOME would begin.
        EXPECT_FALSE(std::filesystem::exists(folder.Path() / "tamboro"));
        EXPECT_FALSE(std::filesystem::exists(folder.Path() / ".local"));
    }
}

} // namespace
