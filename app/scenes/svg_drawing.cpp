/*
 * Turns SVG text into filled meshes, one for each <path>, along with the viewBox. A small
 * forward-only reader hands over start tags one by one, and the main loop takes <svg> and <path>
 * and passes over other elements. The <svg> tag must come before the first path. The first problem
 * ends the read with a message giving name and line, so a caller gets a whole drawing or an error,
 * not a partial one.
 */
#include "app/scenes/svg_drawing.h"

#include "platform/files.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <fmt/format.h>
#include <map>
#include <optional>

namespace tamboro {
namespace {

using Attributes = std::map<std::string, std::string, std::less<>>;

// A byte offset into the markup and a phrase that completes "expected ...". The offset becomes a
// line number only when the message is built.
struct ParseError {
    std::size_t offset;
    std::string what;
};

// Walks the markup one element at a time. Only the tags and attributes are read; text
// between elements is ignored.
class MarkupReader {
public:
    // Keeps a view, not a copy, so the markup must outlive the reader. The tags it returns own
    // their strings.
    explicit MarkupReader(std::string_view markup) : text(markup) {}

    struct Tag {
        std::string name;
        Attributes attributes;
        std::size_t offset = 0;
    };

    /// The next start tag, nothing at the end, or a parse error.
    std::optional<Tag> Next(std::optional<ParseError>& error) {
        while (true) {
            const std::size_t open = text.find('<', position);
            if (open == std::string_view::npos) {
                return std::nullopt;
            }
            position = open + 1;
            // The order matters: "!--" is tried before "!", because a comment such as <!-- a > b
            // --> would otherwise end at its first '>'. End tags are skipped too, so nesting is
            // not tracked.
            if (Skip("!--", "-->", error) || Skip("?", "?>", error) || Skip("!", ">", error) ||
                Skip("/", ">", error)) {
                // Skip also returns true when the closing text is missing, so the error has to be
                // checked before going on.
                if (error) {
                    return std::nullopt;
                }
                continue;
            }
            return ReadTag(open, error);
        }
    }

private:
    // Skips a construct that starts with `start` right after '<', up to `end`.
    bool Skip(std::string_view start, std::string_view end, std::optional<ParseError>& error) {
        if (text.substr(position, start.size()) != start) {
            return false;
        }
        const std::size_t close = text.find(end, position);
        if (close == std::string_view::npos) {
            // The position is just past the '<', so one less points the error at the '<' itself.
            error = ParseError{position - 1, fmt::format("'{}' closing the '<{}'", end, start)};
            return true;
        }
        position = close + end.size();
        return true;
    }

    static bool IsNameChar(char c) {
        // The cast is needed because std::isalnum is undefined for negative char values, which
        // bytes above 127 can be.
        return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '-' || c == '_' ||
               c == ':' || c == '.';
    }

    void SkipSpace() {
        while (position < text.size() && std::isspace(static_cast<unsigned char>(text[position]))) {
            ++position;
        }
    }

    std::string ReadName() {
        const std::size_t start = position;
        while (position < text.size() && IsNameChar(text[position])) {
            ++position;
        }
        return std::string(text.substr(start, position - start));
    }

    // Expects the position just after the '<' at `open`. On success it leaves the position just
    // past the '>', ready for the next search.
    std::optional<Tag> ReadTag(std::size_t open, std::optional<ParseError>& error) {
        Tag tag;
        tag.offset = open;
        tag.name = ReadName();
        if (tag.name.empty()) {
            error = ParseError{open, "an element name after '<'"};
            return std::nullopt;
        }
        while (true) {
            SkipSpace();
            if (position >= text.size()) {
                error = ParseError{open, fmt::format("'>' closing the <{}> element", tag.name)};
                return std::nullopt;
            }
            if (text[position] == '>' || text.substr(position, 2) == "/>") {
                // Covers both endings: the search finds '>' at once for ">", and one character on
                // for "/>". A self-closed element is returned like any other start tag.
                position = text.find('>', position) + 1;
                return tag;
            }
            const std::size_t attributeStart = position;
            std::string name = ReadName();
            SkipSpace();
            // An attribute without '=' is refused, as is a stray character that cannot start a
            // name, which leaves the name empty.
            if (name.empty() || position >= text.size() || text[position] != '=') {
                error = ParseError{attributeStart,
                                   fmt::format("an attribute name=\"value\" in <{}>", tag.name)};
                return std::nullopt;
            }
            ++position;
            SkipSpace();
            // At the end of the text the quote becomes '\0', which matches neither quote mark and
            // so leads to the same error as an unquoted value.
            const char quote = position < text.size() ? text[position] : '\0';
            const std::size_t close = quote == '"' || quote == '\'' ? text.find(quote, position + 1)
                                                                    : std::string_view::npos;
            if (close == std::string_view::npos) {
                error = ParseError{attributeStart,
                                   fmt::format("a quoted value for attribute '{}'", name)};
                return std::nullopt;
            }
            // A repeated attribute keeps its last value. The value is stored as written, with
            // entities left undecoded, and may contain '>' or the other kind of quote.
            tag.attributes.insert_or_assign(
                std::move(name), std::string(text.substr(position + 1, close - position - 1)));
            position = close + 1;
        }
    }

    std::string_view text;
    std::size_t position = 0;
};

int LineAt(std::string_view text, std::size_t offset) {
    const std::size_t end = std::min(offset, text.size());
    return 1 +
           static_cast<int>(std::count(text.begin(), text.begin() + static_cast<long>(end), '\n'));
}

// Splits on spaces and commas, so "0 0 24,24" gives 0, 0, 24 and 24. A number also ends where
// parsing stops, so "10-5" gives 10 and -5. Empty text gives an empty list; anything that does not
// parse or fit a float gives nothing.
std::optional<std::vector<float>> Numbers(std::string_view text) {
    std::vector<float> values;
    std::size_t i = 0;
    while (i < text.size()) {
        if (std::isspace(static_cast<unsigned char>(text[i])) || text[i] == ',') {
            ++i;
            continue;
        }
        float value = 0.0f;
        const auto [end, fault] =
            std::from_chars(text.data() + i, text.data() + text.size(), value);
        if (fault != std::errc()) {
            return std::nullopt;
        }
        values.push_back(value);
        i = static_cast<std::size_t>(end - text.data());
    }
    return values;
}

// Reads "min-x min-y width height"; an error message when it is not that.
std::optional<std::string> ReadViewBox(const Attributes& attributes, SvgDrawing& drawing) {
    const auto found = attributes.find("viewBox");
    if (found == attributes.end()) {
        return "a viewBox attribute on the <svg> element";
    }
    const std::optional<std::vector<float>> numbers = Numbers(found->second);
    // Written as "not greater than zero" so that NaN, which std::from_chars accepts, is refused
    // along with zero and negative sizes.
    if (!numbers || numbers->size() != 4 || !((*numbers)[2] > 0.0f) || !((*numbers)[3] > 0.0f)) {
        return fmt::format("viewBox \"{}\" to be four numbers: min-x min-y width height, with "
                           "a positive width and height",
                           found->second);
    }
    drawing.origin = {(*numbers)[0], (*numbers)[1]};
    drawing.size = {(*numbers)[2], (*numbers)[3]};
    return std::nullopt;
}

// A missing attribute and an empty one both come back as an empty string, so callers treat them
// alike.
std::string Get(const Attributes& attributes, std::string_view name) {
    const auto found = attributes.find(name);
    return found != attributes.end() ? found->second : std::string();
}

} // namespace

platform::Result<SvgDrawing> ReadSvgDrawing(std::string_view text,
                                            std::string_view nameForMessages) {
    SvgDrawing drawing;
    // Each phrase passed in follows "expected", giving for example "icon.svg:3: expected one <svg>
    // element only".
    auto fail = [&](std::size_t offset, const std::string& what) {
        return platform::Error{
            fmt::format("{}:{}: expected {}", nameForMessages, LineAt(text, offset), what)};
    };
    MarkupReader reader(text);
    std::optional<ParseError> error;
    bool sawSvg = false;
    // Ends both at the end of the text and on a parse error; the check after the loop tells them
    // apart.
    while (std::optional<MarkupReader::Tag> tag = reader.Next(error)) {
        if (tag->name == "svg") {
            if (sawSvg) {
                return fail(tag->offset, "one <svg> element only");
            }
            sawSvg = true;
            if (const auto fault = ReadViewBox(tag->attributes, drawing)) {
                return fail(tag->offset, *fault);
            }
            continue;
        }
        // Only the tag itself is passed over: a path inside a <g> is still read, but nothing set
        // on the group is applied to it.
        if (tag->name != "path") {
            continue;
        }
        if (!sawSvg) {
            return fail(tag->offset, "the <svg> element before any <path>");
        }
        SvgDrawingPart part;
        part.id = Get(tag->attributes, "id");
        part.colour = Get(tag->attributes, "class");
        part.line = LineAt(text, tag->offset);
        // The class text is taken whole as the colour's name and not looked up here. An id, by
        // contrast, may be left empty.
        if (part.colour.empty()) {
            return fail(tag->offset, "a class attribute naming the path's palette colour");
        }
        const std::string data = Get(tag->attributes, "d");
        if (data.empty()) {
            return fail(tag->offset, "a d attribute with the path data");
        }
        platform::Result<platform::Mesh2D> filled = platform::FillSvgPath(data);
        if (!filled.HasValue()) {
            return fail(tag->offset, "path data our filler takes: " + filled.Error());
        }
        part.mesh = std::move(filled).Value();
        // Parts keep the order of the paths in the text.
        drawing.parts.push_back(std::move(part));
    }
    // Comes before the missing <svg> check, so broken markup is reported at its own place.
    if (error) {
        return fail(error->offset, error->what);
    }
    if (!sawSvg) {
        return fail(text.size(), "an <svg> element");
    }
    return drawing;
}

platform::Result<SvgDrawing> LoadSvgDrawing(const std::filesystem::path& path) {
    const platform::FileContent content =
        platform::ReadWholeFile(path, platform::MAX_TEXT_FILE_BYTES);
    if (content.kind != platform::FileContent::Kind::Read) {
        std::string error = fmt::format("{}: cannot be read as an SVG file", path.string());
        if (content.fault) {
            error += fmt::format(" ({})", content.fault->reason);
        }
        return platform::Error{std::move(error)};
    }
    // The bytes are only viewed during this call, and `content` stays alive until it returns.
    return ReadSvgDrawing(content.bytes, path.string());
}

} // namespace tamboro
