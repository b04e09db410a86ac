#pragma once

// The scripts of `tamboro script`: one step a line, `#` starts a comment, blank lines are
// skipped. X and Y are fractions of the screen (0 to 1) from its top-left corner.
//
//   wait SECONDS                  run the app for that long (whole frames at 60 fps)
//   tap X Y                       press and, one frame later, release
//   press X Y                     put finger 0 down (one frame)
//   move X Y                      move the finger that is down (one frame)
//   release                       lift it (one frame)
//   drag X1 Y1 X2 Y2 SECONDS      press, move in a straight line over SECONDS, release
//   key NAME                      press a key (one frame): back, space or enter
//   hit VOICE                     strike a drum from the keyboard: kick, snare, hihat, ride,
//                                 crash or tom
//   midi NOTE VELOCITY            a MIDI kit's note: 0..127, velocity 1..127
//                                 (hit and midi take no time: the strokes arrive in the next
//                                 frame run, so strokes in a row sound together)
//   shot NAME                     save the screen as NAME.png (takes no time)

#include "platform/result.h"

#include <filesystem>
#include <glm/vec2.hpp>
#include <string>
#include <string_view>
#include <vector>

namespace tamboro::desktop {

struct ScriptStep {
    enum class Kind { Wait, Tap, Press, Move, Release, Drag, Key, Shot, Hit, Midi };
    Kind kind = Kind::Wait;
    int line = 0;         // 1-based line in the script
    double seconds = 0.0; // wait, drag
    glm::vec2 from{0.0f}; // tap, press, move, drag: fractions from the top-left corner
    glm::vec2 to{0.0f};   // drag
    std::string name;     // key, shot, hit (the voice)
    int note = 0;         // hit, midi: General MIDI drum note
    int velocity = 100;   // hit, midi
};

/// Longest wait or drag a step may ask for, in seconds.
inline constexpr double kMaxStepSeconds = 3600.0;

/// The most bytes of one word of input an error line shows.
inline constexpr std::size_t kMostShownInputBytes = 40;

/// Text of a script as an error line shows it: control bytes and backslashes escaped
/// ("\x1b", "\\"), and cut after `most` bytes, saying how long it is.
std::string ShownInput(std::string_view text, std::size_t most = kMostShownInputBytes);

/// Longest shot NAME: NAME.png and the temporary name it is written under fit in a folder.
inline constexpr std::size_t kMaxShotNameLength = 200;

/// Whether `name` may name a shot: letters, digits, '-', '_' and '.', not starting with
/// '.', at most kMaxShotNameLength characters.
bool IsShotName(std::string_view name);

/// The keys a script can press.
inline constexpr std::string_view kScriptKeys[] = {"back", "space", "enter"};

/// Reads script text: its steps, or one error line "<file>:<line>: expected ..., got ..."
/// that `fileName` starts.
platform::Result<std::vector<ScriptStep>> ParseScript(std::string_view text,
                                                      std::string_view fileName);

/// Reads the script file at `path`; a file that cannot be read is an error naming it.
platform::Result<std::vector<ScriptStep>> LoadScript(const std::filesystem::path& path);

} // namespace tamboro::desktop
