/*
 * Turns the text of an input script into a list of steps, or into one error that names the file
 * and line where parsing stopped. The loader reads the whole file and passes its bytes on. The
 * parser then takes each line in turn: it cuts the comment, splits the rest into words, finds the
 * first word in a table, fills a step from the remaining words and checks that the step fits the
 * finger's state. That state is carried from line to line, so the order of steps matters. The
 * first fault ends the parse and no steps are returned.
 */
#include "desktop/script.h"

#include "app/listen/drum_note_map.h"
#include "platform/files.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <fmt/format.h>
#include <optional>

namespace tamboro::desktop {
namespace {

using Kind = ScriptStep::Kind;

// `usage` serves twice: it is shown in error messages, and its number of words is the number of
// arguments required. "X1 Y1 X2 Y2 SECONDS" thus demands five.
struct StepForm {
    std::string_view word;
    Kind kind;
    std::string_view usage; // what follows the word
};

// Error messages list the steps in this order. A new row also needs a case in LineParser::Parse,
// or its arguments would be counted but never stored.
constexpr StepForm FORMS[] = {
    {"wait", Kind::Wait, "SECONDS"}, {"tap", Kind::Tap, "X Y"},
    {"press", Kind::Press, "X Y"},   {"move", Kind::Move, "X Y"},
    {"release", Kind::Release, ""},  {"drag", Kind::Drag, "X1 Y1 X2 Y2 SECONDS"},
    {"key", Kind::Key, "NAME"},      {"shot", Kind::Shot, "NAME"},
    {"hit", Kind::Hit, "VOICE"},     {"midi", Kind::Midi, "NOTE VELOCITY"},
};

// The words are views into `line`, so the text behind it must outlive them. A carriage return
// counts as a blank, which lets files with Windows line ends parse the same way.
std::vector<std::string_view> Words(std::string_view line) {
    std::vector<std::string_view> words;
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) {
            ++i;
        }
        const std::size_t start = i;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') {
            ++i;
        }
        // Nothing is left after trailing blanks, so an empty word is never added.
        if (i > start) {
            words.push_back(line.substr(start, i - start));
        }
    }
    return words;
}

std::size_t ArgumentCount(std::string_view usage) {
    return usage.empty() ? 0 : Words(usage).size();
}

// Parses one line's arguments into `step`; the "expected ..." text when they are wrong.
class LineParser {
public:
    // The form is held by reference and the arguments are views. The parser is meant for one line,
    // while the script text and the table row still exist.
    LineParser(const StepForm& form, std::vector<std::string_view> arguments)
        : form_(form), arguments_(std::move(arguments)) {}

    // No value means success. On a fault the step may be partly filled, so the caller must discard
    // it.
    std::optional<std::string> Parse(ScriptStep& step) const {
        const std::size_t wanted = ArgumentCount(form_.usage);
        // The helpers below index arguments_ without checking, so this test has to come first.
        // "tap 0.5" gives "'tap X Y' (2 values after 'tap'), got 1".
        if (arguments_.size() != wanted) {
            return fmt::format("'{}{}{}' ({} value{} after '{}'), got {}", form_.word,
                               form_.usage.empty() ? "" : " ", form_.usage, wanted,
                               wanted == 1 ? "" : "s", form_.word, arguments_.size());
        }
        switch (form_.kind) {
        case Kind::Wait:
            // A wait of 0 seconds is accepted, whereas a drag has to last longer than 0.
            return Seconds(0, step.seconds, false);
        case Kind::Tap:
        case Kind::Press:
        case Kind::Move:
            return Point(0, step.from);
        case Kind::Release:
            return std::nullopt;
        case Kind::Drag:
            // A drag uses arguments 0 and 1 for the start, 2 and 3 for the end, and 4 for the
            // duration. The leftmost fault is the one reported.
            if (auto fault = Point(0, step.from)) {
                return fault;
            }
            if (auto fault = Point(2, step.to)) {
                return fault;
            }
            return Seconds(4, step.seconds, true);
        case Kind::Key:
            return KeyName(step.name);
        case Kind::Shot:
            return ShotName(step.name);
        case Kind::Hit:
            return Voice(step);
        case Kind::Midi:
            if (auto fault = Integer(0, "NOTE", 0, 127, step.note)) {
                return fault;
            }
            // The velocity starts at 1 because MIDI treats a note-on with velocity 0 as a
            // note-off.
            return Integer(1, "VELOCITY", 1, 127, step.velocity);
        }
        return std::nullopt;
    }

private:
    std::optional<std::string> Number(std::size_t index, std::string_view what,
                                      double& value) const {
        const std::string_view text = arguments_[index];
        const auto [end, fault] = std::from_chars(text.data(), text.data() + text.size(), value);
        // The whole word must be consumed, so "0.5s" is refused. The finite test is needed because
        // from_chars also accepts "inf" and "nan".
        if (fault != std::errc() || end != text.data() + text.size() || !std::isfinite(value)) {
            return fmt::format("a number for {}, got '{}'", what, ShownInput(text));
        }
        return std::nullopt;
    }

    std::optional<std::string> Seconds(std::size_t index, double& seconds, bool positive) const {
        if (auto fault = Number(index, "SECONDS", seconds)) {
            return fault;
        }
        // With `positive` set, 0 itself is refused too. The message words the lower limit to
        // match: "above 0" or "at least 0".
        if (seconds < 0.0 || (positive && seconds <= 0.0) || seconds > kMaxStepSeconds) {
            return fmt::format("SECONDS {} {} and at most {}, got {}",
                               positive ? "above" : "at least", 0, kMaxStepSeconds,
                               ShownInput(arguments_[index]));
        }
        return std::nullopt;
    }

    std::optional<std::string> Fraction(std::size_t index, std::string_view what,
                                        std::string_view of, float& value) const {
        double fraction = 0.0;
        if (auto fault = Number(index, what, fraction)) {
            return fault;
        }
        // Number has already refused NaN, which would slip through both comparisons. The value is
        // narrowed to float only after the range check.
        if (fraction < 0.0 || fraction > 1.0) {
            return fmt::format("{} between 0 and 1 (a fraction of the screen {}), got {}", what, of,
                               ShownInput(arguments_[index]));
        }
        value = static_cast<float>(fraction);
        return std::nullopt;
    }

    std::optional<std::string> Point(std::size_t index, glm::vec2& point) const {
        // Works out the label for error messages. In "drag 0.1 0.2 1.5 0.4 1" the fault is at
        // index 2, so the message names X2 and the screen width.
        const bool second = form_.kind == Kind::Drag && index == 2;
        const bool numbered = form_.kind == Kind::Drag;
        const std::string x = numbered ? (second ? "X2" : "X1") : "X";
        const std::string y = numbered ? (second ? "Y2" : "Y1") : "Y";
        if (auto fault = Fraction(index, x, "width", point.x)) {
            return fault;
        }
        return Fraction(index + 1, y, "height", point.y);
    }

    std::optional<std::string> KeyName(std::string& name) const {
        const std::string_view text = arguments_[0];
        // The match is exact, including upper and lower case, and a failure lists the names that
        // would have been accepted.
        if (std::find(std::begin(kScriptKeys), std::end(kScriptKeys), text) ==
            std::end(kScriptKeys)) {
            std::string known;
            for (const std::string_view key : kScriptKeys) {
                known += (known.empty() ? "" : ", ") + std::string(key);
            }
            return fmt::format("a key name ({}), got '{}'", known, ShownInput(text));
        }
        name = std::string(text);
        return std::nullopt;
    }

    std::optional<std::string> Integer(std::size_t index, std::string_view what, int low, int high,
                                       int& value) const {
        const std::string_view text = arguments_[index];
        const auto [end, fault] = std::from_chars(text.data(), text.data() + text.size(), value);
        // A number too large for int is reported by from_chars as an error and refused here.
        // `value` may already hold an out-of-range number when the fault is returned.
        if (fault != std::errc() || end != text.data() + text.size() || value < low ||
            value > high) {
            return fmt::format("{} a whole number {}..{}, got '{}'", what, low, high, text);
        }
        return std::nullopt;
    }

    std::optional<std::string> Voice(ScriptStep& step) const {
        const std::string_view text = arguments_[0];
        // The step keeps both the name and its General MIDI note, so whoever runs it need not look
        // the voice up again.
        const std::optional<int> note = DrumNoteMap::GeneralMidi().NoteOf(text);
        if (!note) {
            return fmt::format("a VOICE (kick, snare, hihat, ride, crash, tom), got '{}'", text);
        }
        step.name = std::string(text);
        step.note = *note;
        return std::nullopt;
    }

    std::optional<std::string> ShotName(std::string& name) const {
        const std::string_view text = arguments_[0];
        // Length is tested before the characters so that an overlong name gets a message of its
        // own, with the two lengths and not the name.
        if (text.size() > kMaxShotNameLength) {
            return fmt::format("a shot NAME of at most {} characters, got {}", kMaxShotNameLength,
                               text.size());
        }
        if (!IsShotName(text)) {
            return fmt::format("a shot NAME of letters, digits, '-', '_' and '.' (not starting "
                               "with '.'), got '{}'",
                               ShownInput(text));
        }
        name = std::string(text);
        return std::nullopt;
    }

    const StepForm& form_;
    std::vector<std::string_view> arguments_;
};

// Returns a pointer into the constant table, valid for the whole run, or null for an unknown word.
// Case matters: "Tap" is not found.
const StepForm* FindForm(std::string_view word) {
    for (const StepForm& form : FORMS) {
        if (form.word == word) {
            return &form;
        }
    }
    return nullptr;
}

std::string KnownSteps() {
    std::string known;
    for (const StepForm& form : FORMS) {
        known += (known.empty() ? "" : ", ") + std::string(form.word);
    }
    return known;
}

// Whether finger 0 is down after the step; the fault when the step does not fit.
std::optional<std::string> CheckFinger(const ScriptStep& step, bool& down) {
    switch (step.kind) {
    case Kind::Tap:
    case Kind::Drag:
    case Kind::Press:
        if (down) {
            return std::string("'release' before another press (the finger is down)");
        }
        // Only a press leaves the finger down. A tap or a drag includes its own release, so the
        // finger is up again afterwards.
        down = step.kind == Kind::Press;
        return std::nullopt;
    case Kind::Move:
    case Kind::Release:
        if (!down) {
            return std::string("'press X Y' before '") +
                   (step.kind == Kind::Move ? "move" : "release") + "' (no finger is down)";
        }
        // A move keeps the finger down and a release lifts it, so a second release in a row is a
        // fault.
        down = step.kind == Kind::Move;
        return std::nullopt;
    // Waits, keys, shots, hits and notes do not touch the finger and may stand between a press and
    // its release.
    default:
        return std::nullopt;
    }
}

} // namespace

// Makes script text fit for a one-line message by limiting its length and escaping control
// characters. Passing npos as `most` shows the text in full.
std::string ShownInput(std::string_view text, std::size_t most) {
    std::size_t cut = std::min(text.size(), most);
    // Never in the middle of a UTF-8 character.
    while (cut < text.size() && cut > 0 &&
           (static_cast<unsigned char>(text[cut]) & 0xC0U) == 0x80U) {
        // Steps back while the first byte left out is a continuation byte (binary 10xxxxxx). For a
        // two-byte "é" and a limit of 1, the cut moves from 1 to 0 and the character is dropped
        // whole.
        --cut;
    }
    std::string shown;
    for (const char c : text.substr(0, cut)) {
        const auto byte = static_cast<unsigned char>(c);
        // A tab, for example, is shown as \x09, so it cannot disturb the line.
        if (byte < 0x20U || byte == 0x7FU) {
            shown += fmt::format("\\x{:02x}", byte);
        } else if (c == '\\') {
            // Backslashes are doubled so that a real one cannot be mistaken for the start of an
            // escape.
            shown += "\\\\";
        } else {
            shown.push_back(c);
        }
    }
    if (cut < text.size()) {
        shown += fmt::format("... ({} bytes)", text.size());
    }
    return shown;
}

// The allowed characters include no path separator, and the ban on a leading dot rules out "." and
// "..". The cast is needed because std::isalnum is undefined for negative values.
bool IsShotName(std::string_view name) {
    return !name.empty() && name.size() <= kMaxShotNameLength && name.front() != '.' &&
           std::all_of(name.begin(), name.end(), [](char c) {
               return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '-' || c == '_' ||
                      c == '.';
           });
}

platform::Result<std::vector<ScriptStep>> ParseScript(std::string_view text,
                                                      std::string_view fileName) {
    std::vector<ScriptStep> steps;
    bool fingerDown = false;
    int lineNumber = 0;
    std::size_t start = 0;
    // With <=, an empty text or the end after a final newline still gives one last empty line,
    // which is skipped below. An empty script therefore yields an empty list, not an error.
    while (start <= text.size()) {
        // A missing newline gives npos, which min turns into the end of the text, so the last line
        // needs no newline.
        const std::size_t end = std::min(text.find('\n', start), text.size());
        std::string_view line = text.substr(start, end - start);
        start = end + 1;
        ++lineNumber;
        // A # starts a comment anywhere in the line, even inside a word.
        if (const std::size_t hash = line.find('#'); hash != std::string_view::npos) {
            line = line.substr(0, hash);
        }
        std::vector<std::string_view> words = Words(line);
        if (words.empty()) {
            continue;
        }
        // Builds messages such as "file:3: expected ..., got '...'". The last part is left out
        // when `got` is empty, as the parser's own faults already say what they found.
        auto fail = [&](const std::string& expected, std::string_view got = {}) {
            return platform::Error{fmt::format(
                "{}:{}: expected {}{}", ShownInput(fileName, std::string_view::npos), lineNumber,
                expected, got.empty() ? "" : fmt::format(", got '{}'", ShownInput(got)))};
        };
        const StepForm* form = FindForm(words.front());
        if (form == nullptr) {
            return fail("a step (" + KnownSteps() + ")", words.front());
        }
        ScriptStep step;
        step.kind = form->kind;
        step.line = lineNumber;
        // The step word is left out. There is at least one word here, so begin() + 1 is valid even
        // for a step without arguments.
        const LineParser parser(*form, {words.begin() + 1, words.end()});
        if (const std::optional<std::string> fault = parser.Parse(step)) {
            return fail(*fault);
        }
        // Comes after the arguments were parsed, so a line with both kinds of fault reports the
        // arguments. It also updates fingerDown for the next line.
        if (const std::optional<std::string> fault = CheckFinger(step, fingerDown)) {
            return fail(*fault);
        }
        steps.push_back(std::move(step));
    }
    return steps;
}

// Reading is limited to MAX_TEXT_FILE_BYTES. Any outcome other than Read becomes an error with the
// path, plus the reason in brackets when the reader supplies one.
platform::Result<std::vector<ScriptStep>> LoadScript(const std::filesystem::path& path) {
    const platform::FileContent content =
        platform::ReadWholeFile(path, platform::MAX_TEXT_FILE_BYTES);
    if (content.kind != platform::FileContent::Kind::Read) {
        std::string error = fmt::format("{}: cannot be read as a script file",
                                        ShownInput(path.string(), std::string_view::npos));
        if (content.fault) {
            error += fmt::format(" ({})", content.fault->reason);
        }
        return platform::Error{std::move(error)};
    }
    return ParseScript(content.bytes, path.string());
}

} // namespace tamboro::desktop
