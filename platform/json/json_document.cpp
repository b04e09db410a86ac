#include "platform/json_document.h"

#include "platform/json/plain_json_reader.h"

#include <algorithm>
#include <fmt/format.h>
#include <string>
#include <utility>

namespace tamboro::platform {
namespace {

// Decides whether a key can follow a dot in a path. The first character may not be a digit, so
// "a1" is plain, while "1a", "a b", the empty key and keys with non-ASCII bytes are not.
bool IsPlainName(std::string_view key) {
    const auto isNameChar = [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
               c == '_';
    };
    return !key.empty() && !(key.front() >= '0' && key.front() <= '9') &&
           std::ranges::all_of(key, isNameChar);
}

// The reader's message without its "[json.exception...] " and "parse error at ...: "
// prefixes: the place is reported on its own.
std::string ReaderReason(std::string_view message) {
    if (message.starts_with("[json.exception.")) {
        if (const std::size_t close = message.find("] "); close != std::string_view::npos) {
            message.remove_prefix(close + 2);
        }
    }
    // Tested after the bracketed prefix is gone. Other kinds of reader error do not start this way
    // and keep their whole text, colons included.
    if (message.starts_with("parse error")) {
        if (const std::size_t colon = message.find(": "); colon != std::string_view::npos) {
            message.remove_prefix(colon + 2);
        }
    }
    return std::string(message);
}

// Builds the document from the reader's events, keeping the path of every open container so
// that a problem can name its place.
class DocumentBuilder {
public:
    // Moves the document out, so call it last, once the events are over.
    JsonDocument Take() { return std::move(document_); }

    bool null() { return Add(Json(nullptr)); }
    bool boolean(bool value) { return Add(Json(value)); }
    bool number_integer(Json::number_integer_t value) { return Add(Json(value)); }
    bool number_unsigned(Json::number_unsigned_t value) { return Add(Json(value)); }
    bool number_float(Json::number_float_t value, const Json::string_t& /*text*/) {
        return Add(Json(value));
    }
    // The reader lets a handler move from the string it passes, which saves a copy.
    bool string(Json::string_t& value) { return Add(Json(std::move(value))); }
    bool binary(Json::binary_t& value) { return Add(Json::binary(std::move(value))); }
    bool start_object(std::size_t /*elements*/) { return Open(Json::object()); }
    bool start_array(std::size_t /*elements*/) { return Open(Json::array()); }
    bool end_object() { return Close(); }
    bool end_array() { return Close(); }

    bool key(Json::string_t& name) {
        Frame& top = open_.back();
        auto& members = top.container->get_ref<Json::object_t&>();
        const auto [slot, added] = members.try_emplace(name);
        if (!added) {
            document_.problems.push_back(
                {OpenPath(),
                 fmt::format("expected each member once, got {} again", QuoteForMessage(name))});
        }
        top.pendingKey = &slot->first;
        top.pendingSlot = &slot->second;
        return true;
    }

    // Replaces any earlier problem: after a syntax error nothing else is reliable.
    void SyntaxProblem(const JsonSyntaxFault& fault) {
        SetSyntaxProblem(fault.place.Describe(), "invalid JSON: " + fault.reason);
    }

private:
    // How an open container was reached from its parent: by an index or by a member name.
    // The path text is made only when a problem names it. A key points into its object's
    // member map, whose nodes stay put while the object is open.
    struct Step {
        bool byIndex = false;
        std::size_t index = 0;
        const std::string* key = nullptr;
    };

    struct Frame {
        Json* container;
        Step step; // unused for the root
        const std::string* pendingKey = nullptr;
        Json* pendingSlot = nullptr; // where the value of pendingKey goes
    };

    std::string OpenPath() const {
        std::string path;
        for (std::size_t i = 1; i < open_.size(); ++i) {
            const Step& step = open_[i].step;
            path = step.byIndex ? IndexPath(path, step.index) : MemberPath(path, *step.key);
        }
        return path.empty() ? "document" : path;
    }

    // Stores `value` where the open container expects it; returns it with its path step.
    std::pair<Json*, Step> Store(Json&& value) {
        if (open_.empty()) {
            document_.root = std::move(value);
            return {&document_.root, {}};
        }
        Frame& top = open_.back();
        if (top.container->is_array()) {
            const std::size_t index = top.container->size();
            top.container->push_back(std::move(value));
            return {&top.container->back(), {.byIndex = true, .index = index, .key = {}}};
        }
        Json& slot = *top.pendingSlot;
        slot = std::move(value);
        return {&slot, {.byIndex = false, .index = 0, .key = top.pendingKey}};
    }

    bool Add(Json&& value) {
        Store(std::move(value));
        return true;
    }

    bool Open(Json&& container) {
        if (open_.size() >= MAX_JSON_DEPTH) {
            // Placed at the innermost open container.
            SetSyntaxProblem(OpenPath(), fmt::format("expected at most {} nested lists and objects",
                                                     MAX_JSON_DEPTH));
            return false;
        }
        auto [stored, step] = Store(std::move(container));
        open_.push_back({stored, std::move(step), {}, nullptr});
        return true;
    }

    bool Close() {
        // The container already sits in its parent, so closing only drops its frame.
        open_.pop_back();
        return true;
    }

    void SetSyntaxProblem(std::string place, std::string what) {
        document_.problems = {{std::move(place), std::move(what)}};
        document_.syntaxError = true;
    }

    JsonDocument document_;
    std::vector<Frame> open_;
};

} // namespace

std::string TextPlace::Describe() const {
    return fmt::format("line {}, column {}", line, column);
}

TextPlace PlaceOfByte(std::string_view text, std::size_t index) {
    const std::string_view before = text.substr(0, std::min(index, text.size()));
    const std::size_t lastNewline = before.rfind('\n');
    return {
        .line = 1 + static_cast<std::size_t>(std::ranges::count(before, '\n')),
        .column =
            lastNewline == std::string_view::npos ? before.size() + 1 : before.size() - lastNewline,
    };
}

JsonSyntaxFault SyntaxFaultAt(std::string_view text, std::size_t position,
                              std::string_view readerMessage) {
    // Turns the count of bytes read into a 0-based index: 4 bytes read means index 3. Zero is
    // kept, since subtracting from it would wrap to a huge value and place the fault at the end of
    // the text.
    return {.place = PlaceOfByte(text, position == 0 ? 0 : position - 1),
            .reason = ReaderReason(readerMessage)};
}

std::optional<JsonSyntaxFault> FindNulByte(std::string_view text) {
    const std::size_t nul = text.find('\0');
    if (nul == std::string_view::npos) {
        return std::nullopt;
    }
    return JsonSyntaxFault{.place = PlaceOfByte(text, nul),
                           .reason = "expected text, got a NUL byte"};
}

JsonDocument ParseJsonDocument(std::string_view text) {
    // Authored files are plain JSON, which the quick reader takes in a fraction of the time.
    // Anything else (a syntax fault among it) is read again by the full reader, so that the
    // document and its problems come out the same either way.
    if (!FindNulByte(text)) {
        DocumentBuilder plain;
        if (ReadPlainJson(text, plain) != PlainJsonRead::GaveUp) {
            return plain.Take();
        }
    }
    DocumentBuilder builder;
    if (const std::optional<JsonSyntaxFault> fault = ParseJsonEvents(text, builder)) {
        builder.SyntaxProblem(*fault);
    }
    return builder.Take();
}

std::string MemberPath(std::string_view parent, std::string_view key) {
    if (!IsPlainName(key)) {
        // Passing the key's full size turns shortening off, so long keys that differ only near the
        // end keep distinct paths.
        return fmt::format("{}[{}]", parent, QuoteForMessage(key, key.size()));
    }
    return parent.empty() ? std::string(key) : fmt::format("{}.{}", parent, key);
}

std::string IndexPath(std::string_view parent, std::size_t index) {
    // Made for every beat of a catalogue: plain appends cost less than a format.
    std::string path;
    path.reserve(parent.size() + 8);
    path.append(parent).append(1, '[').append(std::to_string(index)).append(1, ']');
    return path;
}

std::string QuoteForMessage(std::string_view text, std::size_t maxChars) {
    const bool shortened = text.size() > maxChars;
    const std::string shown(text.substr(0, maxChars));
    // The cut above counts bytes and can split a UTF-8 character. The replace handler writes
    // U+FFFD for such bytes, where the default one would throw.
    std::string quoted = Json(shown).dump(-1, ' ', false, Json::error_handler_t::replace);
    if (shortened) {
        // Goes inside the closing quote, so the result still reads as one quoted string.
        quoted.insert(quoted.size() - 1, "...");
    }
    return quoted;
}

} // namespace tamboro::platform
