// Where `tamboro script` writes: only into a folder of the user's own, never through a link,
// and one run at a time (a rerun that fails leaves the previous run as it was).

#include "tests/desktop/command_runner.h"
#include "tests/support/temporary_folder.h"

#include <algorithm>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace tamboro {
namespace {

namespace fs = std::filesystem;

using test_support::FolderNames;
using test_support::ReadFile;
using test_support::RunTamboro;
using test_support::TemporaryFolder;
using test_support::WriteFile;

constexpr uid_t kOtherUser = 65534; // nobody

const std::vector<std::string> kRunFiles = {"audio.wav", "events.txt", "flashes.txt", "judged.txt",
                                            "log.txt"};

class ScriptOutputsTest : public ::testing::Test {
protected:
    TemporaryFolder folder;

    fs::path Out() const { return folder.Path() / "out"; }
    test_support::CommandResult Run(const std::string& steps, const fs::path& out) {
        const fs::path script = folder.Path() / "steps.txt";
        WriteFile(script, steps);
        return RunTamboro("--no-usage-events script " + script.string() + " --out " + out.string() +
                          " --size 108x192");
    }
    // The run's files and its shots, sorted.
    static std::vector<std::string> RunFilesWith(std::vector<std::string> shots) {
        std::vector<std::string> names = kRunFiles;
        names.insert(names.end(), shots.begin(), shots.end());
        std::sort(names.begin(), names.end());
        return names;
    }
};

// Links another user planted under the names of the outputs, in a folder anyone may write:
// each output replaces its link, and no link's target is written.
TEST_F(ScriptOutputsTest, LinksInTheFolderAreReplacedNeverFollowed) {
    const fs::path targets = folder.Path() / "targets";
    fs::create_directories(targets);
    fs::create_directories(Out());
    fs::permissions(Out(), fs::perms::all);
    const std::vector<std::string> names = RunFilesWith({"main.png"});
    for (const std::string& name : names) {
        WriteFile(targets / name, "precious");
        fs::create_symlink(targets / name, Out() / name);
        if (::geteuid() == 0) {
            ASSERT_EQ(::lchown((Out() / name).c_str(), kOtherUser, kOtherUser), 0);
        }
    }
    const test_support::CommandResult run = Run("wait 0.2\nshot main\n", Out());
    ASSERT_EQ(run.status, 0) << run.Describe();
    for (const std::string& name : names) {
        EXPECT_EQ(ReadFile(targets / name), "precious") << name;
        EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(Out() / name))) << name;
    }
    EXPECT_EQ(FolderNames(Out()), names) << "no temporary file is left";
}

TEST_F(ScriptOutputsTest, AFolderOfAnotherUserIsRefusedAndNothingIsWritten) {
    fs::path theirs = "/";
    if (::geteuid() == 0) {
        theirs = folder.Path() / "theirs";
        fs::create_directories(theirs);
        fs::permissions(theirs, fs::perms::all);
        ASSERT_EQ(::chown(theirs.c_str(), kOtherUser, kOtherUser), 0);
    }
    struct stat info {};
    ASSERT_EQ(::stat(theirs.c_str(), &info), 0);
    ASSERT_NE(info.st_uid, ::geteuid());
    const std::vector<std::string> before = FolderNames(theirs);
    const test_support::CommandResult run = Run("wait 0.2\nshot main\n", theirs);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.errors, "tamboro script: writing into \"" + theirs.string() +
                              "\": the folder belongs to another user\n");
    EXPECT_EQ(FolderNames(theirs), before);
}

TEST_F(ScriptOutputsTest, ALinkOfAnotherUserToTheFolderIsRefused) {
    if (::geteuid() != 0) {
        GTEST_SKIP() << "only root can give a link to another user";
    }
    fs::create_directories(Out());
    const fs::path link = folder.Path() / "planted";
    fs::create_directory_symlink(Out(), link);
    ASSERT_EQ(::lchown(link.c_str(), kOtherUser, kOtherUser), 0);
    const test_support::CommandResult run = Run("wait 0.2\n", link);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.errors, "tamboro script: writing into \"" + link.string() +
                              "\": it is a link that belongs to another user\n");
    EXPECT_TRUE(FolderNames(Out()).empty());
}

// A rerun that cannot write one of its files (a folder stands under the name) fails and
// leaves the previous run whole: its log beside its own audio, nothing of the new run.
TEST_F(ScriptOutputsTest, AFailedRerunLeavesThePreviousRunAsItWas) {
    ASSERT_EQ(Run("wait 0.2\nshot first\n", Out()).status, 0);
    const std::string log = ReadFile(Out() / "log.txt");
    const std::string audio = ReadFile(Out() / "audio.wav");
    for (const char* blocked : {"second.png", "events.txt"}) {
        SCOPED_TRACE(blocked);
        const bool isShot = std::string(blocked) == "second.png";
        if (!isShot) {
            fs::remove(Out() / blocked);
        }
        fs::create_directory(Out() / blocked);
        const test_support::CommandResult rerun = Run("wait 0.5\nshot second\n", Out());
        EXPECT_EQ(rerun.status, 1);
        EXPECT_EQ(rerun.errors, "tamboro script: writing \"" + (Out() / blocked).string() +
                                    "\": it is a folder\n");
        EXPECT_EQ(ReadFile(Out() / "log.txt"), log);
        EXPECT_EQ(ReadFile(Out() / "audio.wav"), audio);
        std::vector<std::string> expected = RunFilesWith({"first.png", blocked});
        std::sort(expected.begin(), expected.end());
        expected.erase(std::unique(expected.begin(), expected.end()), expected.end());
        EXPECT_EQ(FolderNames(Out()), expected) << "no temporary file is left";
        fs::remove(Out() / blocked);
        if (!isShot) {
            WriteFile(Out() / blocked, "");
        }
    }
}

// A rerun with other shots takes the previous run's shots away; other pictures stay.
TEST_F(ScriptOutputsTest, ASuccessfulRerunReplacesTheWholePreviousRun) {
    ASSERT_EQ(Run("shot early\nwait 0.2\nshot late\n", Out()).status, 0);
    WriteFile(Out() / "mine.png", "a picture of the user's own");
    const test_support::CommandResult rerun = Run("wait 0.2\nshot other\n", Out());
    ASSERT_EQ(rerun.status, 0) << rerun.Describe();
    EXPECT_EQ(FolderNames(Out()), RunFilesWith({"mine.png", "other.png"}));
    EXPECT_EQ(ReadFile(Out() / "mine.png"), "a picture of the user's own");
}

// The temporary files of a killed run are removed by the next run into the folder, those
// of a run still going are not.
TEST_F(ScriptOutputsTest, TheNextRunRemovesTheTemporaryFilesOfAKilledOne) {
    const pid_t child = ::fork();
    if (child == 0) {
        ::_exit(0);
    }
    ASSERT_GT(child, 0);
    ::waitpid(child, nullptr, 0); // its id now names no process
    fs::create_directories(Out());
    const std::string killed = "audio.wav.tmp-" + std::to_string(child) + "-aB3dE9";
    const std::string running = "shot.png.tmp-" + std::to_string(::getppid()) + "-aB3dE9";
    WriteFile(Out() / killed, "half a render");
    WriteFile(Out() / running, "a shot being written");
    ASSERT_EQ(Run("wait 0.2\n", Out()).status, 0);
    EXPECT_FALSE(fs::exists(Out() / killed));
    EXPECT_TRUE(fs::exists(Out() / running));
}

} // namespace
} // namespace tamboro
