#pragma once

// JSON with diagnostics: every reader of a JSON input (catalogue, kit map, preferences,
// the player record) parses through here, so a fault is placed and worded the same way
// everywhere: "line L, column C" for a syntax fault, a document path ("packs[0].sku") for a
// fault in a value.

#include <cstddef>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tamboro::platform {

using Json = nlohmann::json;

/// A place in a text, both counted from 1. Columns count bytes.
struct TextPlace {
    std::size_t line = 1;
    std::size_t column = 1;

    /// "line L, column C".
    std::string Describe() const;
};

/// The place of the byte at `index` (0-based) of `text`; past the end, the place just after
/// the last byte.
TextPlace PlaceOfByte(std::string_view text, std::size_t index);

/// Where and why a text is not JSON.
struct JsonSyntaxFault {
    TextPlace place;
    /// The reader's own words, e.g. "syntax error while parsing value - invalid literal;
    /// last read: 'tru'", without its "[json.exception...] parse error at ...: " prefix.
    std::string reason;
};

/// The fault of a reader error; `position` counts the bytes read, the offending one
/// included (the reader's own count).
JsonSyntaxFault SyntaxFaultAt(std::string_view text, std::size_t position,
                              std::string_view readerMessage);

/// A NUL byte in `text`, as a fault: JSON text never holds one, and the reader would take it
/// for the end of the text and ignore whatever follows.
std::optional<JsonSyntaxFault> FindNulByte(std::string_view text);

namespace json_document_detail {

// Passes the reader's events on to `handler` and keeps its syntax fault.
template <class Handler>
class FaultKeepingSax {
public:
    explicit FaultKeepingSax(std::string_view text, Handler& handler)
        : text_(text), handler_(handler) {}

    bool null() { return handler_.null(); }
    bool boolean(bool value) { return handler_.boolean(value); }
    bool number_integer(Json::number_integer_t value) { return handler_.number_integer(value); }
    bool number_unsigned(Json::number_unsigned_t value) { return handler_.number_unsigned(value); }
    bool number_float(Json::number_float_t value, const Json::string_t& text) {
        return handler_.number_float(value, text);
    }
    bool string(Json::string_t& value) { return handler_.string(value); }
    bool binary(Json::binary_t& value) { return handler_.binary(value); }
    bool start_object(std::size_t elements) { return handler_.start_object(elements); }
    bool key(Json::string_t& name) { return handler_.key(name); }
    bool end_object() { return handler_.end_object(); }
    bool start_array(std::size_t elements) { return handler_.start_array(elements); }
    bool end_array() { return handler_.end_array(); }
    bool parse_error(std::size_t position, const std::string& /*lastToken*/,
                     const Json::exception& error) {
        fault_ = SyntaxFaultAt(text_, position, error.what());
        return false;
    }

    std::optional<JsonSyntaxFault> TakeFault() { return std::move(fault_); }

private:
    std::string_view text_;
    Handler& handler_;
    std::optional<JsonSyntaxFault> fault_;
};

// Takes every event: for finding where a text stops being JSON.
struct AcceptingSax {
    bool null() { return true; }
    bool boolean(bool /*value*/) { return true; }
    bool number_integer(Json::number_integer_t /*value*/) { return true; }
    bool number_unsigned(Json::number_unsigned_t /*value*/) { return true; }
    bool number_float(Json::number_float_t /*value*/, const Json::string_t& /*text*/) {
        return true;
    }
    bool string(Json::string_t& /*value*/) { return true; }
    bool binary(Json::binary_t& /*value*/) { return true; }
    bool start_object(std::size_t /*elements*/) { return true; }
    bool key(Json::string_t& /*name*/) { return true; }
    bool end_object() { return true; }
    bool start_array(std::size_t /*elements*/) { return true; }
    bool end_array() { return true; }
};

} // namespace json_document_detail

/// Feeds the reader's events for `text` to `handler` (the reader's event interface without
/// parse_error) and returns the syntax fault, if any. A handler that returns false from an
/// event stops the reading; that is not a syntax fault. Never throws.
/// @code
///   MySax sax;
///   if (auto fault = ParseJsonEvents(text, sax)) { Log::Error(fault->place.Describe()); }
/// @endcode
template <class Handler>
std::optional<JsonSyntaxFault> ParseJsonEvents(std::string_view text, Handler& handler) {
    if (std::optional<JsonSyntaxFault> nul = FindNulByte(text)) {
        return nul;
    }
    json_document_detail::FaultKeepingSax<Handler> sax(text, handler);
    Json::sax_parse(text.data(), text.data() + text.size(), &sax);
    return sax.TakeFault();
}

/// A whole parsed value, or why the text is not JSON.
template <class J>
struct ParsedJson {
    J value;
    std::optional<JsonSyntaxFault> fault; ///< when set, `value` is null
};

/// Parses `text` as one JSON value of type J (Json or nlohmann::ordered_json). Never throws.
template <class J = Json>
ParsedJson<J> ParseJsonValue(std::string_view text) {
    ParsedJson<J> parsed;
    parsed.fault = FindNulByte(text);
    if (parsed.fault) {
        return parsed;
    }
    try {
        parsed.value = J::parse(text.begin(), text.end());
    } catch (const typename J::exception& error) {
        // The value reader gives no place for some faults (a number too large); the event
        // reader places every one, so read again to find it.
        json_document_detail::AcceptingSax accepting;
        parsed.fault = ParseJsonEvents(text, accepting);
        if (!parsed.fault) {
            parsed.fault = SyntaxFaultAt(text, text.size(), error.what());
        }
        parsed.value = nullptr;
    }
    return parsed;
}

/// One problem found while parsing: where it is and what was expected there.
struct JsonProblem {
    std::string place; // a document path ("packs[0].sku") or "line L, column C"
    std::string what;
};

/// A parsed JSON document and the problems met while reading it.
struct JsonDocument {
    Json root;
    std::vector<JsonProblem> problems;
    /// When set, `root` is incomplete and only the syntax problem is listed.
    bool syntaxError = false;
};

/// Containers nested deeper than this are a syntax problem (no authored file comes close).
inline constexpr std::size_t MAX_JSON_DEPTH = 100;

/// Parses strict JSON text. A syntax error is one problem placed at its line and column; a
/// member that appears twice in one object is a problem placed at that object (the last
/// value is kept, as JSON readers usually do).
JsonDocument ParseJsonDocument(std::string_view text);

/// The path of member `key` of the value at `parent`: "parent.key", or parent["odd key"]
/// for a key that is not a plain name; just the key at the root (empty parent).
std::string MemberPath(std::string_view parent, std::string_view key);

/// The path of element `index` of the list at `parent`: "parent[index]".
std::string IndexPath(std::string_view parent, std::size_t index);

/// A JSON string literal of `text` for messages, shortened past `maxChars` characters.
std::string QuoteForMessage(std::string_view text, std::size_t maxChars = 40);

} // namespace tamboro::platform
