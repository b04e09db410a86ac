/*
 * Checks which of its four pieces a rest glyph shows for each length code, against a small table,
 * and that a new code clears what the previous one showed. The static rules for the eighth and
 * sixteenth pieces are tested separately by code number.
 */
#include "app/notation/rest_object.h"
#include "notation_test_support.h"

#include <gtest/gtest.h>
#include <set>
#include <string>

namespace tamboro {
namespace {

using Pieces = std::set<std::string>;

Pieces Expected(NoteLength code) {
    switch (code) {
    case NoteLength::quarter:
        return {"quarterRest"};
    case NoteLength::eighth:
        return {"eighthRest"};
    // A sixteenth rest is composed of two pieces, so eighthRest stays on and sixteenthRest is
    // added to it.
    case NoteLength::sixteenth:
        return {"eighthRest", "sixteenthRest"};
    case NoteLength::threeSixteenth:
        return {"eighthRest", "sixteenthRest", "noteDot"};
    case NoteLength::threeQuarter:
        return {"eighthRest", "noteDot"};
    // The remaining codes, zero among them, show no rest at all.
    default:
        return {};
    }
}

class RestObjectTest : public ::testing::Test {
protected:
    platform::Engine engine;
    // Needs engine, which must stay declared above it.
    RestObject& rest = testing::MakeRest(engine.CreateObject("Row"));
};

TEST_F(RestObjectTest, EveryCodeShowsTheRestOfItsTableAfterAnyOther) {
    for (int before = 0; before < testing::kCodeCount; ++before) {
        for (int after = 0; after < testing::kCodeCount; ++after) {
            // This call only leaves pieces behind for the next one to clear. All 17 * 17 = 289
            // ordered pairs are tried.
            rest.UpdateNote(static_cast<NoteLength>(before));
            rest.UpdateNote(static_cast<NoteLength>(after));
            ASSERT_EQ(testing::Shown(rest), Expected(static_cast<NoteLength>(after)))
                << "code " << after << " after " << before;
        }
    }
}

// A dot adds half the value, so an eighth becomes 1/2 + 1/4 = 3/4 of a quarter.
TEST_F(RestObjectTest, ThreeQuarterIsADottedEighthRest) {
    rest.UpdateNote(NoteLength::threeQuarter);
    EXPECT_EQ(testing::Shown(rest), (Pieces{"eighthRest", "noteDot"}));
}

TEST_F(RestObjectTest, TheEighthAndSixteenthRules) {
    for (int code = 0; code < testing::kCodeCount; ++code) {
        const auto length = static_cast<NoteLength>(code);
        // Codes 6 and 11 pass both rules because their rests use both pieces; 2 and 15 use the
        // eighth piece alone.
        EXPECT_EQ(RestObject::ShouldShowEighth(length),
                  code == 2 || code == 6 || code == 11 || code == 15)
            << code;
        EXPECT_EQ(RestObject::ShouldShowSixteenth(length), code == 6 || code == 11) << code;
    }
}

} // namespace
} // namespace tamboro
