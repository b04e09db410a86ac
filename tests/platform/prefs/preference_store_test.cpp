/*
 * Holds the in-memory and the file-backed preference stores to the same rules. The parameterized
 * tests see only the PreferenceStore interface, and a factory in the parameter builds a new store
 * for each test. Rules for a further implementation are checked by adding its factory to the list
 * at the end of that suite. The last tests cover what MemoryPreferenceStore adds for other tests:
 * given starting values, a count of saves and a switch that makes saves fail.
 */
#include "platform/log.h"
#include "platform/prefs.h"
#include "tests/support/temporary_folder.h"

#include <functional>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <memory>
#include <ostream>

namespace tamboro::platform {
namespace {

using test_support::TemporaryFolder;
using ::testing::ElementsAre;

// What every store must do, run against each implementation.
struct StoreKind {
    std::string name;
    // Receives the test's own folder, which the memory store ignores. The caller owns the store it
    // returns.
    std::function<std::unique_ptr<PreferenceStore>(const std::filesystem::path& folder)> make;
};

void PrintTo(const StoreKind& value, std::ostream* out) {
    *out << value.name;
}

// GoogleTest builds the test names from this, so the names have to be unique and made of letters
// and digits.
std::string StoreKindName(const ::testing::TestParamInfo<StoreKind>& info) {
    return info.param.name;
}

class PreferenceStoreContract : public ::testing::TestWithParam<StoreKind> {
protected:
    // Must stay above store_: members are built in this order and destroyed in reverse, so the
    // folder exists before the store opens and outlasts it.
    TemporaryFolder folder_;
    std::unique_ptr<PreferenceStore> store_ = GetParam().make(folder_.Path());
};

TEST_P(PreferenceStoreContract, EmptyStoreAnswersWithNothingAndTheFallback) {
    EXPECT_FALSE(store_->HasKey("missing"));
    // A missing key gives no value at all, which is different from an empty string.
    EXPECT_EQ(store_->GetString("missing"), std::nullopt);
    EXPECT_EQ(store_->GetStringOr("missing", "fallback"), "fallback");
    EXPECT_TRUE(store_->Keys().empty());
}

TEST_P(PreferenceStoreContract, SetValueIsReadBackAndReplacedBySecondSet) {
    ASSERT_TRUE(store_->SetString("tamboro-player-data", R"({"metroSpeed":90})"));
    EXPECT_TRUE(store_->HasKey("tamboro-player-data"));
    EXPECT_EQ(store_->GetString("tamboro-player-data"), R"({"metroSpeed":90})");

    ASSERT_TRUE(store_->SetString("tamboro-player-data", "{}"));
    EXPECT_EQ(store_->GetStringOr("tamboro-player-data", "fallback"), "{}");
    // Setting the key again replaced the entry and did not add a second one.
    EXPECT_THAT(store_->Keys(), ElementsAre("tamboro-player-data"));
}

TEST_P(PreferenceStoreContract, EmptyKeyAndEmptyValueAreOrdinaryEntries) {
    ASSERT_TRUE(store_->SetString("", ""));
    EXPECT_TRUE(store_->HasKey(""));
    // Passes only if a value is present and empty, since an empty optional does not equal "".
    EXPECT_EQ(store_->GetString(""), "");
}

TEST_P(PreferenceStoreContract, KeysComeInKeyOrder) {
    // Set out of order on purpose, so neither the order of setting nor its reverse would pass.
    for (const char* key : {"zeta", "alpha", "mid"}) {
        ASSERT_TRUE(store_->SetString(key, "v"));
    }
    EXPECT_THAT(store_->Keys(), ElementsAre("alpha", "mid", "zeta"));
}

TEST_P(PreferenceStoreContract, DeleteRemovesKeyAndMissingKeyIsNoFault) {
    ASSERT_TRUE(store_->SetString("a", "1"));
    ASSERT_TRUE(store_->SetString("b", "2"));
    EXPECT_TRUE(store_->DeleteKey("a"));
    EXPECT_FALSE(store_->HasKey("a"));
    EXPECT_THAT(store_->Keys(), ElementsAre("b"));
    // The result tells whether the store is in the wanted state, not whether a key was removed.
    EXPECT_TRUE(store_->DeleteKey("never-there"));
}

TEST_P(PreferenceStoreContract, TextThatIsNotUtf8IsRefusedAndChangesNothing) {
    ASSERT_TRUE(store_->SetString("key", "old"));
    const std::vector<std::string> badTexts = {
        "\xff",             // never valid
        "abc\xe2\x82",      // cut short
        "\xc0\xaf",         // overlong "/"
        "\xed\xa0\x80",     // surrogate half
        "\xf4\x90\x80\x80", // above U+10FFFF
    };
    // The capture is new in each round, so an error from an earlier text cannot satisfy the
    // checks.
    for (const std::string& bad : badTexts) {
        LogCapture capture;
        // The bad text is tried as a value under a good key and then as a key with a good value,
        // because the two give different messages.
        EXPECT_FALSE(store_->SetString("key", bad));
        EXPECT_FALSE(store_->SetString(bad, "value"));
        EXPECT_TRUE(capture.Contains(LogLevel::Error, "preference \"key\": the value is not valid "
                                                      "UTF-8"));
        EXPECT_TRUE(capture.Contains(LogLevel::Error, "its key is not valid UTF-8"));
    }
    // Refused text does not reach memory either, unlike a value whose save failed.
    EXPECT_EQ(store_->GetString("key"), "old");
    EXPECT_THAT(store_->Keys(), ElementsAre("key"));
}

INSTANTIATE_TEST_SUITE_P(
    AllStores, PreferenceStoreContract,
    ::testing::Values(
        StoreKind{"Memory",
                  [](const std::filesystem::path&) -> std::unique_ptr<PreferenceStore> {
                      return std::make_unique<MemoryPreferenceStore>();
                  }},
        StoreKind{"File",
                  [](const std::filesystem::path& folder) -> std::unique_ptr<PreferenceStore> {
                      // The file does not exist yet, so this store starts empty like the one in
                      // memory.
                      return std::make_unique<FilePreferenceStore>(folder / "preferences.json");
                  }}),
    StoreKindName);

TEST(MemoryPreferenceStore, StartsFromGivenValuesAndCountsSaves) {
    MemoryPreferenceStore store(PreferenceValues{{"a", "1"}});
    EXPECT_EQ(store.GetString("a"), "1");
    // Starting values are not counted as a save.
    EXPECT_EQ(store.SaveCount(), 0U);

    ASSERT_TRUE(store.SetString("a", "2"));
    ASSERT_TRUE(store.DeleteKey("a"));
    ASSERT_TRUE(store.DeleteKey("a")); // nothing to remove: no save
    // The set and the first delete count, the second delete does not.
    EXPECT_EQ(store.SaveCount(), 2U);
}

TEST(MemoryPreferenceStore, SimulatedFailureLogsReturnsFalseAndKeepsValueInMemory) {
    MemoryPreferenceStore store;
    store.SimulateSaveFailure(true);
    LogCapture capture;

    EXPECT_FALSE(store.SetString("a", "1"));

    EXPECT_EQ(store.GetString("a"), "1");
    // Only saves that succeed are counted, although the value was taken into memory.
    EXPECT_EQ(store.SaveCount(), 0U);
    EXPECT_TRUE(capture.Contains(LogLevel::Error, "cannot save preferences"));
    // The switch holds until it is turned off, and after that the next save succeeds and is the
    // first to count.
    store.SimulateSaveFailure(false);
    EXPECT_TRUE(store.SetString("b", "2"));
    EXPECT_EQ(store.SaveCount(), 1U);
}

} // namespace
} // namespace tamboro::platform
