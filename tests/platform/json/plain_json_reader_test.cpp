/*
 * Checks a quick JSON reader for a plain subset against the full reader, by running both on the
 * same texts and comparing what they report. `EventRecorder` turns each parser event into a line
 * of text, so two runs agree when their lists are equal. Texts in the subset must give equal
 * lists, and texts outside it must make the quick reader give up. The last two tests cover a
 * handler that stops the reading, and whole documents, where values and fault messages must match
 * those of the value reader.
 */
#include "platform/json/plain_json_reader.h"
#include "platform/json_document.h"

#include <bit>
#include <cstdint>
#include <fmt/format.h>
#include <gtest/gtest.h>
#include <ostream>
#include <string>
#include <vector>

namespace tamboro::platform {
namespace {

// Writes down every event, so that two readers can be compared event by event.
class EventRecorder {
public:
    std::vector<std::string> events;

    bool null() { return Note("null"); }
    bool boolean(bool value) { return Note(value ? "true" : "false"); }
    // Signed and unsigned numbers get different labels, so a reader that reports the right value
    // through the wrong event still fails the comparison.
    bool number_integer(Json::number_integer_t value) { return Note(fmt::format("int {}", value)); }
    bool number_unsigned(Json::number_unsigned_t value) {
        return Note(fmt::format("unsigned {}", value));
    }
    bool number_float(Json::number_float_t value, const Json::string_t& /*text*/) {
        // The bits are written, not the decimal value, so a difference in the last bit shows and
        // -0.0 (8000000000000000) differs from 0.0 (0000000000000000). 92.5 is noted as "float
        // 4057200000000000".
        return Note(fmt::format("float {:016x}", std::bit_cast<std::uint64_t>(value)));
    }
    bool string(Json::string_t& value) { return Note("string " + value); }
    bool binary(Json::binary_t& /*value*/) { return Note("binary"); }
    // The doubled brace is fmt's escape for a single one. The count is part of the event, so both
    // readers must pass the same number, whatever it is.
    bool start_object(std::size_t elements) { return Note(fmt::format("{{ {}", elements)); }
    bool key(Json::string_t& name) { return Note("key " + name); }
    bool end_object() { return Note("}"); }
    bool start_array(std::size_t elements) { return Note(fmt::format("[ {}", elements)); }
    bool end_array() { return Note("]"); }

private:
    // Returning true tells the reader to go on; a handler returns false to stop it.
    bool Note(std::string event) {
        events.push_back(std::move(event));
        return true;
    }
};

struct PlainCase {
    std::string name;
    std::string text;
};

// Failures name the case and show its text, not the bytes of the struct.
void PrintTo(const PlainCase& c, std::ostream* out) {
    *out << c.name << ": " << testing::PrintToString(c.text);
}

std::string CaseName(const testing::TestParamInfo<PlainCase>& info) {
    return info.param.name;
}

// Texts the quick reader takes: it must give the very events the full reader gives.
class PlainJsonIsRead : public testing::TestWithParam<PlainCase> {};

TEST_P(PlainJsonIsRead, WithTheEventsOfTheFullReader) {
    const std::string& text = GetParam().text;
    EventRecorder plain;
    // The result is asserted first, since the events of a reading that gave up would not be worth
    // comparing.
    ASSERT_EQ(ReadPlainJson(text, plain), PlainJsonRead::Read);
    EventRecorder full;
    ASSERT_FALSE(ParseJsonEvents(text, full));
    EXPECT_EQ(plain.events, full.events);
}

// The longest integers here have eighteen digits, which always fit a signed 64-bit number;
// nineteen digits may not.
INSTANTIATE_TEST_SUITE_P(
    JsonTexts, PlainJsonIsRead,
    testing::Values(
        PlainCase{"Beat", R"({"hh": "x-x-", "sn": "----", "bd": "x---"})"},
        PlainCase{"NestedWithWhitespace",
                  "\t{ \"packs\" :\r\n [ { \"a\" : [ ] , \"b\" : { } } ] }\n"},
        PlainCase{"Scalars", "[true, false, null, \"\", 0, -0, 7, -7]"},
        PlainCase{"LongestPlainIntegers", "[999999999999999999, -999999999999999999]"},
        PlainCase{"Floats",
                  "[92.5, -0.0, 1e3, 2.5E-3, 1E+2, 0.30000000000000004, 1.7976931348623157e308]"},
        PlainCase{"SimpleEscapes", R"(["\"\\\/\b\f\n\r\t", "a\nb"])"},
        PlainCase{"Utf8",
                  "[\"\xc3\xa9 \xe2\x80\x93 \xef\xbf\xbd \xf0\x9f\xa5\x81 \xf4\x8f\xbf\xbf\x7f\"]"},
        PlainCase{"DuplicateMembers", R"({"a": 1, "a": 2})"}, PlainCase{"TopLevelScalar", " 42 "}),
    CaseName);

// Texts outside the plain subset, valid JSON or not: the quick reader gives up on them and
// leaves them to the full reader.
class PlainJsonGivesUp : public testing::TestWithParam<PlainCase> {};

TEST_P(PlainJsonGivesUp, OnTextOutsideThePlainSubset) {
    EventRecorder plain;
    // Only the result is checked. Events recorded before the reader gave up are not compared with
    // anything.
    EXPECT_EQ(ReadPlainJson(GetParam().text, plain), PlainJsonRead::GaveUp);
}

// The two texts with a NUL byte pass their length, because a string built from the bare literal
// would end at that byte: "{}\0" would shrink to the valid "{}". IntegerOfNineteenDigits would fit
// 64 bits but is still left to the full reader. The bytes of PastTheLastCodePoint spell U+110000,
// one past the end of Unicode, and those of Surrogate U+D800.
INSTANTIATE_TEST_SUITE_P(
    JsonTexts, PlainJsonGivesUp,
    testing::Values(
        PlainCase{"Empty", ""}, PlainCase{"Blank", " \n"},
        PlainCase{"UnicodeEscape", R"(["\u00e9"])"}, PlainCase{"UnknownEscape", R"(["\q"])"},
        PlainCase{"EscapeAtTheEnd", "[\"\\"}, PlainCase{"ControlCharacter", "[\"a\tb\"]"},
        PlainCase{"NulInString", std::string("[\"a\0\"]", 6)},
        PlainCase{"NulAfterTheValue", std::string("{}\0", 3)},
        PlainCase{"UnterminatedString", "[\"abc"}, PlainCase{"ByteOrderMark", "\xef\xbb\xbf{}"},
        PlainCase{"LoneContinuationByte", "[\"\x80\"]"},
        PlainCase{"OverlongSlash", "[\"\xc0\xaf\"]"},
        PlainCase{"OverlongThreeBytes", "[\"\xe0\x80\xaf\"]"},
        PlainCase{"Surrogate", "[\"\xed\xa0\x80\"]"},
        PlainCase{"PastTheLastCodePoint", "[\"\xf4\x90\x80\x80\"]"},
        PlainCase{"TruncatedSequence", "[\"\xe2\x80\"]"},
        PlainCase{"IntegerOfNineteenDigits", "[1234567890123456789]"},
        PlainCase{"LeadingZero", "[01]"}, PlainCase{"BareMinus", "[-]"},
        PlainCase{"NoFractionDigits", "[1.]"}, PlainCase{"NoExponentDigits", "[1e]"},
        PlainCase{"LeadingDot", "[.5]"}, PlainCase{"FloatOverflow", "[1e400]"},
        PlainCase{"PlusSign", "[+1]"}, PlainCase{"PartLiteral", "[tru]"},
        PlainCase{"LiteralRunOn", "[truex]"}, PlainCase{"TwoValues", "1 2"},
        PlainCase{"TrailingComma", "[1,]"}, PlainCase{"TrailingMemberComma", R"({"a": 1,})"},
        PlainCase{"MissingColon", R"({"a" 1})"}, PlainCase{"KeyNotAString", "{a: 1}"},
        PlainCase{"Unclosed", "[[1]"}, PlainCase{"ClosedTwice", "[1]]"},
        PlainCase{"Mismatched", "[1}"}),
    CaseName);

// A handler that refuses an event stops both readers at the same event.
TEST(PlainJsonReader, StopsWhereTheHandlerRefuses) {
    // The recorder's methods are not virtual: this `start_array` hides the inherited one, and is
    // reached only by a reader that calls the handler through its own type.
    struct RefusingSecondArray : EventRecorder {
        std::size_t arrays = 0;
        bool start_array(std::size_t elements) {
            // Noted before the refusal, so the refused array is the last event in the list. The
            // array of "a" makes the count 1 and goes on; that of "b" makes it 2 and stops.
            EventRecorder::start_array(elements);
            return ++arrays < 2;
        }
    };
    // The broken literal after the refused array shows that neither reader goes on: reaching it
    // would be a syntax fault instead of a stop.
    const std::string text = R"({"a": [1], "b": [2], "c": tru})";
    RefusingSecondArray plain;
    EXPECT_EQ(ReadPlainJson(text, plain), PlainJsonRead::Stopped);
    RefusingSecondArray full;
    EXPECT_FALSE(ParseJsonEvents(text, full));
    EXPECT_EQ(plain.events, full.events);
}

// Whichever reader reads a text, the document comes out the same as the value reader's.
TEST(PlainJsonReader, DocumentsMatchTheValueReaderOnMixedTexts) {
    const std::vector<std::string> texts = {
        R"({"packs": [{"sku": "A", "bpm": 92.5, "even": [{"hh": "x-x-"}]}]})",
        R"({"name": "caf\u00e9", "n": 12345678901234567890})",
        "{\"a\": [1, 2,]}",
        "{\"a\": \"\xc3\xa9\"}",
        "{\"a\": \"\xc3\"}",
        "[1e400]",
    };
    for (const std::string& text : texts) {
        const JsonDocument document = ParseJsonDocument(text);
        const ParsedJson<Json> value = ParseJsonValue(text);
        EXPECT_EQ(document.syntaxError, value.fault.has_value()) << text;
        if (value.fault) {
            // Asserted because the next lines read the first problem. A failure here ends the
            // whole test, so later texts are not tried.
            ASSERT_EQ(document.problems.size(), 1U) << text;
            EXPECT_EQ(document.problems[0].place, value.fault->place.Describe()) << text;
            EXPECT_EQ(document.problems[0].what, "invalid JSON: " + value.fault->reason) << text;
        } else {
            EXPECT_TRUE(document.problems.empty()) << text;
            EXPECT_EQ(document.root, value.value) << text;
        }
    }
}

} // namespace
} // namespace tamboro::platform
