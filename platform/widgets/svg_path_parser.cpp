/*
 * Turns path text into polylines in one pass from left to right. Run takes one command letter at a
 * time, the Parse methods read its numbers, and points reach the result through AddPoint, which
 * opens a subpath when none is open and counts vertices against the budget. Reading and drawing
 * share the cursor and the current point, so a curve's numbers must all be read before its first
 * point is added. The first failure is kept, stops the loops through ok_ and replaces the contours
 * built so far with an error.
 */
#include "platform/widgets/svg_path_parser.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <fmt/format.h>
#include <glm/geometric.hpp>
#include <optional>
#include <system_error>

namespace tamboro::platform::svg {
namespace {

// Caps the chords of one curve whatever its size, so a huge curve cannot eat the budget
// of vertices in one step before the budget check sees it.
constexpr int kMaxSegmentsPerCurve = 1024;
constexpr std::size_t kSnippetLength = 12;

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}
bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f';
}
bool IsLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
bool IsNumberStart(char c) {
    return IsDigit(c) || c == '+' || c == '-' || c == '.';
}

// Shows what stands at `pos`, short and printable, so an error line stays one line.
std::string Found(std::string_view text, std::size_t pos) {
    if (pos >= text.size()) {
        return "found end of path";
    }
    std::string shown;
    const std::size_t end = std::min(text.size(), pos + kSnippetLength);
    for (std::size_t i = pos; i < end; ++i) {
        // Unsigned, so that a byte above 0x7f prints as two hex digits; a tab appears as \x09.
        const auto c = static_cast<unsigned char>(text[i]);
        shown += (c >= 0x20 && c < 0x7f) ? std::string(1, static_cast<char>(c))
                                         : fmt::format("\\x{:02x}", c);
    }
    return fmt::format("found \"{}{}\"", shown, end < text.size() ? "..." : "");
}

// Number of equal parameter steps that keep the chords within `tolerance` of a curve whose
// second derivative is bounded by 8 * `bound` (see the callers for the bound of each kind).
int SegmentsFor(double bound, double tolerance) {
    // A bound of zero means a straight curve, which one chord covers.
    if (!(bound > 0.0)) {
        return 1;
    }
    // The error falls with the square of the step count: a bound of 25 with a tolerance of 0.25
    // gives sqrt(100) = 10 steps. The clamp comes before the cast, because casting a double too
    // large for int is undefined.
    const double steps = std::ceil(std::sqrt(bound / tolerance));
    return static_cast<int>(std::clamp(steps, 1.0, static_cast<double>(kMaxSegmentsPerCurve)));
}

// One parser serves one Run: the result is moved out and no state is reset. It views the text
// without copying it, so the text must outlive the parser.
class PathParser {
public:
    PathParser(std::string_view text, const SvgFillOptions& options)
        : text_(text), options_(options) {}

    FlattenedPath Run() {
        // The negated comparison also turns away NaN. SegmentsFor divides by this value, so it
        // must be above zero.
        if (!(options_.tolerance > 0.0) || !std::isfinite(options_.tolerance)) {
            return Failed(
                fmt::format("tolerance must be a positive number, got [{}]", options_.tolerance));
        }
        SkipCommandSeparators();
        if (pos_ >= text_.size()) {
            return Failed("empty path: expected a move-to (M or m) at position 0");
        }
        if (text_[pos_] != 'M' && text_[pos_] != 'm') {
            return Failed(fmt::format("path must start with a move-to (M or m) at position {}, {}",
                                      pos_, Found(text_, pos_)));
        }
        // Each pass moves pos_ past a command letter or clears ok_, so the loop ends.
        while (ok_ && pos_ < text_.size()) {
            ParseCommand();
            SkipCommandSeparators();
        }
        if (!ok_) {
            return Failed(std::move(error_));
        }
        return std::move(result_);
    }

private:
    FlattenedPath Failed(std::string message) {
        FlattenedPath failed;
        failed.error = std::move(message);
        return failed;
    }

    void Fail(std::string message) {
        if (ok_) {
            ok_ = false;
            error_ = std::move(message);
        }
    }

    void SkipSpaces() {
        while (pos_ < text_.size() && IsSpace(text_[pos_])) {
            ++pos_;
        }
    }

    // Between numbers and before a command: spaces with at most one comma among them.
    void SkipCommandSeparators() {
        SkipSpaces();
        if (pos_ < text_.size() && text_[pos_] == ',') {
            ++pos_;
            SkipSpaces();
        }
    }

    bool NumberAhead() {
        // Only looks ahead: pos_ is put back, so the next read starts from the same place.
        const std::size_t saved = pos_;
        SkipCommandSeparators();
        const bool ahead = pos_ < text_.size() && IsNumberStart(text_[pos_]);
        pos_ = saved;
        return ahead;
    }

    // Length of the number at `begin` by the SVG grammar, 0 when none stands there.
    std::size_t ScanNumber(std::size_t begin) const {
        std::size_t p = begin;
        if (p < text_.size() && (text_[p] == '+' || text_[p] == '-')) {
            ++p;
        }
        const std::size_t intStart = p;
        while (p < text_.size() && IsDigit(text_[p])) {
            ++p;
        }
        const bool intDigits = p > intStart;
        bool fracDigits = false;
        if (p < text_.size() && text_[p] == '.') {
            std::size_t q = p + 1;
            while (q < text_.size() && IsDigit(text_[q])) {
                ++q;
            }
            fracDigits = q > p + 1;
            // Digits are needed on one side of the dot: "5." and ".5" count, a lone "." does not.
            // A second dot ends the number, so ".5.5" is two numbers.
            if (intDigits || fracDigits) {
                p = q;
            }
        }
        if (!intDigits && !fracDigits) {
            return 0;
        }
        if (p < text_.size() && (text_[p] == 'e' || text_[p] == 'E')) {
            std::size_t q = p + 1;
            if (q < text_.size() && (text_[q] == '+' || text_[q] == '-')) {
                ++q;
            }
            const std::size_t expStart = q;
            while (q < text_.size() && IsDigit(text_[q])) {
                ++q;
            }
            // An 'e' without digits after it is not part of the number: "1e" scans as "1" and the
            // 'e' stays in the text for the next read.
            if (q > expStart) {
                p = q;
            }
        }
        return p - begin;
    }

    std::optional<double> ReadNumber() {
        SkipCommandSeparators();
        const std::size_t begin = pos_;
        const std::size_t length = ScanNumber(begin);
        if (length == 0) {
            Fail(fmt::format("expected a number for '{}' at position {}, {}", command_, begin,
                             Found(text_, begin)));
            return std::nullopt;
        }
        // from_chars takes no leading '+'.
        const char* first = text_.data() + begin + (text_[begin] == '+' ? 1 : 0);
        const char* last = text_.data() + begin + length;
        double value = 0.0;
        const auto [end, code] = std::from_chars(first, last, value);
        // A value too large for a double, such as 1e999, sets the error code. The check of `end`
        // makes sure that from_chars used exactly the characters ScanNumber measured.
        if (code != std::errc() || end != last || !std::isfinite(value)) {
            Fail(fmt::format("number out of range at position {}: \"{}\"", begin,
                             text_.substr(begin, std::min(length, kSnippetLength))));
            return std::nullopt;
        }
        pos_ = begin + length;
        return value;
    }

    // Reads "x y"; relative commands add the current point.
    std::optional<glm::dvec2> ReadPoint(bool relative) {
        const std::optional<double> x = ReadNumber();
        if (!x) {
            return std::nullopt;
        }
        const std::optional<double> y = ReadNumber();
        if (!y) {
            return std::nullopt;
        }
        const glm::dvec2 point(*x, *y);
        // current_ does not move while a command's points are read, so a relative curve's controls
        // and end are all offsets from its start: after "M10 10", "q5 0 5 5" has its control at
        // (15, 10) and its end at (15, 15).
        return CheckedPoint(relative ? current_ + point : point);
    }

    std::optional<glm::dvec2> CheckedPoint(glm::dvec2 point) {
        // Written so that NaN fails too. Control points pass through here as well, which keeps the
        // curve points computed between them within the same bounds.
        if (!(std::abs(point.x) <= kSvgMaxCoordinate && std::abs(point.y) <= kSvgMaxCoordinate)) {
            Fail(fmt::format("point ({}, {}) of '{}' at position {} lies outside +-{}", point.x,
                             point.y, command_, commandPos_, kSvgMaxCoordinate));
            return std::nullopt;
        }
        return point;
    }

    void ParseCommand() {
        // Kept because pos_ moves on: error messages and the sources of the points refer to the
        // command's own offset.
        commandPos_ = pos_;
        command_ = text_[pos_];
        if (!IsLetter(command_)) {
            Fail(fmt::format("expected a command letter at position {}, {}", pos_,
                             Found(text_, pos_)));
            return;
        }
        ++pos_;
        // Lower-case letters come after upper-case ones in ASCII, so 'l' is relative and 'L' is
        // not.
        const bool relative = command_ >= 'a';
        switch (command_) {
        case 'M':
        case 'm':
            ParseMoveTo(relative);
            return;
        case 'L':
        case 'l':
            RepeatWhileNumbers([&] { ParseLineTo(relative); });
            return;
        case 'H':
        case 'h':
            RepeatWhileNumbers([&] { ParseAxisLineTo(relative, Axis::Horizontal); });
            return;
        case 'V':
        case 'v':
            RepeatWhileNumbers([&] { ParseAxisLineTo(relative, Axis::Vertical); });
            return;
        case 'Q':
        case 'q':
            RepeatWhileNumbers([&] { ParseQuadratic(relative); });
            return;
        case 'C':
        case 'c':
            RepeatWhileNumbers([&] { ParseCubic(relative); });
            return;
        case 'Z':
        case 'z':
            ClosePath();
            return;
        case 'S':
        case 's':
        case 'T':
        case 't':
        case 'A':
        case 'a':
            Fail(fmt::format("unsupported command '{}' at position {} (supported: M L H V Q C Z)",
                             command_, commandPos_));
            return;
        default:
            Fail(fmt::format("unknown command '{}' at position {}", command_, commandPos_));
            return;
        }
    }

    // Runs one segment, then one more for every further set of numbers.
    template <typename Segment>
    void RepeatWhileNumbers(Segment segment) {
        // The segment runs before the check, so a command without numbers fails in ReadNumber
        // instead of passing as empty.
        do {
            segment();
        } while (ok_ && NumberAhead());
    }

    void ParseMoveTo(bool relative) {
        const std::optional<glm::dvec2> point = ReadPoint(relative);
        if (!point) {
            return;
        }
        MoveTo(*point);
        // Pairs after a move-to are line-tos of the same kind.
        while (ok_ && NumberAhead()) {
            ParseLineTo(relative);
        }
    }

    void ParseLineTo(bool relative) {
        if (const std::optional<glm::dvec2> point = ReadPoint(relative)) {
            AddPoint(*point);
        }
    }

    enum class Axis { Horizontal, Vertical };

    void ParseAxisLineTo(bool relative, Axis axis) {
        const std::optional<double> value = ReadNumber();
        if (!value) {
            return;
        }
        // Starts from the current point so that the other coordinate is kept: at (3, 4), "h5"
        // gives (8, 4) and "H5" gives (5, 4).
        glm::dvec2 point = current_;
        double& coordinate = axis == Axis::Horizontal ? point.x : point.y;
        coordinate = relative ? coordinate + *value : *value;
        if (const std::optional<glm::dvec2> checked = CheckedPoint(point)) {
            AddPoint(*checked);
        }
    }

    void ParseQuadratic(bool relative) {
        const std::optional<glm::dvec2> control = ReadPoint(relative);
        const std::optional<glm::dvec2> end = control ? ReadPoint(relative) : std::nullopt;
        if (!end) {
            return;
        }
        // Copied because AddPoint moves current_ while the loop still needs the start.
        const glm::dvec2 start = current_;
        // |B''| = 2|P0 - 2P1 + P2|; chords of step h stay within h^2/8 |B''|.
        const int steps =
            SegmentsFor(glm::length(start - 2.0 * *control + *end) / 4.0, options_.tolerance);
        // For start (0, 0), control (50, 100) and end (100, 0) the bound is 200 / 4 = 50; a
        // tolerance of 0.5 then gives sqrt(100) = 10 steps, so nine points here and the end below.
        for (int i = 1; i < steps && ok_; ++i) {
            const double t = static_cast<double>(i) / steps;
            const double u = 1.0 - t;
            AddPoint(u * u * start + 2.0 * u * t * *control + t * t * *end);
        }
        // The end is added as it was read, so rounding in the formula cannot shift the point from
        // which the next segment starts.
        AddPoint(*end);
    }

    void ParseCubic(bool relative) {
        const std::optional<glm::dvec2> first = ReadPoint(relative);
        const std::optional<glm::dvec2> second = first ? ReadPoint(relative) : std::nullopt;
        const std::optional<glm::dvec2> end = second ? ReadPoint(relative) : std::nullopt;
        if (!end) {
            return;
        }
        const glm::dvec2 start = current_;
        // |B''| <= 6 max(|P0 - 2P1 + P2|, |P1 - 2P2 + P3|).
        const double bend = std::max(glm::length(start - 2.0 * *first + *second),
                                     glm::length(*first - 2.0 * *second + *end));
        // SegmentsFor expects an eighth of the bound on |B''|, and 6 / 8 = 0.75.
        const int steps = SegmentsFor(0.75 * bend, options_.tolerance);
        for (int i = 1; i < steps && ok_; ++i) {
            const double t = static_cast<double>(i) / steps;
            const double u = 1.0 - t;
            AddPoint(u * u * u * start + 3.0 * u * u * t * *first + 3.0 * u * t * t * *second +
                     t * t * t * *end);
        }
        AddPoint(*end);
    }

    void MoveTo(glm::dvec2 point) {
        result_.contours.push_back(Contour{.points = {}, .sources = {}, .start = commandPos_});
        // Must be set before AddPoint, which would otherwise call MoveTo again without end.
        contourOpen_ = true;
        subpathStart_ = point;
        AddPoint(point);
    }

    void AddPoint(glm::dvec2 point) {
        if (!ok_) {
            return;
        }
        if (!contourOpen_) {
            // A drawing command after Z starts a new subpath at the closed one's start.
            MoveTo(current_);
        }
        // Exactly maxVertices points pass and the next one fails. If the MoveTo above has just
        // used up the budget, this fails a second time and the first message stays.
        if (++vertexCount_ > options_.maxVertices) {
            Fail(fmt::format("path needs more than {} vertices at position {}",
                             options_.maxVertices, commandPos_));
            return;
        }
        Contour& contour = result_.contours.back();
        contour.points.push_back(point);
        // Grows in step with points, so entry i of both belongs to the same point.
        contour.sources.push_back(commandPos_);
        current_ = point;
    }

    void ClosePath() {
        if (contourOpen_) {
            // The start is not added again, since a contour closes by itself: "M0 0 L4 0 L4 3 Z"
            // has three points. A second Z in a row does nothing.
            contourOpen_ = false;
            current_ = subpathStart_;
        }
    }

    std::string_view text_;
    SvgFillOptions options_;
    std::size_t pos_ = 0;
    std::size_t commandPos_ = 0;
    char command_ = 'M';
    bool ok_ = true;
    std::string error_;
    FlattenedPath result_;
    // Where the next segment starts and what relative coordinates are added to. It begins at (0,
    // 0), so an opening 'm' acts like 'M'.
    glm::dvec2 current_{0.0};
    glm::dvec2 subpathStart_{0.0};
    bool contourOpen_ = false;
    // Counts over all subpaths together, so many small ones use up the same budget as one large
    // one.
    std::size_t vertexCount_ = 0;
};

} // namespace

FlattenedPath FlattenSvgPath(std::string_view data, const SvgFillOptions& options) {
    return PathParser(data, options).Run();
}

} // namespace tamboro::platform::svg
