// `tamboro script` and the window, through the built program.

#include "app/profile/server_controller.h"
#include "platform/files.h"
#include "platform/prefs.h"
#include "platform/render/image.h"
#include "tests/desktop/command_runner.h"
#include "tests/support/temporary_folder.h"

#include <algorithm>
#include <filesystem>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <optional>
#include <ostream>
#include <regex>
#include <sstream>
#include <string>

namespace tamboro {
namespace {

using test_support::ReadFile;
using test_support::RunTamboro;
using test_support::TemporaryFolder;
using test_support::WriteFile;

// Tests write a short list of steps, run the built program on it without a window, and then judge
// the run by its exit status, its error text and the files it leaves in the output folder. The
// fixture keeps the whole result of the latest run, so a test has to start a run before it reads
// the status, and a second run replaces both that result and the log on disk. Log lines carry
// frame numbers, which lets the tests check when something happened by exact count. The window
// itself is tested only for how it refuses to start without a display.
class ScriptCommandTest : public ::testing::Test {
protected:
    TemporaryFolder folder;

    // Every call writes the same file, so a later script replaces an earlier one within a test.
    std::filesystem::path Script(const std::string& text) {
        const std::filesystem::path path = folder.Path() / "steps.txt";
        WriteFile(path, text);
        return path;
    }
    // The folder is only named here, not created, which lets a test check that a refused run never
    // made it.
    std::filesystem::path Out() const { return folder.Path() / "out"; }
    // Returns the error text alone; the status stays in `last`. The paths are joined without
    // quotes, so they must not contain spaces.
    std::string Run(const std::filesystem::path& script, const std::string& more = "") {
        // No usage events: the run must not write outside the test's folder.
        last = RunTamboro("--no-usage-events script " + script.string() + " --out " +
                          Out().string() + " " + more);
        return last.errors;
    }
    test_support::CommandResult last;
};

// `error` may contain the word PATH, which the test replaces with the script's real path, unknown
// until the temporary folder exists.
struct BadRun {
    const char* name;
    const char* script; // nullptr: no script file at all
    const char* extra;  // more arguments
    const char* error;  // the line after "tamboro script: <script path>"
};

// Test names show the case's name, not its bytes.
void PrintTo(const BadRun& tested, std::ostream* out) {
    *out << tested.name;
}

// Joins the fixture's folder and Run() with a parameter, which TestWithParam could not do since it
// brings its own Test base.
class ScriptCommandErrorTest : public ScriptCommandTest,
                               public ::testing::WithParamInterface<BadRun> {};

TEST_P(ScriptCommandErrorTest, ABadScriptIsOneLineWithItsLineNumberAndStatusTwo) {
    const BadRun bad = GetParam();
    // missing.txt is never written, so this path leads to the case of an unreadable script.
    const std::filesystem::path script =
        bad.script != nullptr ? Script(bad.script) : folder.Path() / "missing.txt";
    const std::string output = Run(script, bad.extra);
    EXPECT_EQ(last.status, 2);
    std::string expected = std::string("tamboro script: ") + bad.error + "\n";
    // Only the first PATH is replaced. The bad size case has none, because its fault lies in an
    // argument and not in the script.
    if (expected.find("PATH") != std::string::npos) {
        expected.replace(expected.find("PATH"), 4, script.string());
    }
    EXPECT_EQ(output, expected);
    EXPECT_FALSE(std::filesystem::exists(Out())) << "nothing runs, nothing is written";
}

INSTANTIATE_TEST_SUITE_P(
    Faults, ScriptCommandErrorTest,
    ::testing::Values(
        BadRun{"BadStep", "wait 1\n# a comment\njump 0.5 0.5\n", "",
               "PATH:3: expected a step (wait, tap, press, move, release, drag, key, shot, hit, "
               "midi), got "
               "'jump'"},
        BadRun{"BadNumber", "wait 1\ntap half 0.5\n", "",
               "PATH:2: expected a number for X, got 'half'"},
        BadRun{"FractionOutOfRange", "drag 0.5 0.5 0.5 1.2 0.3\n", "",
               "PATH:1: expected Y2 between 0 and 1 (a fraction of the screen height), got 1.2"},
        BadRun{"MissingFile", nullptr, "", "PATH: cannot be read as a script file"},
        BadRun{"BadSize", "wait 1\n", "--size 1080by1920",
               "expected --size WxH in pixels (each 1 to 16384), got \"1080by1920\""}),
    [](const ::testing::TestParamInfo<BadRun>& param) { return std::string(param.param.name); });

// The frame number of the first log line that contains `text`; -1 when none does.
long FrameOf(const std::string& log, const std::string& text) {
    std::istringstream lines(log);
    std::string line;
    // Static, so the pattern is compiled once. Group 1 is the frame number and group 3 the
    // message, and only the message is searched for the text.
    static const std::regex framed(R"(^frame (\d+) \[(info|warning|error)\] (.*)$)");
    while (std::getline(lines, line)) {
        std::smatch match;
        if (std::regex_match(line, match, framed) &&
            match[3].str().find(text) != std::string::npos) {
            return std::stol(match[1].str());
        }
    }
    return -1;
}

TEST_F(ScriptCommandTest, RunsTheAppFromStartUpToTheMainScreenAndWritesEveryOutput) {
    // The first shot comes before any wait, so it has to show frame 0, and the second follows two
    // seconds of frames.
    const std::string output =
        Run(Script("shot loading\nwait 2\nshot main\ntap 0.5 0.5\n"), "--size 108x192");
    ASSERT_EQ(last.status, 0) << output;

    for (const char* shot : {"loading.png", "main.png"}) {
        const platform::Result<platform::Image> image =
            platform::Image::ReadPng((Out() / shot).string());
        ASSERT_TRUE(image.HasValue()) << shot << ": " << image.Error();
        EXPECT_EQ(image->Width(), 108);
        EXPECT_EQ(image->Height(), 192);
    }
    const std::string log = ReadFile(Out() / "log.txt");
    std::istringstream lines(log);
    std::string line;
    while (std::getline(lines, line)) {
        EXPECT_TRUE(std::regex_match(line, std::regex(R"(^frame \d+ \[(info|warning|error)\] .*)")))
            << line;
    }
    EXPECT_EQ(FrameOf(log, "Shot \"loading\""), 0);
    const long shown = FrameOf(log, "[LOAD] Show call to GlobalLogic");
    EXPECT_GT(shown, FrameOf(log, "[LOAD] Initialize: GlobalLogic"));
    // 150 frames at 60 frames per second are 2.5 s.
    EXPECT_LE(shown, 150) << "the main screen is up within 2.5 s";
    EXPECT_EQ(FrameOf(log, "Shot \"main\""), 120) << "2 s of frames at 60 fps";
    EXPECT_TRUE(std::filesystem::exists(Out() / "events.txt"));
    // A plain WAV header takes 44 bytes, so a larger file holds samples as well.
    EXPECT_GT(std::filesystem::file_size(Out() / "audio.wav"), 44u);
    // The wait accounts for 120 frames and the shots for none, which leaves two frames after the
    // second shot.
    EXPECT_NE(output.find("122 frames"), std::string::npos) << output;
}

TEST_F(ScriptCommandTest, TheBackKeyQuitsTheAppAndEndsTheRunWithItsOutputs) {
    const std::string output =
        Run(Script("wait 1\nkey back\nwait 5\nshot never\n"), "--size 108x192");
    ASSERT_EQ(last.status, 0) << output;
    EXPECT_FALSE(std::filesystem::exists(Out() / "never.png"));
    EXPECT_EQ(FrameOf(ReadFile(Out() / "log.txt"), "The app quit; the script stops before line 3"),
              61);
    EXPECT_TRUE(std::filesystem::exists(Out() / "audio.wav"));
}

TEST_F(ScriptCommandTest, UsesThePreferenceFileItIsGiven) {
    Player player = ServerController::CreateDefaultPlayer();
    player.isFtueComplete = true;
    const std::filesystem::path prefs = folder.Path() / "prefs.json";
    WriteFile(prefs, nlohmann::json{{std::string(ServerController::PlayerDataPrefsName),
                                     ServerController::PlayerToJson(player)}}
                         .dump());
    const std::filesystem::path script = Script("wait 2\n");

    // The comma operator finishes the run before `last.status` is read, and the extra parentheses
    // keep the macro from taking the comma as an argument separator.
    ASSERT_EQ((Run(script, "--size 108x192"), last.status), 0);
    EXPECT_NE(ReadFile(Out() / "log.txt").find("tutorial_begin"), std::string::npos)
        << "a private store: a new player";
    // The same script writes into the same folder, so the log read below belongs to this second
    // run and the stored record is the only difference.
    ASSERT_EQ((Run(script, "--size 108x192 --prefs " + prefs.string()), last.status), 0);
    EXPECT_EQ(ReadFile(Out() / "log.txt").find("tutorial_begin"), std::string::npos)
        << "the stored player has finished the tutorial";
}

// One app at a time on a player record: while another holds the record's lock, a run on it
// says so in one line and exits 1; a run with its settings in memory is not held up.
TEST_F(ScriptCommandTest, APlayerRecordOpenElsewhereIsRefusedInOneLine) {
    const std::filesystem::path prefs = folder.Path() / "prefs.json";
    const std::filesystem::path script = Script("wait 0.5\n");
    // The lock is taken before any record exists at that path, and the test process holds it while
    // the program runs as another process.
    std::optional<platform::FileLock> held = platform::FileLock::Acquire(prefs).lock;
    ASSERT_TRUE(held.has_value());

    const std::string refused = Run(script, "--size 108x192 --prefs " + prefs.string());
    EXPECT_EQ(last.status, 1);
    EXPECT_EQ(refused, "tamboro script: the player record \"" + prefs.string() +
                           "\" is already open in another Tamboro; close that one first, or "
                           "name another record with --prefs FILE\n");
    EXPECT_FALSE(std::filesystem::exists(prefs)) << "nothing was saved over it";

    // Holding the default record's lock as well shows that a run without `--prefs` does not wait
    // for that record either.
    const std::optional<platform::FileLock> defaultRecord =
        platform::FileLock::Acquire(platform::DefaultPreferencePath()).lock;
    ASSERT_TRUE(defaultRecord.has_value());
    EXPECT_EQ((Run(script, "--size 108x192"), last.status), 0) << last.Describe();

    // Releasing the lock and repeating the refused command shows that the lock alone was the
    // reason for the refusal.
    held.reset();
    EXPECT_EQ((Run(script, "--size 108x192 --prefs " + prefs.string()), last.status), 0)
        << last.Describe();
}

// A catalogue fault exits with 1, while a fault in the script or its arguments exits with 2. The
// text is searched for, not compared whole, so other lines may stand around it.
TEST_F(ScriptCommandTest, RefusesAFaultyCatalogue) {
    const std::filesystem::path catalogue = folder.Path() / "catalogue.json";
    WriteFile(catalogue, "{\"packs\": []}");
    const std::string output =
        Run(Script("wait 1\n"), "--size 108x192 --catalogue " + catalogue.string());
    EXPECT_EQ(last.status, 1);
    EXPECT_NE(output.find("tamboro script: the catalogue has faults; not starting"),
              std::string::npos)
        << output;
}

// The second argument clears the variables through which a display or video driver could be found,
// so the result is the same on a desktop as on a machine without a screen.
TEST(AppWindowTest, WithoutADisplayItSaysSoInOneLineNamingTheHeadlessRunner) {
    const test_support::CommandResult result =
        RunTamboro("--no-usage-events", "unset DISPLAY WAYLAND_DISPLAY SDL_VIDEODRIVER");
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.errors, "tamboro: no display to open the window on; to run the app without a "
                             "display use 'tamboro script FILE --out DIR'\n");
}

} // namespace
} // namespace tamboro
