/*
 * Turns JSON text into a document plus a list of placed problems. The nlohmann reader sends its
 * events to DocumentBuilder, which stores each value in the innermost open container and keeps a
 * stack of frames whose segments join into the path of the current place. Repeated members are
 * noted and parsing goes on, while a syntax error or too deep nesting stops it and leaves one
 * problem. The path and quoting helpers at the end serve the builder and are also open to other
 * code.
 */
#include "app/model/json_document.h"

#include <algorithm>
#include <fmt/format.h>
#include <utility>

namespace tamboro {
namespace {

using Json = nlohmann::json;

bool IsPlainName(std::string_view key) {
    const auto isNameChar = [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
               c == '_';
    };
    // An empty key or one that starts with a digit does not count as plain, so MemberPath writes
    // it in quoted brackets.
    return !key.empty() && !(key.front() >= '0' && key.front() <= '9') &&
           std::ranges::all_of(key, isNameChar);
}

struct LineColumn {
    std::size_t line = 1;
    std::size_t column = 1;
};

// `position` counts the characters read, the offending one included.
LineColumn LineColumnAt(std::string_view text, std::size_t position) {
    const std::size_t end = std::min(position == 0 ? 0 : position - 1, text.size());
    LineColumn at;
    for (std::size_t i = 0; i < end; ++i) {
        if (text[i] == '\n') {
            ++at.line;
            at.column = 1;
        } else {
            ++at.column;
        }
    }
    return at;
}

// The reader's own message without its "[json.exception...] parse error at ...: " prefix.
std::string SyntaxDetail(std::string_view message) {
    if (message.starts_with('[')) {
        if (const std::size_t close = message.find("] "); close != std::string_view::npos) {
            message.remove_prefix(close + 2);
        }
    }
    if (message.starts_with("parse error")) {
        if (const std::size_t colon = message.find(": "); colon != std::string_view::npos) {
            message.remove_prefix(colon + 2);
        }
    }
    return std::string(message);
}

// Builds the document from the reader's events, keeping the path of every open container so
// that a problem can name its place.
class DocumentBuilder final : public nlohmann::json_sax<Json> {
public:
    explicit DocumentBuilder(std::string_view text) : text_(text) {}

    // Moves the document out, so it is called once, after parsing has ended.
    JsonDocument Take() { return std::move(document_); }

    bool null() override { return Add(Json(nullptr)); }
    bool boolean(bool value) override { return Add(Json(value)); }
    bool number_integer(number_integer_t value) override { return Add(Json(value)); }
    bool number_unsigned(number_unsigned_t value) override { return Add(Json(value)); }
    bool number_float(number_float_t value, const string_t& /*text*/) override {
        return Add(Json(value));
    }
    bool string(string_t& value) override { return Add(Json(std::move(value))); }
    bool binary(binary_t& value) override { return Add(Json::binary(std::move(value))); }
    bool start_object(std::size_t /*elements*/) override { return Open(Json::object()); }
    bool start_array(std::size_t /*elements*/) override { return Open(Json::array()); }
    bool end_object() override { return Close(); }
    bool end_array() override { return Close(); }

    bool key(string_t& name) override {
        // The reader reports a key only inside an object, so a frame is open here.
        Frame& top = open_.back();
        if (top.container->contains(name)) {
            document_.problems.push_back(
                {OpenPath(),
                 fmt::format("expected each member once, got {} again", QuoteForMessage(name))});
        }
        // Kept until the value's own event arrives, when Store uses it as the slot's key.
        top.pendingKey = std::move(name);
        return true;
    }

    bool parse_error(std::size_t position, const std::string& /*lastToken*/,
                     const nlohmann::json::exception& error) override {
        SyntaxProblem(position, "invalid JSON: " + SyntaxDetail(error.what()));
        return false;
    }

private:
    struct Frame {
        // Points into the document tree. It stays valid because a parent receives no further
        // elements while one of its children is open, so its storage does not move.
        Json* container;
        std::string segment; // this container's step in the path: ".name", "[3]" or ""
        std::string pendingKey;
    };

    std::string OpenPath() const {
        std::string path;
        for (const Frame& frame : open_) {
            path += frame.segment;
        }
        // The root's segment is empty, so a path through an object member starts with a dot, as in
        // ".packs[0]", which becomes "packs[0]".
        if (path.starts_with('.')) {
            path.erase(0, 1);
        }
        return path.empty() ? "document" : path;
    }

    // Stores `value` where the open container expects it; returns it with its path step.
    std::pair<Json*, std::string> Store(Json&& value) {
        if (open_.empty()) {
            document_.root = std::move(value);
            return {&document_.root, ""};
        }
        Frame& top = open_.back();
        if (top.container->is_array()) {
            // Read before the push, when the size equals the index the new element will get.
            const std::size_t index = top.container->size();
            top.container->push_back(std::move(value));
            return {&top.container->back(), IndexPath("", index)};
        }
        // Finds the existing slot when the key is repeated, so the later value overwrites the
        // earlier one.
        Json& slot = (*top.container)[top.pendingKey];
        slot = std::move(value);
        // A placeholder parent makes MemberPath give the dotted form for plain names.
        const std::string step = MemberPath("_", top.pendingKey);
        // Drops the placeholder: "_.sku" leaves ".sku", and a quoted key leaves only its bracket
        // part.
        return {&slot, step.substr(1)};
    }

    bool Add(Json&& value) {
        Store(std::move(value));
        return true;
    }

    bool Open(Json&& container) {
        // Checked before storing: with 100 containers open the next one is refused, and returning
        // false makes the reader stop.
        if (open_.size() >= MAX_JSON_DEPTH) {
            SyntaxProblem(
                0, fmt::format("expected at most {} nested lists and objects", MAX_JSON_DEPTH));
            return false;
        }
        // Store must run before the push, since it places the value in the container that is on
        // top at that moment.
        auto [stored, segment] = Store(std::move(container));
        open_.push_back({stored, std::move(segment), {}});
        return true;
    }

    bool Close() {
        open_.pop_back();
        return true;
    }

    // Replaces any earlier problem: after a syntax error nothing else is reliable. Without a
    // position the problem is placed at the innermost open container.
    void SyntaxProblem(std::size_t position, std::string what) {
        std::string place = OpenPath();
        if (position > 0) {
            const LineColumn at = LineColumnAt(text_, position);
            place = fmt::format("line {}, column {}", at.line, at.column);
        }
        document_.problems = {{std::move(place), std::move(what)}};
        document_.syntaxError = true;
    }

    std::string_view text_;
    JsonDocument document_;
    std::vector<Frame> open_;
};

} // namespace

JsonDocument ParseJsonDocument(std::string_view text) {
    DocumentBuilder builder(text);
    // The returned flag is not needed, because the builder has already recorded any failure in the
    // document.
    Json::sax_parse(text.data(), text.data() + text.size(), &builder);
    return builder.Take();
}

std::string MemberPath(std::string_view parent, std::string_view key) {
    if (!IsPlainName(key)) {
        // Passing the key's full size as the limit keeps it from being shortened, so the path
        // still names the exact member.
        return fmt::format("{}[{}]", parent, QuoteForMessage(key, key.size()));
    }
    return parent.empty() ? std::string(key) : fmt::format("{}.{}", parent, key);
}

std::string IndexPath(std::string_view parent, std::size_t index) {
    return fmt::format("{}[{}]", parent, index);
}

std::string QuoteForMessage(std::string_view text, std::size_t maxChars) {
    const bool shortened = text.size() > maxChars;
    const std::string shown(text.substr(0, maxChars));
    // The cut counts bytes and may split a UTF-8 character. The replace handler substitutes
    // invalid bytes, where the default one would throw.
    std::string quoted = Json(shown).dump(-1, ' ', false, Json::error_handler_t::replace);
    if (shortened) {
        // Goes in before the closing quote, so the dots stand inside the literal.
        quoted.insert(quoted.size() - 1, "...");
    }
    return quoted;
}

} // namespace tamboro
