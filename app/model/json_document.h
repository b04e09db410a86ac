#pragma once

#include <cstddef>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

namespace tamboro {

/// One problem found while parsing: where it is and what was expected there.
struct JsonProblem {
    std::string place; // a document path ("packs[0].sku") or "line L, column C"
    std::string what;
};

/// A parsed JSON document and the problems met while reading it.
struct JsonDocument {
    nlohmann::json root;
    std::vector<JsonProblem> problems;
    bool syntaxError =
        false; // when set, `root` is incomplete and only the syntax problem is listed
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

} // namespace tamboro
