/*
 * Checks how plain structs are written as JSON text and how JSON text is laid over an existing
 * struct. A struct lists its fields in VisitFields, which calls a visitor with each name and a
 * reference to the field, and both directions run through that one list. Reading changes only the
 * fields whose members are present and of the right kind. A wrong member adds a warning and leaves
 * its field alone, while text that is not a JSON object sets an error and changes nothing. The
 * result carries these messages back, and the helpers log nothing themselves.
 */
#include "platform/json_record.h"
#include "platform/log.h"

#include <cstdint>
#include <gtest/gtest.h>
#include <ostream>
#include <string>
#include <vector>

namespace tamboro::platform {
namespace {

// One field for each basic kind. The scalar and string defaults are not zero or empty, so a field
// that was wrongly cleared differs from one left alone.
struct Example {
    int a = 1;
    bool b = true;
    std::string c = "x";
    std::vector<int> d{0, 0};

    // The visitor receives the field itself and not a copy, so the same function serves for
    // writing and for reading. The order of the calls is the order of the members in the text.
    template <class V>
    void VisitFields(V& v) {
        v("a", a);
        v("b", b);
        v("c", c);
        v("d", d);
    }
    // Compares field by field, so a field added later takes part in the checks by itself.
    bool operator==(const Example&) const = default;
};

// Twelve fields of mixed kinds, shaped like the app's stored settings record.
struct Settings {
    std::int32_t metroSpeed = 90;
    std::int32_t metroSpeedStyle = 0;
    bool isMetroLineEnabled = true;
    bool isMetroClickEnabled = true;
    bool isDrumFlashEnabled = true;
    bool isDrumsEnabled = true;
    bool isSwingEnabled = false;
    bool isStickingEnabled = false;
    bool isLeftHandSticking = false;
    std::string currentVariationSKU = "RFV01";
    std::vector<std::int32_t> currentPickerSettings{0, 0, 0, 0};
    bool isFtueComplete = false;

    // The strings are the names in the stored text. Changing one makes the member in older text
    // unknown, and unknown members are ignored without a warning. The order has to match
    // kDefaultSettingsText.
    template <class V>
    void VisitFields(V& v) {
        v("metroSpeed", metroSpeed);
        v("metroSpeedStyle", metroSpeedStyle);
        v("isMetroLineEnabled", isMetroLineEnabled);
        v("isMetroClickEnabled", isMetroClickEnabled);
        v("isDrumFlashEnabled", isDrumFlashEnabled);
        v("isDrumsEnabled", isDrumsEnabled);
        v("isSwingEnabled", isSwingEnabled);
        v("isStickingEnabled", isStickingEnabled);
        v("isLeftHandSticking", isLeftHandSticking);
        v("currentVariationSKU", currentVariationSKU);
        v("currentPickerSettings", currentPickerSettings);
        v("isFtueComplete", isFtueComplete);
    }
    bool operator==(const Settings&) const = default;
};

// Covers the kinds that Example lacks. Both defaults are exact in binary, so comparing them with
// == is sound.
struct Numbers {
    float f = 0.5F;
    double g = 0.25;
    std::vector<std::string> names;
    std::vector<std::vector<int>> grid;
    // The elements of this vector are packed bits reached through proxy objects and not plain bool
    // references, so it is a case of its own beside the other vectors.
    std::vector<bool> flags;

    template <class V>
    void VisitFields(V& v) {
        v("f", f);
        v("g", g);
        v("names", names);
        v("grid", grid);
        v("flags", flags);
    }
    bool operator==(const Numbers&) const = default;
};

// Gives a const visit as well, which the writer prefers.
struct ConstVisited {
    int a = 7;
    template <class V>
    void VisitFields(V& v) {
        v("a", a);
    }
    // This overload passes a const field, so it can serve a writer but not a reader.
    template <class V>
    void VisitFields(V& v) const {
        v("a", a);
    }
};

// The compiler joins the pieces into one string without line breaks. It has to equal the defaults
// of Settings exactly, in order and in value.
constexpr const char* kDefaultSettingsText =
    R"({"metroSpeed":90,"metroSpeedStyle":0,"isMetroLineEnabled":true,"isMetroClickEnabled":true,)"
    R"("isDrumFlashEnabled":true,"isDrumsEnabled":true,"isSwingEnabled":false,"isStickingEnabled":false,)"
    R"("isLeftHandSticking":false,"currentVariationSKU":"RFV01","currentPickerSettings":[0,0,0,0],)"
    R"("isFtueComplete":false})";

TEST(WriteJsonRecord, WritesMembersInVisitingOrderWithoutSpaces) {
    EXPECT_EQ(WriteJsonRecord(Example{}), R"({"a":1,"b":true,"c":"x","d":[0,0]})");
    EXPECT_EQ(WriteJsonRecord(Settings{}), kDefaultSettingsText);
}

TEST(WriteJsonRecord, WritesConstRecordsEitherWay) {
    // Example has only the non-const VisitFields, so writing a const object shows that a record
    // need not offer a const visit.
    const Example example{.a = -3, .b = false, .c = "q\"r", .d = {}};
    const ConstVisited constVisited;

    EXPECT_EQ(WriteJsonRecord(example), R"({"a":-3,"b":false,"c":"q\"r","d":[]})");
    EXPECT_EQ(WriteJsonRecord(constVisited), R"({"a":7})");
}

TEST(WriteJsonRecord, FloatsAreWrittenAsShortestTextThatReadsBack) {
    // The float and the double nearest to 0.1 are different values. A float widened to double
    // before writing would come out as 0.10000000149011612.
    const Numbers numbers{.f = 0.1F, .g = 0.1, .names = {"a"}, .grid = {{1}, {}}, .flags = {true}};

    EXPECT_EQ(WriteJsonRecord(numbers),
              R"({"f":0.1,"g":0.1,"names":["a"],"grid":[[1],[]],"flags":[true]})");
}

TEST(WriteJsonRecord, StringThatIsNotUtf8IsWrittenWithReplacementCharacter) {
    const Example example{.a = 1, .b = true, .c = "a\xff", .d = {}};

    // The byte 0xFF cannot occur in UTF-8 and becomes U+FFFD, the three bytes EF BF BD. Writing
    // goes on instead of failing, but such a string does not read back as it was.
    EXPECT_EQ(WriteJsonRecord(example), "{\"a\":1,\"b\":true,\"c\":\"a\xEF\xBF\xBD\",\"d\":[]}");
}

TEST(OverwriteJsonRecord, WrittenTextReadsBackAsSameRecord) {
    // Each field differs from its default, so one that is missed in either direction keeps the
    // default in "read" and breaks the comparison.
    const Settings changed{.metroSpeed = 132,
                           .metroSpeedStyle = 2,
                           .isMetroLineEnabled = false,
                           .isMetroClickEnabled = false,
                           .isDrumFlashEnabled = false,
                           .isDrumsEnabled = false,
                           .isSwingEnabled = true,
                           .isStickingEnabled = true,
                           .isLeftHandSticking = true,
                           .currentVariationSKU = "ÜBER-7",
                           .currentPickerSettings = {3, -1, 2, 9},
                           .isFtueComplete = true};
    Settings read;

    const JsonReadResult result = OverwriteJsonRecord(WriteJsonRecord(changed), read);

    EXPECT_TRUE(result.IsClean());
    EXPECT_EQ(read, changed);
}

TEST(OverwriteJsonRecord, OnlyNamedMembersReplaceFieldsAndUnknownOnesAreIgnored) {
    Settings settings;
    LogCapture capture;

    const JsonReadResult result = OverwriteJsonRecord(
        R"({"future":{"x":[1]},"metroSpeed":120,"metrospeed":5,"isFtueComplete":true})", settings);

    EXPECT_TRUE(result.isObject);
    EXPECT_TRUE(result.warnings.empty());
    EXPECT_TRUE(result.error.empty());
    // Built from the defaults plus the two named changes, so a change to another field would show
    // as well.
    Settings expected;
    expected.metroSpeed = 120;
    expected.isFtueComplete = true;
    EXPECT_EQ(settings, expected);
    EXPECT_TRUE(capture.Lines().empty()); // the helpers leave logging to the caller
}

TEST(OverwriteJsonRecord, ArrayOfAnyLengthReplacesWholeVector) {
    Example example;
    ASSERT_TRUE(OverwriteJsonRecord(R"({"d":[7]})", example).IsClean());
    // The default holds two zeros. Copying element by element would leave 7 and 0, so a single 7
    // shows that the whole vector was replaced.
    EXPECT_EQ(example.d, std::vector<int>{7});
    ASSERT_TRUE(OverwriteJsonRecord(R"({"d":[]})", example).IsClean());
    EXPECT_TRUE(example.d.empty());
}

TEST(OverwriteJsonRecord, Int32LimitsFitAndFloatFieldsTakeAnyNumber) {
    Example example;
    ASSERT_TRUE(OverwriteJsonRecord(R"({"a":2147483647})", example).IsClean());
    EXPECT_EQ(example.a, 2147483647);
    ASSERT_TRUE(OverwriteJsonRecord(R"({"a":-2147483648})", example).IsClean());
    // Written as a subtraction because 2147483648 does not fit an int, so the plain negative
    // literal would have a wider type.
    EXPECT_EQ(example.a, -2147483647 - 1);

    Numbers numbers;
    // A whole number is accepted for a float field, though a fraction is not accepted for an
    // integer field. The second value fits a double but lies far beyond the float range.
    ASSERT_TRUE(OverwriteJsonRecord(R"({"f":3,"g":-1e300})", numbers).IsClean());
    EXPECT_EQ(numbers.f, 3.0F);
    EXPECT_EQ(numbers.g, -1e300);
}

struct WrongKind {
    std::string name;
    std::string text;
    // The full text of the one expected warning, not just a part of it.
    std::string warning;
};

void PrintTo(const WrongKind& value, std::ostream* out) {
    *out << value.name;
}

class OverwriteWithWrongKind : public ::testing::TestWithParam<WrongKind> {};

TEST_P(OverwriteWithWrongKind, KeepsFieldAndWarnsWithNameExpectedAndFound) {
    Example example;
    Numbers numbers;

    // The same text goes into both records. They share no member name, so the record that lacks
    // the name ignores it and the joined list holds just the one warning.
    JsonReadResult result = OverwriteJsonRecord(GetParam().text, example);
    const JsonReadResult numbersResult = OverwriteJsonRecord(GetParam().text, numbers);
    result.warnings.insert(result.warnings.end(), numbersResult.warnings.begin(),
                           numbersResult.warnings.end());

    EXPECT_TRUE(result.isObject);
    EXPECT_EQ(result.warnings, std::vector<std::string>{GetParam().warning});
    // A rejected member must leave no trace, so both records still equal their defaults.
    EXPECT_EQ(example, Example{});
    EXPECT_EQ(numbers, Numbers{});
}

// The kind follows from how a number is written: 90.0 is refused for an integer although its value
// is whole. 2147483648 is still read as an integer and is called out of range, while
// 18446744073709551616 is one above the largest unsigned 64-bit value and arrives as a
// floating-point number. Arrays add the index of the first element that does not fit, counted from
// 0. Long found text is cut after 40 characters: the opening quote and 39 digits, then three dots.
INSTANTIATE_TEST_SUITE_P(
    Members, OverwriteWithWrongKind,
    ::testing::Values(
        WrongKind{"StringForInt", R"({"a":"5"})",
                  R"(member "a": expected a 32-bit integer, found a string "5")"},
        WrongKind{"FractionForInt", R"({"a":1.5})",
                  R"(member "a": expected a 32-bit integer, found a number 1.5)"},
        WrongKind{"FloatTokenForInt", R"({"a":90.0})",
                  R"(member "a": expected a 32-bit integer, found a number 90.0)"},
        WrongKind{"NullForInt", R"({"a":null})",
                  R"(member "a": expected a 32-bit integer, found null)"},
        WrongKind{
            "AboveInt32", R"({"a":2147483648})",
            R"(member "a": expected a 32-bit integer, found 2147483648, outside the 32-bit range)"},
        WrongKind{
            "BelowInt32", R"({"a":-2147483649})",
            R"(member "a": expected a 32-bit integer, found -2147483649, outside the 32-bit range)"},
        WrongKind{
            "AboveUint64", R"({"a":18446744073709551616})",
            R"(member "a": expected a 32-bit integer, found a number 1.8446744073709552e+19)"},
        WrongKind{"NumberForBool", R"({"b":1})",
                  R"(member "b": expected a boolean, found a number 1)"},
        WrongKind{"StringForBool", R"({"b":"true"})",
                  R"(member "b": expected a boolean, found a string "true")"},
        WrongKind{"ArrayForString", R"({"c":["x"]})",
                  R"(member "c": expected a string, found an array)"},
        WrongKind{"ObjectForArray", R"({"d":{"0":1}})",
                  R"(member "d": expected an array of 32-bit integers, found an object)"},
        WrongKind{
            "StringInIntArray", R"({"d":[1,"x"]})",
            R"(member "d": expected an array of 32-bit integers, found a string "x" at index 1)"},
        WrongKind{
            "FractionInIntArray", R"({"d":[1,2,2.5]})",
            R"(member "d": expected an array of 32-bit integers, found a number 2.5 at index 2)"},
        WrongKind{
            "OutOfRangeInIntArray", R"({"d":[4294967296]})",
            R"(member "d": expected an array of 32-bit integers, found 4294967296, outside the 32-bit range at index 0)"},
        WrongKind{"TooLargeForFloat", R"({"f":1e300})",
                  R"(member "f": expected a number, found 1e+300, outside the float range)"},
        WrongKind{"BoolForDouble", R"({"g":false})",
                  R"(member "g": expected a number, found false)"},
        WrongKind{"NumberInStringArray", R"({"names":["a",2]})",
                  R"(member "names": expected an array of strings, found a number 2 at index 1)"},
        WrongKind{
            "FlatArrayForGrid", R"({"grid":[1]})",
            R"(member "grid": expected an array of arrays of 32-bit integers, found a number 1 at index 0)"},
        WrongKind{
            "LongStringIsShortened", R"({"a":"0123456789012345678901234567890123456789-tail"})",
            R"(member "a": expected a 32-bit integer, found a string "012345678901234567890123456789012345678...)"}),
    [](const ::testing::TestParamInfo<WrongKind>& testCase) { return testCase.param.name; });

TEST(OverwriteJsonRecord, EveryWrongMemberWarnsWhileFittingOnesAreTaken) {
    Settings settings;

    const JsonReadResult result = OverwriteJsonRecord(
        R"({"metroSpeed":"fast","metroSpeedStyle":2,"isSwingEnabled":1,"currentVariationSKU":"X"})",
        settings);

    EXPECT_TRUE(result.isObject);
    ASSERT_EQ(result.warnings.size(), 2U);
    // The closing quote is part of the search, so a warning about "metroSpeedStyle" would not
    // match.
    EXPECT_NE(result.warnings[0].find("\"metroSpeed\""), std::string::npos);
    EXPECT_NE(result.warnings[1].find("\"isSwingEnabled\""), std::string::npos);
    EXPECT_EQ(settings.metroSpeed, 90);
    EXPECT_EQ(settings.metroSpeedStyle, 2);
    // The number 1 is not taken as true.
    EXPECT_FALSE(settings.isSwingEnabled);
    EXPECT_EQ(settings.currentVariationSKU, "X");
}

struct NotAnObject {
    std::string name;
    std::string text;
    // A syntax fault gives a position, other faults name what was found instead.
    std::string error; // part of the error text
};

void PrintTo(const NotAnObject& value, std::ostream* out) {
    *out << value.name;
}

class OverwriteWithNonObject : public ::testing::TestWithParam<NotAnObject> {};

TEST_P(OverwriteWithNonObject, LeavesRecordUntouchedAndSaysWhy) {
    // No field has its default value, so a record that was reset would differ from one left
    // untouched.
    Example example{.a = 5, .b = false, .c = "kept", .d = {9}};
    const Example before = example;

    const JsonReadResult result = OverwriteJsonRecord(GetParam().text, example);

    EXPECT_FALSE(result.isObject);
    // The actual text is printed when the search fails, since the comparison alone shows only a
    // position.
    EXPECT_NE(result.error.find(GetParam().error), std::string::npos) << result.error;
    EXPECT_TRUE(result.warnings.empty());
    EXPECT_EQ(example, before);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, OverwriteWithNonObject,
    ::testing::Values(
        NotAnObject{"Empty", "", "not valid JSON at line 1, column 1"},
        NotAnObject{"Blank", "  \n ", "not valid JSON at line 2, column 2"},
        NotAnObject{"CutShort", R"({"a":1)", "not valid JSON at line 1, column 7"},
        NotAnObject{"TrailingText", R"({"a":1}x)", "not valid JSON"},
        NotAnObject{"NumberOverflow", R"({"a":1e400})", "number overflow"},
        NotAnObject{"InvalidUtf8", "{\"c\":\"\xff\"}", "ill-formed UTF-8"},
        NotAnObject{"Array", "[1,2]", "the text holds an array, expected a JSON object"},
        NotAnObject{"String", R"("x")", "the text holds a string \"x\", expected a JSON object"},
        NotAnObject{"Number", "5", "the text holds a number 5, expected a JSON object"},
        NotAnObject{"Null", "null", "the text holds null, expected a JSON object"}),
    [](const ::testing::TestParamInfo<NotAnObject>& testCase) { return testCase.param.name; });

TEST(OverwriteFromJsonObject, TakesAlreadyParsedValue) {
    Example example;
    // With nlohmann::json, a braced list made of pairs that start with a string becomes an object,
    // here with the single member "c".
    nlohmann::ordered_json value = {{"c", "parsed"}};

    EXPECT_TRUE(OverwriteFromJsonObject(value, example).IsClean());
    EXPECT_EQ(example.c, "parsed");
    // Goes back through a JSON value without text in between, so both directions also work on
    // parsed data.
    EXPECT_EQ(ToJsonObject(example)["c"], "parsed");
}

} // namespace
} // namespace tamboro::platform
