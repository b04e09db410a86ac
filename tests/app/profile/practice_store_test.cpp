#include "app/profile/practice_store.h"
#include "platform/log.h"
#include "platform/prefs.h"

#include <gtest/gtest.h>
#include <string>

namespace tamboro {
namespace {

using platform::MemoryPreferenceStore;

// A store holding nothing, or a record from before these tools, plays as before them.
TEST(PracticeStore, DefaultsLeavePlayAlongAsItWas) {
    MemoryPreferenceStore store;
    const PracticeSettings practice = PracticeStore::Load(store);
    EXPECT_EQ(practice.countInBars, 0);
    EXPECT_EQ(practice.Gap(), GapMode::off);
    EXPECT_FALSE(practice.trainerEnabled);
    EXPECT_EQ(practice.latencyOffsetMs, 0);
    EXPECT_EQ(practice.swingPercent, 66);
    EXPECT_DOUBLE_EQ(practice.SwingFraction(), 2.0 / 3.0);
    EXPECT_FALSE(store.HasKey(PracticeStore::PracticeDataPrefsName)) << "loading writes nothing";
}

TEST(PracticeStore, ASavedRecordComesBackWhole) {
    MemoryPreferenceStore store;
    PracticeSettings practice;
    practice.countInBars = 2;
    practice.swingPercent = 72;
    practice.gapMode = static_cast<std::int32_t>(GapMode::random);
    practice.gapChancePercent = 40;
    practice.trainerEnabled = true;
    practice.trainerStep = -3;
    practice.latencyOffsetMs = -120;
    ASSERT_TRUE(PracticeStore::Save(store, practice));
    EXPECT_EQ(PracticeStore::ToJson(PracticeStore::Load(store)), PracticeStore::ToJson(practice));
}

// Text that is no record is kept aside with one error line and the defaults used; members
// of the wrong kind or out of range fall back one by one, each with its warning.
TEST(PracticeStore, BadInputIsKeptAsideOrBroughtIntoRange) {
    struct Case {
        std::string name;
        std::string text;
        bool keptAside;
        std::size_t lines;
    };
    const Case cases[] = {
        {"not JSON", "{countIn", true, 1},
        {"an array", "[1,2]", true, 1},
        {"wrong kinds", R"({"countInBars":"two","swingPercent":70})", false, 1},
        {"out of range", R"({"countInBars":7,"latencyOffsetMs":-900,"trainerStep":0})", false, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MemoryPreferenceStore store;
        store.SetString(PracticeStore::PracticeDataPrefsName, c.text);
        const platform::LogCapture log;
        const PracticeSettings practice = PracticeStore::Load(store);
        EXPECT_EQ(log.Lines().size(), c.lines);
        EXPECT_EQ(store.GetString(PracticeStore::UnreadablePracticeDataPrefsName).has_value(),
                  c.keptAside);
        if (c.keptAside) {
            EXPECT_EQ(*store.GetString(PracticeStore::UnreadablePracticeDataPrefsName), c.text);
            EXPECT_EQ(PracticeStore::ToJson(practice), PracticeStore::ToJson(PracticeSettings{}));
        }
        EXPECT_GE(practice.countInBars, 0);
        EXPECT_LE(practice.countInBars, 2);
        EXPECT_GE(practice.latencyOffsetMs, -150);
        EXPECT_NE(practice.trainerStep, 0);
    }
}

} // namespace
} // namespace tamboro
