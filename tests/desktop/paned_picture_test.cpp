// The landscape arrangement of the screens: which rows of the portrait picture each pane
// shows, where the panes stand in the window, how a window pixel reaches the engine.
#include "app/scenes/landscape_layout.h"
#include "desktop/paned_picture.h"
#include "platform/render/image.h"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <ostream>
#include <string>
#include <vector>

namespace tamboro {
namespace {

using desktop::PanedPicture;
using layout::Band;
using layout::landscape::PaneScreen;
namespace play = layout::play;

/// A control of a screen: its rows and its columns in reference pixels.
struct Control {
    std::string name;
    Band rows;
    float left = 0.0f;
    float right = 0.0f;
};

// Three fixed controls, two for each secondary slot and three for each spinner column. Positions
// come from the layout's own constants, so a layout change moves these expectations too.
std::vector<Control> MainControls() {
    using namespace layout;
    std::vector<Control> controls{
        {"help", TOP_BAR, SCREEN_MARGIN, SCREEN_MARGIN + TOUCH_TARGET},
        {"settings", TOP_BAR, REFERENCE_WIDTH - SCREEN_MARGIN - TOUCH_TARGET,
         REFERENCE_WIDTH - SCREEN_MARGIN},
        {"spin it", SPIN_IT_ROW, SCREEN_MARGIN, REFERENCE_WIDTH - SCREEN_MARGIN},
    };
    for (int slot = 0; slot < 2; ++slot) {
        const float left = SecondaryLeftX(slot);
        const float right = left + SECONDARY_WIDTH;
        controls.push_back({slot == 0 ? "hear it" : "reset", ACTION_ROW, left, right});
        controls.push_back({slot == 0 ? "play along" : "change pack", PACK_ROW, left, right});
    }
    for (int column = 0; column < SPINNER_COLUMNS; ++column) {
        const float left = ColumnCentreX(column) - COLUMN_WIDTH * 0.5f;
        const float right = left + COLUMN_WIDTH;
        const std::string n = std::to_string(column);
        controls.push_back({"lock " + n, LOCK_ROW, left, right});
        controls.push_back({"spinner " + n, SPINNER_BAND, left, right});
        controls.push_back({"range " + n, RANGE_ROW, left, right});
    }
    return controls;
}

// The list is kept by hand: a control missing here is simply not checked. Centred controls span
// the middle plus and minus half their width.
std::vector<Control> PlayAlongControls() {
    using namespace layout;
    const float middle = REFERENCE_WIDTH * 0.5f;
    return {
        {"home", TOP_BAR, SCREEN_MARGIN, SCREEN_MARGIN + TOUCH_TARGET},
        {"tempo", TOP_BAR, middle - TEMPO_FACE_WIDTH * 0.5f, middle + TEMPO_FACE_WIDTH * 0.5f},
        {"settings", TOP_BAR, REFERENCE_WIDTH - SCREEN_MARGIN - TOUCH_TARGET,
         REFERENCE_WIDTH - SCREEN_MARGIN},
        {"notation", play::PLATE, SCREEN_MARGIN, REFERENCE_WIDTH - SCREEN_MARGIN},
        {"status", play::STATUS, SCREEN_MARGIN, REFERENCE_WIDTH - SCREEN_MARGIN},
        {"export", play::EXPORT_ROW, middle - play::EXPORT_WIDTH * 0.5f,
         middle + play::EXPORT_WIDTH * 0.5f},
        {"export note", play::EXPORT_NOTE, SCREEN_MARGIN, REFERENCE_WIDTH - SCREEN_MARGIN},
        {"tap", play::THUMB_PILLS, SCREEN_MARGIN, SCREEN_MARGIN + play::THUMB_PILL_WIDTH},
        {"play", play::PLAY_ROW, middle - play::PLAY_SIZE * 0.5f, middle + play::PLAY_SIZE * 0.5f},
        {"practice", play::THUMB_PILLS, REFERENCE_WIDTH - SCREEN_MARGIN - play::THUMB_PILL_WIDTH,
         REFERENCE_WIDTH - SCREEN_MARGIN},
    };
}

/// A box in window pixels.
struct Box {
    float left = 0.0f;
    float top = 0.0f;
    float right = 0.0f;
    float bottom = 0.0f;
    // The comparisons are strict, so boxes that only share an edge do not overlap: a right edge at
    // 100 beside a left edge at 100 gives 100 < 100, which is false.
    bool Overlaps(const Box& other) const {
        return left < other.right && other.left < right && top < other.bottom && other.top < bottom;
    }
};

/// The whole picture of a window, as the window places it: at the height of a wider one.
PanedPicture::Whole WholeIn(platform::ScreenSize window) {
    // The largest 9:16 picture that fits, centred. Multiplying before dividing matters, as 9 / 16
    // is 0 in integers. A 1920x1080 window gives a width of min(1920, 607) = 607 and a height of
    // min(1080, 3413) = 1080, so the offset is (656, 0).
    const int width = std::min(window.width, window.height * 9 / 16);
    const int height = std::min(window.height, window.width * 16 / 9);
    return {{width, height}, {(window.width - width) / 2, (window.height - height) / 2}};
}

// One window and screen with the expected choice between panes and the whole picture. The name
// becomes part of the test's name, so it must be unique and alphanumeric.
struct Case {
    const char* name;
    platform::ScreenSize window;
    PaneScreen screen;
    bool paned;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of Case;
// without it a failure prints the parameter as raw bytes.
void PrintTo(const Case& c, std::ostream* out) {
    *out << c.name;
}

class PanedPictureTest : public ::testing::TestWithParam<Case> {};

// Every control stands whole in one pane, inside the window, clear of the controls of the
// other pane, larger than in the whole picture; a tap at its middle reaches its middle.
TEST_P(PanedPictureTest, EveryControlShowsWholeInsideTheWindowAndTapsReachIt) {
    const Case& c = GetParam();
    const PanedPicture::Whole whole = WholeIn(c.window);
    const PanedPicture place = PanedPicture::For(c.window, c.screen, whole);
    ASSERT_EQ(place.Paned(), c.paned);
    if (!c.paned) {
        EXPECT_EQ(place.Picture().width, whole.picture.width) << "the whole picture, unchanged";
        EXPECT_EQ(place.Picture().height, whole.picture.height);
        EXPECT_EQ(place.WholeOffset(), whole.offset);
        return;
    }
    EXPECT_GT(place.Picture().width, whole.picture.width) << "panes show the screen larger";
    // Reference pixels to picture pixels, from the width alone and used for rows and columns
    // alike, so the picture is taken to keep the reference proportions.
    const float scale = static_cast<float>(place.Picture().width) / layout::REFERENCE_WIDTH;
    const std::vector<Control> controls =
        c.screen == PaneScreen::Main ? MainControls() : PlayAlongControls();
    std::vector<std::pair<std::size_t, Box>> placed;
    for (const Control& control : controls) {
        const float top = control.rows.top * scale;
        const float bottom = control.rows.Bottom() * scale;
        // The count of panes stands for not found; the assertion after the loop catches it before
        // it is used as an index.
        std::size_t paneIndex = place.Panes().size();
        for (std::size_t i = 0; i < place.Panes().size(); ++i) {
            const PanedPicture::Pane& pane = place.Panes()[i];
            // Control edges are scaled floats and pane edges whole pixels, so one pixel of slack
            // at each end allows for rounding.
            const bool inside = top >= static_cast<float>(pane.top) - 1.0f &&
                                bottom <= static_cast<float>(pane.bottom) + 1.0f;
            // The height of the control's rows that the pane shows, negative when the two do not
            // meet. A control on rows 100 to 150 against a pane of rows 0 to 120 shows 20 rows
            // without being inside, and fails.
            const float shown = std::min(bottom, static_cast<float>(pane.bottom)) -
                                std::max(top, static_cast<float>(pane.top));
            EXPECT_TRUE(inside || shown <= 1.0f)
                << "pane " << i << " shows a sliver of " << control.name;
            if (inside) {
                paneIndex = i;
            }
        }
        ASSERT_LT(paneIndex, place.Panes().size()) << control.name << " is cut by a pane's edge";
        const PanedPicture::Pane& pane = place.Panes()[paneIndex];
        // From picture to window: rows count from the pane's first row, while columns are only
        // shifted. With a pane starting at row 400 and standing at y 50, a control top at 450
        // lands at 100.
        const Box box{pane.at.x + control.left * scale, pane.at.y + top - pane.top,
                      pane.at.x + control.right * scale, pane.at.y + bottom - pane.top};
        EXPECT_GE(box.left, 0.0f) << control.name;
        EXPECT_GE(box.top, 0.0f) << control.name;
        EXPECT_LE(box.right, static_cast<float>(c.window.width)) << control.name;
        EXPECT_LE(box.bottom, static_cast<float>(c.window.height)) << control.name;
        // Only controls of different panes are compared, since those of one pane keep the portrait
        // picture's arrangement. Each new box meets the ones placed before it, so no pair is tried
        // twice.
        for (const auto& [otherPane, other] : placed) {
            if (otherPane != paneIndex) {
                EXPECT_FALSE(box.Overlaps(other)) << control.name << " overlaps another pane";
            }
        }
        placed.emplace_back(paneIndex, box);

        const glm::vec2 engine =
            place.ToEngine({(box.left + box.right) * 0.5f, (box.top + box.bottom) * 0.5f});
        EXPECT_NEAR(engine.x, (control.left + control.right) * 0.5f * scale, 1.0f) << control.name;
        // Engine y runs upwards and rows run downwards, hence the subtraction from the picture's
        // height: in a picture 1920 high at scale 1, a row centre of 100 is expected at 1820.
        EXPECT_NEAR(engine.y,
                    static_cast<float>(place.Picture().height) - control.rows.Centre() * scale,
                    1.0f)
            << control.name;
    }
}

// 1200x1080 is wider than high yet expected to stay whole, and PaneScreen::Whole stays whole even
// at 1920x1080. The lambda at the end names each test after its case.
INSTANTIATE_TEST_SUITE_P(
    Sizes, PanedPictureTest,
    ::testing::Values(Case{"Main1920x1080", {1920, 1080}, PaneScreen::Main, true},
                      Case{"Main1280x720", {1280, 720}, PaneScreen::Main, true},
                      Case{"Main2560x1080", {2560, 1080}, PaneScreen::Main, true},
                      Case{"Main1024x768", {1024, 768}, PaneScreen::Main, true},
                      Case{"Main1080x1920", {1080, 1920}, PaneScreen::Main, false},
                      Case{"Main405x720", {405, 720}, PaneScreen::Main, false},
                      Case{"Main1200x1080", {1200, 1080}, PaneScreen::Main, false},
                      Case{"Play1920x1080", {1920, 1080}, PaneScreen::PlayAlong, true},
                      Case{"Play1280x720", {1280, 720}, PaneScreen::PlayAlong, true},
                      Case{"Play1024x768", {1024, 768}, PaneScreen::PlayAlong, true},
                      Case{"Play1080x1920", {1080, 1920}, PaneScreen::PlayAlong, false},
                      Case{"Popup1920x1080", {1920, 1080}, PaneScreen::Whole, false}),
    [](const ::testing::TestParamInfo<Case>& tested) { return std::string(tested.param.name); });

// A touch on the background around the panes reaches nothing (a point outside the picture),
// though the pane beside it would show the picture's hidden rows there; a touch pressed in
// a pane keeps moving through it past its edges.
TEST(PanedPictureTouch, TheBackgroundReachesNothingAndADragKeepsItsPane) {
    const platform::ScreenSize window{1920, 1080};
    const PanedPicture place = PanedPicture::For(window, PaneScreen::Main, WholeIn(window));
    ASSERT_EQ(place.Panes().size(), 2U);
    const PanedPicture::Pane& right = place.Panes().back();
    const glm::vec2 aboveRight{static_cast<float>(right.at.x) + 100.0f,
                               static_cast<float>(right.at.y) - 40.0f};
    const glm::vec2 between{static_cast<float>(right.at.x) - 10.0f, 540.0f};
    for (const glm::vec2 blank : {aboveRight, between, glm::vec2{2.0f, 2.0f}}) {
        EXPECT_EQ(place.PaneAt(blank), PanedPicture::kNoPane);
        const glm::vec2 engine = place.ToEngine(blank);
        const bool inside = engine.x >= 0.0f && engine.y >= 0.0f &&
                            engine.x <= static_cast<float>(place.Picture().width) &&
                            engine.y <= static_cast<float>(place.Picture().height);
        EXPECT_FALSE(inside) << blank.x << ", " << blank.y;
    }

    const PanedPicture::Pane& left = place.Panes().front();
    const glm::vec2 pressed{static_cast<float>(left.at.x) + 200.0f, 900.0f};
    ASSERT_EQ(place.PaneAt(pressed), 0);
    const glm::vec2 start = place.ToEngine(pressed, 0);
    // With the pane named, the mapping must hold wherever the point lies: 900 + 300 = 1200 is
    // below the 1080 high window. Moving down lowers the engine's y by the same 300, as panes show
    // picture pixels one to one.
    const glm::vec2 beyond = place.ToEngine(pressed + glm::vec2(0.0f, 300.0f), 0);
    EXPECT_FLOAT_EQ(beyond.x, start.x);
    EXPECT_FLOAT_EQ(beyond.y, start.y - 300.0f) << "past the pane's bottom edge, still moving";
}

// The window's picture: the background, with each pane's rows where the pane stands.
TEST(PanedPictureCompose, PanesLandOnTheBackgroundAtTheirPlaces) {
    const PanedPicture place = PanedPicture::For({640, 360}, PaneScreen::Main, WholeIn({640, 360}));
    ASSERT_TRUE(place.Paned());
    ASSERT_EQ(place.Panes().size(), 2U);
    platform::Image picture =
        platform::Image::Create(place.Picture().width, place.Picture().height).Value();
    for (int y = 0; y < picture.Height(); ++y) {
        for (int x = 0; x < picture.Width(); ++x) {
            // Each pixel carries its own position: the low byte of its row in bits 8 to 15, that
            // of its column in bits 0 to 7. Row 300, column 5 becomes 0xFF002C05, as 300 & 0xFF is
            // 44.
            picture.Data()[std::size_t(y) * picture.Width() + x] =
                0xFF000000U | std::uint32_t(y & 0xFF) << 8U | std::uint32_t(x & 0xFF);
        }
    }
    platform::Image window = platform::Image::Create(640, 360).Value();
    // Bits 16 to 23 are 0xFF here and 0 throughout the pattern, so the background cannot be
    // mistaken for a picture pixel.
    constexpr std::uint32_t kBackground = 0xFFFFF3CCU;
    place.Compose(picture, window, kBackground);
    const auto at = [&window](int x, int y) { return window.Data()[std::size_t(y) * 640 + x]; };
    EXPECT_EQ(at(0, 0), kBackground);
    EXPECT_EQ(at(639, 359), kBackground);
    for (const PanedPicture::Pane& pane : place.Panes()) {
        // First, middle and last row; a pane's bottom is one past its last row, hence the - 1.
        for (const int row : {pane.top, (pane.top + pane.bottom) / 2, pane.bottom - 1}) {
            const int y = pane.at.y + row - pane.top;
            EXPECT_EQ(at(pane.at.x + 5, y), 0xFF000000U | std::uint32_t(row & 0xFF) << 8U | 5U)
                << "row " << row;
        }
        EXPECT_EQ(at(pane.at.x - 1, pane.at.y), kBackground) << "left of the pane";
        // A pane standing at the window's top has no pixel above it; the row would be -1 and wrap
        // to a huge index.
        if (pane.at.y > 0) {
            EXPECT_EQ(at(pane.at.x + 5, pane.at.y - 1), kBackground) << "above the pane";
        }
    }

    // A change of the picture, brought up to date in its box only, gives what composing the
    // whole picture again gives; the box reaches across both panes' rows.
    const glm::ivec2 min{20, place.Panes().front().bottom - 30};
    const glm::ivec2 max{120, place.Panes().back().top + 30};
    for (int y = min.y; y < max.y; ++y) {
        for (int x = min.x; x < max.x; ++x) {
            picture.Data()[std::size_t(y) * picture.Width() + x] = 0xFF123456U;
        }
    }
    // Copied before the change, so both images start from the same composed picture and differ
    // only in how the change reaches them.
    platform::Image again = window;
    // It takes no background colour, so the window must already have been through Compose.
    place.ComposeChange(picture, window, min, max);
    place.Compose(picture, again, kBackground);
    // Compares the whole window, so a pixel wrongly touched outside the changed box fails as well.
    EXPECT_TRUE(std::equal(window.Data(), window.Data() + std::size_t(640) * 360, again.Data()));
}

} // namespace
} // namespace tamboro
