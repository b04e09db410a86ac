/*
 * Checks the contract of Result through two small functions that return either a success or an
 * error line: it holds one or the other, keeps errors apart from string values, hands out
 * move-only values and throws when a failure is read as a value.
 */
#include "platform/result.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <type_traits>

namespace tamboro::platform {
namespace {

Result<int> Halve(int number) {
    // A negative odd number is refused too: -3 % 2 is -1, which is not 0.
    if (number % 2 != 0) {
        return Error{"cannot halve " + std::to_string(number)};
    }
    return number / 2;
}

Result<void> CheckPositive(int number) {
    if (number <= 0) {
        return Error{"expected a positive number, found " + std::to_string(number)};
    }
    return Success();
}

TEST(Result, HoldsEitherTheValueOrTheErrorLine) {
    const Result<int> halved = Halve(8);
    ASSERT_TRUE(halved.HasValue());
    EXPECT_TRUE(static_cast<bool>(halved));
    EXPECT_EQ(halved.Value(), 4);

    const Result<int> failed = Halve(7);
    EXPECT_FALSE(failed.HasValue());
    EXPECT_FALSE(static_cast<bool>(failed));
    EXPECT_EQ(failed.Error(), "cannot halve 7");
}

TEST(Result, VoidResultHasAValueExactlyWhenThereIsNoError) {
    EXPECT_TRUE(CheckPositive(3).HasValue());
    EXPECT_TRUE(Success().HasValue());
    const Result<void> failed = CheckPositive(-1);
    EXPECT_FALSE(failed.HasValue());
    EXPECT_EQ(failed.Error(), "expected a positive number, found -1");
}

TEST(Result, AStringValueIsNeverTakenForAnError) {
    const Result<std::string> text = std::string("a message");
    ASSERT_TRUE(text.HasValue());
    EXPECT_EQ(text->size(), 9U);
    // The text is the same as above, so only the type Error can mark this as a failure.
    const Result<std::string> failed = Error{"a message"};
    EXPECT_FALSE(failed.HasValue());
}

TEST(Result, MoveOnlyValueIsMovedOutOfATemporary) {
    auto make = [] { return Result<std::unique_ptr<int>>(std::make_unique<int>(5)); };
    // A unique_ptr cannot be copied, so this compiles only if Value() on a temporary gives the
    // pointer up by move.
    const std::unique_ptr<int> value = make().Value();
    ASSERT_NE(value, nullptr);
    EXPECT_EQ(*value, 5);
}

TEST(Result, ValueAccessOfAFailureThrowsInsteadOfReadingGarbage) {
    const Result<int> failed = Halve(1);
    EXPECT_THROW(static_cast<void>(failed.Value()), std::bad_variant_access);
}

// Only implicit conversion is ruled out; the explicit static_cast<bool> used above still works.
static_assert(!std::is_convertible_v<Result<int>, bool>, "asked with HasValue, never by accident");

} // namespace
} // namespace tamboro::platform
