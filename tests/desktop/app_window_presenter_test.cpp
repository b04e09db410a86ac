// The window sends only the rectangle of the picture that changed.

#include "desktop/app_window_presenter.h"
#include "platform/render/image.h"

#include <gtest/gtest.h>
#include <string>
#include <utility>
#include <vector>

namespace tamboro::desktop {
namespace {

// One picture change and the rectangle it should yield. The pixels are a list, so a case can
// change none, one or several.
struct ChangeCase {
    std::string name;
    std::vector<std::pair<int, int>> changedPixels; // x, y
    PictureRect expected;
};

class ChangedRectTest : public ::testing::TestWithParam<ChangeCase> {};

TEST_P(ChangedRectTest, IsTheBoxOfTheChangedPixels) {
    // Both pictures start equal because next is a copy, so the listed pixels are the only
    // differences.
    const platform::Image shown = platform::Image::Create(40, 30).Value();
    platform::Image next = shown;
    for (const auto& [x, y] : GetParam().changedPixels) {
        // Pixels are stored row by row: in a picture 40 wide, (7, 5) is at index 5 * 40 + 7 = 207.
        next.Data()[y * next.Width() + x] = 0xff102030u;
    }
    const PictureRect rect = ChangedRect(next, shown);
    const PictureRect& expected = GetParam().expected;
    EXPECT_EQ(rect.x, expected.x);
    EXPECT_EQ(rect.y, expected.y);
    EXPECT_EQ(rect.width, expected.width);
    EXPECT_EQ(rect.height, expected.height);
    // Empty must agree with the rectangle: true just for the case without changes.
    EXPECT_EQ(rect.Empty(), GetParam().changedPixels.empty());
}

// Width and height count both end pixels. In TwoApart, x runs from 3 to 30 and y from 2 to 20,
// giving 28 by 19 from corner (3, 2).
INSTANTIATE_TEST_SUITE_P(
    Pictures, ChangedRectTest,
    ::testing::Values(ChangeCase{"Unchanged", {}, {0, 0, 0, 0}},
                      ChangeCase{"OnePixel", {{7, 5}}, {7, 5, 1, 1}},
                      ChangeCase{"TopLeftCorner", {{0, 0}}, {0, 0, 1, 1}},
                      ChangeCase{"BottomRightCorner", {{39, 29}}, {39, 29, 1, 1}},
                      ChangeCase{"TwoApart", {{30, 2}, {3, 20}}, {3, 2, 28, 19}},
                      ChangeCase{"LeftAndRightEdgesOfOneRow", {{0, 9}, {39, 9}}, {0, 9, 40, 1}},
                      ChangeCase{
                          "Everything", {{0, 0}, {39, 29}, {0, 29}, {39, 0}}, {0, 0, 40, 30}}),
    [](const ::testing::TestParamInfo<ChangeCase>& param) { return param.param.name; });

} // namespace
} // namespace tamboro::desktop
