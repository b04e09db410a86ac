/*
 * Checks the text form of the preference store: a JSON object whose members are strings, read by
 * ParsePreferenceText and written by FormatPreferenceText. A parse result carries values, warnings
 * and an optional fault, and the malformed texts tried here give a fault and no values. The table
 * of bad texts fixes the line and column in the message, two further tests fix its wording and its
 * behaviour on very deep input, and the last two send values through both functions.
 */
#include "platform/prefs/preference_text.h"

#include <gtest/gtest.h>
#include <ostream>
#include <string>

namespace tamboro::platform {
namespace {

// The place is that of the last byte read: the end of the offending token.
struct PlaceCase {
    std::string text;
    std::string place;
};

void PrintTo(const PlaceCase& placeCase, std::ostream* out) {
    *out << placeCase.place;
}

class PreferenceTextFaultPlace : public ::testing::TestWithParam<PlaceCase> {};

TEST_P(PreferenceTextFaultPlace, NamesLineAndColumnWhereReadingStopped) {
    const PreferenceTextParse parsed = ParsePreferenceText(GetParam().text);

    ASSERT_TRUE(parsed.fault.has_value());
    EXPECT_NE(parsed.fault->find("not valid JSON at " + GetParam().place + ": "), std::string::npos)
        << *parsed.fault;
    // A fault discards members already read: the second and third texts hold a complete "a" before
    // the error, yet no value comes back.
    EXPECT_TRUE(parsed.values.empty());
}

INSTANTIATE_TEST_SUITE_P(Texts, PreferenceTextFaultPlace,
                         ::testing::Values(PlaceCase{"x", "line 1, column 1"},
                                           PlaceCase{"{\"a\":\"1\",}", "line 1, column 10"},
                                           PlaceCase{"{\n\"a\":\"1\"\n\"b\":\"2\"}",
                                                     "line 3, column 3"},
                                           PlaceCase{"{\r\n  \"a\" \"1\"}", "line 2, column 9"},
                                           PlaceCase{"{\n", "line 2, column 1"}));

TEST(PreferenceText, FaultIsReportedWithoutLibraryPrefix) {
    const PreferenceTextParse parsed = ParsePreferenceText("{\"a\":");

    ASSERT_TRUE(parsed.fault.has_value());
    EXPECT_EQ(parsed.fault->find("json.exception"), std::string::npos) << *parsed.fault;
    EXPECT_EQ(parsed.fault->find("parse error"), std::string::npos) << *parsed.fault;
}

// With 200000 open brackets, a parser that recursed per level could exhaust the stack, and one
// that read to the end would report a syntax error. The expected faults name the first value of
// the wrong type instead.
TEST(PreferenceText, DeepNestingStopsAtFirstWrongValue) {
    const std::string deepRoot(200000, '[');
    const std::string deepMember = "{\"a\":" + std::string(200000, '{');

    EXPECT_EQ(ParsePreferenceText(deepRoot).fault,
              "the top level holds an array, expected an object");
    EXPECT_EQ(ParsePreferenceText(deepMember).fault,
              "member \"a\" holds an object, expected a string");
}

// The values cover what needs escaping: control characters, quotes, backslashes and text that is
// itself JSON. The NUL is appended as a separate string because a literal passed as a C string
// would end at it.
TEST(PreferenceText, FormattedTextReadsBackAsSameValues) {
    const PreferenceValues values = {
        {"", "empty key"},
        {"control", std::string("\x01\x1f\n\t") + std::string(1, '\0')},
        {"quotes", R"({"metroSpeed":90,"s":"a\"b"})"},
        {"unicode", "üñí 🥁 \u2028"},
    };

    const PreferenceTextParse parsed = ParsePreferenceText(FormatPreferenceText(values));

    EXPECT_FALSE(parsed.fault.has_value());
    EXPECT_TRUE(parsed.warnings.empty());
    EXPECT_EQ(parsed.values, values);
}

TEST(PreferenceText, EmptyObjectIsEmptyStoreAndEmptyValuesFormatAsEmptyObject) {
    EXPECT_EQ(FormatPreferenceText({}), "{}\n");
    const PreferenceTextParse parsed = ParsePreferenceText(" {} \n");
    EXPECT_FALSE(parsed.fault.has_value());
    EXPECT_TRUE(parsed.values.empty());
}

} // namespace
} // namespace tamboro::platform
