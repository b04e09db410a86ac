/*
 * Checks the script parser and the touch feeder that stands between a pressed pointer and the
 * engine. ParseScript turns a text into steps or into a single error line, so the parser tests
 * compare either the fields of each step or the whole error string, which starts with the script's
 * name and, where a line is to blame, its number. The feeder tests work frame by frame: touches
 * are fed in, one engine frame is run, and the phases the engine then reports are compared. The
 * order of feeding and ticking matters, because a queued touch becomes visible only in the
 * following frame.
 */
#include "desktop/script.h"
#include "desktop/touch_feeder.h"
#include "platform/engine.h"

#include <gtest/gtest.h>
#include <ostream>
#include <string>
#include <vector>

namespace tamboro::desktop {
namespace {

using Kind = ScriptStep::Kind;

TEST(ScriptParseTest, ReadsEveryStepWithItsLineAndSkipsCommentsAndBlankLines) {
    const platform::Result<std::vector<ScriptStep>> result =
        ParseScript("# start-up\n"
                    "wait 2.5\n"
                    "\n"
                    "  tap 0.5 0.25   # the middle, a quarter down\n"
                    "press 0 1\r\n"
                    "move 1 0\n"
                    "release\n"
                    "drag 0.1 0.2 0.3 0.4 0.5\n"
                    "key back\n"
                    "shot main-screen_1.2",
                    "s.txt");
    ASSERT_TRUE(result.HasValue()) << result.Error();
    ASSERT_EQ(result.Value().size(), 8u);
    const std::vector<ScriptStep>& s = result.Value();
    EXPECT_EQ(s[0].kind, Kind::Wait);
    EXPECT_EQ(s[0].line, 2);
    EXPECT_DOUBLE_EQ(s[0].seconds, 2.5);
    EXPECT_EQ(s[1].kind, Kind::Tap);
    EXPECT_EQ(s[1].line, 4);
    EXPECT_EQ(s[1].from, glm::vec2(0.5f, 0.25f));
    EXPECT_EQ(s[2].kind, Kind::Press);
    // This line ends in "\r\n": the carriage return must not become part of the last value, or
    // "1\r" would fail as a number.
    EXPECT_EQ(s[2].from, glm::vec2(0.0f, 1.0f));
    EXPECT_EQ(s[3].kind, Kind::Move);
    EXPECT_EQ(s[4].kind, Kind::Release);
    EXPECT_EQ(s[5].kind, Kind::Drag);
    EXPECT_EQ(s[5].from, glm::vec2(0.1f, 0.2f));
    EXPECT_EQ(s[5].to, glm::vec2(0.3f, 0.4f));
    EXPECT_DOUBLE_EQ(s[5].seconds, 0.5);
    EXPECT_EQ(s[6].kind, Kind::Key);
    EXPECT_EQ(s[6].name, "back");
    EXPECT_EQ(s[7].kind, Kind::Shot);
    EXPECT_EQ(s[7].name, "main-screen_1.2");
    // The last line has no newline after it and must still give a step.
    EXPECT_EQ(s[7].line, 10);
}

// One faulty script and the exact error it must give.
struct BadScript {
    // Becomes the end of the test's name, so it must be unique among the cases and hold letters
    // and digits only.
    const char* name;
    const char* text;
    // The complete line, script name and line number included: a reworded parser message has to be
    // changed here too.
    const char* error;
};

// Test names show the case's name, not its bytes.
void PrintTo(const BadScript& tested, std::ostream* out) {
    *out << tested.name;
}

class ScriptParseErrorTest : public ::testing::TestWithParam<BadScript> {};

// The scripts are passed as text under the name "s.txt", so no file is needed and each expected
// line starts with that name.
TEST_P(ScriptParseErrorTest, GivesOneLineWithTheLineNumber) {
    const platform::Result<std::vector<ScriptStep>> result = ParseScript(GetParam().text, "s.txt");
    ASSERT_FALSE(result.HasValue());
    EXPECT_EQ(result.Error(), GetParam().error);
}

INSTANTIATE_TEST_SUITE_P(
    Faults, ScriptParseErrorTest,
    ::testing::Values(
        BadScript{"UnknownStep", "wait 1\nclick 0.5 0.5",
                  "s.txt:2: expected a step (wait, tap, press, move, release, drag, key, "
                  "shot, hit, midi), got 'click'"},
        BadScript{"TooFewValues", "tap 0.5",
                  "s.txt:1: expected 'tap X Y' (2 values after 'tap'), got 1"},
        BadScript{"ValueAfterRelease", "press 0 0\nrelease now",
                  "s.txt:2: expected 'release' (0 values after 'release'), got 1"},
        BadScript{"NotANumber", "wait soon", "s.txt:1: expected a number for SECONDS, got 'soon'"},
        BadScript{"NumberWithJunk", "tap 0.5x 0.5", "s.txt:1: expected a number for X, got '0.5x'"},
        BadScript{"NotFinite", "wait inf", "s.txt:1: expected a number for SECONDS, got 'inf'"},
        BadScript{"NegativeWait", "wait -1",
                  "s.txt:1: expected SECONDS at least 0 and at most 3600, got -1"},
        BadScript{"EmptyDrag", "drag 0 0 1 1 0",
                  "s.txt:1: expected SECONDS above 0 and at most 3600, got 0"},
        BadScript{"XOffScreen", "\n\ntap 1.5 0.5",
                  "s.txt:3: expected X between 0 and 1 (a fraction of the screen width), got 1.5"},
        BadScript{"YOffScreen", "press 0.5 -0.1",
                  "s.txt:1: expected Y between 0 and 1 (a fraction of the screen height), got "
                  "-0.1"},
        BadScript{"DragEndOffScreen", "drag 0 0 0.5 2 1",
                  "s.txt:1: expected Y2 between 0 and 1 (a fraction of the screen height), got 2"},
        BadScript{"UnknownKey", "key home",
                  "s.txt:1: expected a key name (back, space, enter), got 'home'"},
        BadScript{"ShotIntoAnotherFolder", "shot ../main",
                  "s.txt:1: expected a shot NAME of letters, digits, '-', '_' and '.' (not "
                  "starting with '.'), got '../main'"},
        BadScript{"MoveWithoutPress", "move 0.5 0.5",
                  "s.txt:1: expected 'press X Y' before 'move' (no finger is down)"},
        BadScript{"ReleaseTwice", "press 0 0\nrelease\nrelease",
                  "s.txt:3: expected 'press X Y' before 'release' (no finger is down)"},
        BadScript{"TapWhileDown", "press 0 0\ntap 1 1",
                  "s.txt:2: expected 'release' before another press (the finger is down)"}),
    [](const ::testing::TestParamInfo<BadScript>& param) { return std::string(param.param.name); });

// A shot's file and the temporary name it is written under must fit in a folder (255
// bytes a name): the parser refuses a longer NAME with its line, before anything runs.
TEST(ScriptParseTest, AShotNameIsAtMost200Characters) {
    const std::string longest(kMaxShotNameLength, 'a');
    // The limit itself is allowed; one character more, 201, is refused below.
    EXPECT_TRUE(ParseScript("shot " + longest, "s.txt").HasValue());
    const platform::Result<std::vector<ScriptStep>> tooLong =
        ParseScript("wait 1\nshot " + longest + "b", "s.txt");
    ASSERT_FALSE(tooLong.HasValue());
    EXPECT_EQ(tooLong.Error(), "s.txt:2: expected a shot NAME of at most 200 characters, got 201");
}

// What an error line shows of the script: never a control byte that the terminal would act
// on, never a whole huge word.
TEST(ScriptParseTest, ErrorLinesEscapeControlBytesAndCutLongWords) {
    // Byte 0x1b comes out as the four characters \x1b and the bell as \x07, while the printable
    // "[31mred" between them stays as it is.
    EXPECT_EQ(ParseScript("key \x1b[31mred\a", "s.txt").Error(),
              "s.txt:1: expected a key name (back, space, enter), got '\\x1b[31mred\\x07'");
    // The script holds a backslash and an n here, not a newline. The backslash is doubled in the
    // message, so that it cannot be mistaken for the start of an escaped byte.
    EXPECT_EQ(ParseScript("wait 1\\n", "s.txt").Error(),
              "s.txt:1: expected a number for SECONDS, got '1\\\\n'");
    // 8 << 20 is 8388608 digits; the message keeps the first 40 and gives the full size.
    const platform::Result<std::vector<ScriptStep>> huge =
        ParseScript("tap " + std::string(8 << 20, '7') + " 0", "s.txt");
    EXPECT_EQ(huge.Error(), "s.txt:1: expected a number for X, got '" + std::string(40, '7') +
                                "... (8388608 bytes)'");
    // A cut never splits a character: "é" is two bytes, the 40th and 41st.
    EXPECT_EQ(ParseScript(std::string(39, 'x') + "\xc3\xa9x", "s.txt").Error(),
              "s.txt:1: expected a step (wait, tap, press, move, release, drag, key, shot, hit, "
              "midi), got '" +
                  std::string(39, 'x') + "... (42 bytes)'");
    // The script's name is echoed as well, so it gets the same escaping as the words in the
    // script.
    EXPECT_EQ(ParseScript("jump", "a\x1b]0;title\x07.txt").Error(),
              "a\\x1b]0;title\\x07.txt:1: expected a step (wait, tap, press, move, release, drag, "
              "key, shot, hit, midi), got 'jump'");
}

// No line was read, so the error has the path alone and no line number.
TEST(ScriptParseTest, AScriptThatCannotBeReadIsNamed) {
    EXPECT_EQ(LoadScript("/nonexistent/start.txt").Error(),
              "/nonexistent/start.txt: cannot be read as a script file");
}

// The touches the engine sees, frame by frame.
class TouchFeederTest : public ::testing::Test {
protected:
    platform::Engine engine;
    TouchFeeder feeder;

    // Runs one frame and returns the touches the engine saw in it. The feeder has to queue before
    // Tick, which turns queued touches into that frame's input; the result is a copy, so a later
    // frame does not change it.
    std::vector<platform::Touch> Frame() {
        feeder.QueueFrame(engine.GetInput());
        engine.Tick(1.0 / 60.0);
        return engine.GetInput().Touches();
    }
};

TEST_F(TouchFeederTest, AHeldFingerIsSampledEveryFrameUntilItLifts) {
    feeder.Press(0, {10, 20});
    feeder.Move(0, {11, 21}); // before the press reached the app: the next frame's move
    std::vector<platform::Touch> touches = Frame();
    ASSERT_EQ(touches.size(), 1u);
    // Press and move came before the same frame, yet only the press shows, at its own position.
    // The move is held back for the next frame.
    EXPECT_EQ(touches[0].phase, platform::TouchPhase::Began);
    EXPECT_EQ(touches[0].position, glm::vec2(10, 20));

    touches = Frame();
    ASSERT_EQ(touches.size(), 1u);
    EXPECT_EQ(touches[0].phase, platform::TouchPhase::Moved);
    // The held-back move: (11, 21) less (10, 20).
    EXPECT_EQ(touches[0].deltaPosition, glm::vec2(1, 1));

    touches = Frame();
    ASSERT_EQ(touches.size(), 1u);
    // Nothing was fed since the last frame, but the finger is still down and so is reported
    // without movement.
    EXPECT_EQ(touches[0].phase, platform::TouchPhase::Stationary);

    feeder.Release(0, {15, 25});
    touches = Frame();
    ASSERT_EQ(touches.size(), 1u);
    EXPECT_EQ(touches[0].phase, platform::TouchPhase::Ended);
    EXPECT_EQ(touches[0].position, glm::vec2(15, 25));
    // Once the end has been queued the finger no longer counts as down, and the next frame is
    // empty.
    EXPECT_FALSE(feeder.AnyDown());
    EXPECT_TRUE(Frame().empty());
}

// Reporting both in one frame would lose the start of the touch, so a quick tap is spread over two
// frames.
TEST_F(TouchFeederTest, APressAndReleaseWithinOneFrameStillBeginsBeforeItEnds) {
    feeder.Press(0, {10, 20});
    feeder.Release(0, {10, 20});
    std::vector<platform::Touch> touches = Frame();
    ASSERT_EQ(touches.size(), 1u);
    EXPECT_EQ(touches[0].phase, platform::TouchPhase::Began);
    touches = Frame();
    ASSERT_EQ(touches.size(), 1u);
    EXPECT_EQ(touches[0].phase, platform::TouchPhase::Ended);
}

// Finger ids need not be consecutive: 0 and 3 are tracked side by side, and each gets its own
// Canceled touch.
TEST_F(TouchFeederTest, FingersAreKeptApartAndCancelledTogether) {
    feeder.Press(0, {1, 1});
    feeder.Press(3, {5, 5});
    ASSERT_EQ(Frame().size(), 2u);
    feeder.CancelAll();
    const std::vector<platform::Touch> touches = Frame();
    ASSERT_EQ(touches.size(), 2u);
    EXPECT_EQ(touches[0].phase, platform::TouchPhase::Canceled);
    EXPECT_EQ(touches[1].fingerId, 3);
    EXPECT_EQ(touches[1].phase, platform::TouchPhase::Canceled);
    EXPECT_FALSE(feeder.AnyDown());
}

} // namespace
} // namespace tamboro::desktop
