/*
 * Checks how JSON text is turned into a value or into problems that each carry a place and a
 * description. Syntax errors are placed by line and column and leave a single problem, while
 * repeated members are placed by their path and do not count as syntax errors. The document, value
 * and event readers are run on the same faulty texts to keep their wording alike. The helpers that
 * build places, paths and quoted values are also tested alone, since the messages are composed
 * from such parts.
 */
#include "platform/json_document.h"

#include <gtest/gtest.h>
#include <string>

namespace tamboro::platform {
namespace {

TEST(JsonDocument, ParsesAValidDocumentWithoutProblems) {
    const JsonDocument document = ParseJsonDocument(R"({"a": [1, {"b": "c"}], "d": null})");
    EXPECT_FALSE(document.syntaxError);
    EXPECT_TRUE(document.problems.empty());
    EXPECT_EQ(document.root["a"][1]["b"], "c");
    EXPECT_TRUE(document.root["d"].is_null());
}

TEST(JsonDocument, SyntaxErrorIsPlacedAtItsLineAndColumn) {
    struct Case {
        std::string text;
        std::string place;
    };
    // The column is that of the byte at which reading fails. In the third text the word breaks off
    // at column 10, so the line break at column 11 is at fault; 1e400 is complete at column 11,
    // where it proves too large for a double. Empty text fails at the very first place.
    const std::vector<Case> cases = {
        {"", "line 1, column 1"},
        {"{\"a\": }", "line 1, column 7"},
        {"{\n  \"a\": 1,\n  \"b\": tru\n}", "line 3, column 11"},
        {"[1, 2]\n]", "line 2, column 1"},
        {"{\"a\": 1e400}", "line 1, column 11"},
        // The reader would stop at a NUL silently and take what came before.
        {std::string("{}\0{\"x\"", 7), "line 1, column 3"},
        {std::string("{\"a\": 1}\n\0", 10), "line 2, column 1"},
    };
    for (const Case& c : cases) {
        const JsonDocument document = ParseJsonDocument(c.text);
        EXPECT_TRUE(document.syntaxError) << c.text;
        // Reading stops at the first fault, so there is one problem even if more follow; the next
        // lines index it.
        ASSERT_EQ(document.problems.size(), 1U) << c.text;
        EXPECT_EQ(document.problems[0].place, c.place) << c.text;
        // The JSON library's own prefix is stripped, so that messages do not depend on its
        // exception format.
        EXPECT_FALSE(document.problems[0].what.starts_with("[json.exception")) << c.text;
    }
}

// The document, value and event readers serve different inputs; a fault must read the same
// from each.
TEST(JsonDocument, EveryReaderPlacesAndWordsAFaultAlike) {
    // Covers an empty text, a broken word, a number out of range, a fault on the second line, a
    // NUL after a complete value, and a byte that is not valid UTF-8.
    const std::vector<std::string> texts = {
        "",          "{\"a\": tru}",          "{\"a\": 1e400}",
        "[1,\n 2,]", std::string("{}\0x", 4), "{\"a\": \"\xff\"}"};
    for (const std::string& text : texts) {
        const JsonDocument document = ParseJsonDocument(text);
        const ParsedJson<Json> value = ParseJsonValue(text);
        const ParsedJson<nlohmann::ordered_json> ordered =
            ParseJsonValue<nlohmann::ordered_json>(text);
        // A handler for the event reader, used here for the fault alone; the events themselves are
        // not looked at.
        json_document_detail::AcceptingSax accepting;
        const std::optional<JsonSyntaxFault> events = ParseJsonEvents(text, accepting);

        // All four results must report a fault before they are dereferenced below, hence one fatal
        // check.
        ASSERT_TRUE(value.fault && ordered.fault && events && document.syntaxError) << text;
        EXPECT_TRUE(value.value.is_null()) << text;
        EXPECT_EQ(document.problems.at(0).place, value.fault->place.Describe()) << text;
        // The document reader puts its own words in front of the shared reason, and that is the
        // one difference allowed.
        EXPECT_EQ(document.problems.at(0).what, "invalid JSON: " + value.fault->reason) << text;
        EXPECT_EQ(ordered.fault->place.Describe(), value.fault->place.Describe()) << text;
        EXPECT_EQ(events->place.Describe(), value.fault->place.Describe()) << text;
        EXPECT_EQ(events->reason, value.fault->reason) << text;
        EXPECT_FALSE(value.fault->reason.starts_with("[json.exception")) << text;
        EXPECT_FALSE(value.fault->reason.starts_with("parse error")) << text;
    }
}

TEST(JsonDocument, PlacesCountLinesAndBytesFromOne) {
    const std::string text = "ab\ncd\n";
    EXPECT_EQ(PlaceOfByte(text, 0).Describe(), "line 1, column 1");
    EXPECT_EQ(PlaceOfByte(text, 2).Describe(), "line 1, column 3");
    EXPECT_EQ(PlaceOfByte(text, 3).Describe(), "line 2, column 1");
    EXPECT_EQ(PlaceOfByte(text, 6).Describe(), "line 3, column 1");
    // An offset past the end is treated as the end, so 99 gives the same place as 6, the length of
    // the text.
    EXPECT_EQ(PlaceOfByte(text, 99).Describe(), "line 3, column 1");
}

TEST(JsonDocument, DuplicateMembersArePlacedAtTheirObject) {
    const JsonDocument document = ParseJsonDocument(
        R"({"packs": [{"x": 1}, {"sku": 1, "odd key": {"n": 1, "n": 2}, "sku": 2}]})");
    EXPECT_FALSE(document.syntaxError);
    ASSERT_EQ(document.problems.size(), 2U);
    // The path leads to the object holding the repeated member, not to the member. The inner
    // object comes first because its repetition is met before the second "sku".
    EXPECT_EQ(document.problems[0].place, R"(packs[1]["odd key"])");
    EXPECT_EQ(document.problems[0].what, R"(expected each member once, got "n" again)");
    EXPECT_EQ(document.problems[1].place, "packs[1]");
    EXPECT_EQ(document.problems[1].what, R"(expected each member once, got "sku" again)");
}

TEST(JsonDocument, NestingBeyondTheLimitIsASyntaxProblem) {
    // One level more than allowed, with matching brackets, so depth is the only thing wrong with
    // the text.
    const std::string deep =
        std::string(MAX_JSON_DEPTH + 1, '[') + std::string(MAX_JSON_DEPTH + 1, ']');
    const JsonDocument document = ParseJsonDocument(deep);
    EXPECT_TRUE(document.syntaxError);
    ASSERT_EQ(document.problems.size(), 1U);
    EXPECT_NE(document.problems[0].what.find("nested"), std::string::npos);

    // Exactly the limit is still accepted, which makes the bound inclusive.
    const std::string allowed = std::string(MAX_JSON_DEPTH, '[') + std::string(MAX_JSON_DEPTH, ']');
    EXPECT_FALSE(ParseJsonDocument(allowed).syntaxError);
}

TEST(JsonDocument, PathsQuoteKeysThatAreNotPlainNames) {
    // Without a parent path there is no leading dot.
    EXPECT_EQ(MemberPath("", "packs"), "packs");
    EXPECT_EQ(MemberPath("packs[0]", "sku"), "packs[0].sku");
    EXPECT_EQ(MemberPath("packs[0]", "two words"), R"(packs[0]["two words"])");
    // A key that starts with a digit, or is empty, would be ambiguous after a dot and goes into
    // brackets and quotes instead.
    EXPECT_EQ(MemberPath("a", "1st"), R"(a["1st"])");
    EXPECT_EQ(MemberPath("a", ""), R"(a[""])");
    EXPECT_EQ(IndexPath("packs", 3), "packs[3]");
}

TEST(JsonDocument, QuotedValuesAreEscapedAndShortened) {
    EXPECT_EQ(QuoteForMessage("x-x"), "\"x-x\"");
    EXPECT_EQ(QuoteForMessage("a\"b\n"), R"("a\"b\n")");
    // The limit applies to the text before the quotes and dots are added.
    EXPECT_EQ(QuoteForMessage("abcdef", 3), "\"abc...\"");
    // A cut through a multi-byte character still gives valid text.
    EXPECT_EQ(QuoteForMessage("\xc3\xa9\xc3\xa9", 3), "\"\xc3\xa9\xef\xbf\xbd...\"");
}

} // namespace
} // namespace tamboro::platform
