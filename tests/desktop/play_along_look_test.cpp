// Shots of the play-along screen and its popups as a player sees them, at the reference
// size and at a small phone's. Set TAMBORO_SHOT_DIR to keep them (the README's shot comes
// from here); otherwise they go to the test's own folder.

#include "app/profile/settings_manager.h"
#include "app/scenes/play_along_layout.h"
#include "app/screens/popup_menu_activator.h"
#include "app/screens/tamboro_scene_activator.h"
#include "app/ui/custom_button.h"
#include "platform/render/image.h"
#include "tests/desktop/play_along_app.h"

#include <algorithm>
#include <cmath>
#include <fmt/format.h>
#include <gtest/gtest.h>
#include <map>
#include <stdexcept>

namespace tamboro {
namespace {

class PlayAlongLook : public ::testing::TestWithParam<platform::ScreenSize> {
protected:
    std::string Name(const std::string& what) const {
        return fmt::format("play_along_{}_{}x{}", what, GetParam().width, GetParam().height);
    }
};

// Runs until the notes of `slot` flash, so the shot catches a flash at its brightest.
void RunToFlash(test_support::PlayAlongApp& app, int slot) {
    const TamboroSceneActivator& screen = *TamboroSceneActivator::Instance();
    for (int frame = 0; frame < 600 && screen.CurrentTick() != slot; ++frame) {
        app.RunFrames(1);
    }
    ASSERT_EQ(screen.CurrentTick(), slot);
}

TEST_P(PlayAlongLook, MidBarWithAFlashAndEveryPopupOpenAndHalfWay) {
    test_support::PlayAlongApp app(GetParam());
    SettingsManager& settings = *SettingsManager::Instance();
    settings.UpdateMetroStyle(1);
    app.OpenPlayAlong();
    TamboroSceneActivator& screen = *TamboroSceneActivator::Instance();
    app.Tap(screen.playButton->Object());
    RunToFlash(app, 6);
    const auto playing = app.Shot(Name("playing"));
    EXPECT_TRUE(std::filesystem::exists(playing));

    struct Popup {
        const char* name;
        std::function<void()> open;
        int halfFrames; // half of the entrance
    };
    PopupMenuActivator& popups = *PopupMenuActivator::Instance();
    const VariationData& variation = *settings.CurrentVariationData();
    for (const Popup& popup :
         {Popup{"settings", [&] { popups.SettingsPressed(nullptr); }, 9},
          Popup{"help", [&] { popups.HelpPressed(nullptr); }, 9},
          Popup{"view", [&] { popups.SetupAndShowViewItController("Rock Foundations", variation); },
                5}}) {
        popup.open();
        // The closing of the popup before, then half the entrance of this one.
        app.RunSeconds(0.35);
        app.RunFrames(popup.halfFrames);
        app.Shot(Name(std::string(popup.name) + "_half"));
        app.RunSeconds(0.4);
        const std::filesystem::path shot = app.Shot(Name(popup.name));
        if (std::string(popup.name) != "view") {
            // The panel starts under the top bar: the tempo drum's lower face shows through
            // the backdrop whole, and the panel begins a grid step below it.
            platform::Result<platform::Image> read = platform::Image::ReadPng(shot.string());
            ASSERT_TRUE(read.HasValue()) << read.Error();
            const double scale = GetParam().width / 1080.0;
            const auto at = [&](double y) {
                return read->Pixel(static_cast<int>(540 * scale), static_cast<int>(y * scale));
            };
            EXPECT_GT(at(layout::TOP_BAR.Bottom() - 12.0).r, 0.3f) << popup.name;
            EXPECT_LT(at(layout::TOP_BAR.Bottom() + 2.0 * layout::GRID).r, 0.15f) << popup.name;
        }
    }
    popups.HideViewItController();
    app.RunSeconds(0.4);
    EXPECT_TRUE(std::filesystem::exists(app.Shot(Name("closed"))));
}

// Contrast as the web's accessibility guidelines define it, from two opaque pixels.
double Luminance(const glm::vec4& colour) {
    const auto channel = [](float value) {
        const double c = value;
        return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(colour.r) + 0.7152 * channel(colour.g) + 0.0722 * channel(colour.b);
}
double Contrast(const glm::vec4& a, const glm::vec4& b) {
    const double la = Luminance(a);
    const double lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

bool Near(const glm::vec4& a, const glm::vec4& b) {
    return glm::all(glm::lessThan(glm::abs(a - b), glm::vec4(0.05f)));
}
const glm::vec4 kYellow{1.0f, 0.7686f, 0.1804f, 1.0f};
const glm::vec4 kBlack{0.0863f, 0.0863f, 0.0863f, 1.0f};

// The flashed slot of the notation, read from the drawn pixels: the commonest colour of the
// column (its background) and its darkest pixel (the ink of its notes).
struct SlotPixels {
    glm::vec4 background;
    glm::vec4 ink;
};
// The column of sixteenth slot `slot` in an image of the screen: its notes' rows, across
// most of the slot's width.
struct SlotColumn {
    int left, right, top, bottom;
};
SlotColumn ColumnOf(const platform::Image& image, int slot) {
    using namespace layout::play;
    const double scale = image.Width() / layout::REFERENCE_WIDTH;
    const double centre = SlotCentreX(slot) * scale;
    const double half = SLOT_PIXELS * 0.35 * scale;
    const double middle = SystemMiddleY(SystemOfSlot(slot)) * scale;
    return {static_cast<int>(centre - half), static_cast<int>(centre + half),
            static_cast<int>(middle - NOTES_ABOVE * SPACE_PIXELS * scale),
            static_cast<int>(middle + NOTES_BELOW * SPACE_PIXELS * scale)};
}

SlotPixels ReadSlot(const platform::Image& image, int slot) {
    const SlotColumn column = ColumnOf(image, slot);
    std::map<std::uint32_t, int> counts;
    glm::vec4 ink(1.0f);
    for (int y = column.top; y < column.bottom; ++y) {
        for (int x = column.left; x <= column.right; ++x) {
            ++counts[image.RawPixel(x, y)];
            if (Luminance(image.Pixel(x, y)) < Luminance(ink)) {
                ink = image.Pixel(x, y);
            }
        }
    }
    const auto commonest =
        std::max_element(counts.begin(), counts.end(),
                         [](const auto& a, const auto& b) { return a.second < b.second; });
    for (int y = column.top; y < column.bottom; ++y) {
        for (int x = column.left; x <= column.right; ++x) {
            if (image.RawPixel(x, y) == commonest->first) {
                return {image.Pixel(x, y), ink};
            }
        }
    }
    return {glm::vec4(0.0f), ink};
}

platform::Image Read(const std::filesystem::path& shot) {
    platform::Result<platform::Image> read = platform::Image::ReadPng(shot.string());
    if (!read.HasValue()) {
        throw std::runtime_error(read.Error());
    }
    return std::move(read.Value());
}

// The changed states of the play-along screen, each shot and read back: the tempo labels
// of every rate, the lead-in's first chip in its click's frame, a lit slot whose notes stay
// dark (at least 4.5:1 against the light), the sticking chips and the line turned off while
// stopped.
TEST_P(PlayAlongLook, TheLitSlotTheLeadInAndTheTempoLabels) {
    test_support::PlayAlongApp app(GetParam());
    SettingsManager& settings = *SettingsManager::Instance();
    settings.UpdateMetroStyle(1);
    settings.UpdateDrumSwing();
    app.OpenPlayAlong();
    TamboroSceneActivator& screen = *TamboroSceneActivator::Instance();
    app.RunFrames(1);
    const SlotPixels unlit = ReadSlot(Read(app.Shot(Name("tempo_eighths"))), 4);
    EXPECT_TRUE(Near(unlit.background, glm::vec4(1.0f))) << "white paper";

    screen.PlayKeyPressed();
    app.RunFrames(1);
    const platform::Image leadIn = Read(app.Shot(Name("lead_in")));
    // Inside the chip of slot 12, left of its label.
    const double scale = GetParam().width / layout::REFERENCE_WIDTH;
    const int chipX = static_cast<int>((layout::play::SlotCentreX(12) - 22.0) * scale);
    const int chipY = static_cast<int>(
        (layout::play::CountRow(1).top + layout::play::LABELS_HEIGHT * 0.2) * scale);
    EXPECT_TRUE(Near(leadIn.Pixel(chipX, chipY), kBlack)) << "the chip of the lead-in's click";

    RunToFlash(app, 4);
    const platform::Image lit = Read(app.Shot(Name("lit")));
    const SlotPixels flashed = ReadSlot(lit, 4);
    EXPECT_TRUE(Near(flashed.background, kYellow)) << "the slot lights up";
    EXPECT_TRUE(Near(flashed.ink, unlit.ink)) << "the ink stays as it was";
    EXPECT_GE(Contrast(flashed.ink, flashed.background), 4.5);

    screen.PlayKeyPressed();
    settings.UpdateMetroStyle(2);
    app.RunFrames(1);
    app.Shot(Name("tempo_sixteenths"));
    settings.UpdateMetroLine();
    app.RunFrames(1);
    app.Shot(Name("line_off"));
    EXPECT_FALSE(screen.metronomeLine->Object().ActiveSelf());

    settings.UpdateMetroLine();
    settings.UpdateMetroStyle(1);
    settings.UpdateDrumSticking();
    screen.PlayKeyPressed();
    RunToFlash(app, 2);
    app.Shot(Name("sticking"));
}

// Stopped, the line stays on the slot it last stood on (where play was), and no flash stays
// lit: with the line turned off, the second system (the session's result card covers the
// first) is white paper again.
TEST_P(PlayAlongLook, AfterStopTheLineStaysAndNoFlashStaysLit) {
    test_support::PlayAlongApp app(GetParam());
    app.OpenPlayAlong();
    TamboroSceneActivator& screen = *TamboroSceneActivator::Instance();
    screen.PlayKeyPressed();
    RunToFlash(app, 8);
    screen.PlayKeyPressed();
    app.RunFrames(30);
    EXPECT_TRUE(screen.metronomeLine->Object().ActiveSelf());
    EXPECT_FALSE(
        Near(ReadSlot(Read(app.Shot(Name("stopped_line"))), 8).background, glm::vec4(1.0f)))
        << "the line on slot 8";
    SettingsManager::Instance()->UpdateMetroLine();
    app.RunFrames(1);
    const platform::Image stopped = Read(app.Shot(Name("stopped_line_off")));
    for (int slot = 8; slot < 16; ++slot) {
        EXPECT_TRUE(Near(ReadSlot(stopped, slot).background, glm::vec4(1.0f))) << "slot " << slot;
    }
}

// The counting label of `slot` against its chip, from the pixels of the label's box: the
// commonest colour is what is behind the text, the pixel that stands out most its ink.
double LabelContrast(const platform::Image& image, int slot) {
    using namespace layout::play;
    const double scale = image.Width() / layout::REFERENCE_WIDTH;
    const layout::Band row = CountRow(SystemOfSlot(slot));
    const int left = static_cast<int>((SlotCentreX(slot) - 24.0) * scale);
    const int right = static_cast<int>((SlotCentreX(slot) + 24.0) * scale);
    const int top = static_cast<int>((row.top + 8.0) * scale);
    const int bottom = static_cast<int>((row.Bottom() - 8.0) * scale);
    std::map<std::uint32_t, int> counts;
    for (int y = top; y < bottom; ++y) {
        for (int x = left; x <= right; ++x) {
            ++counts[image.RawPixel(x, y)];
        }
    }
    const auto commonest =
        std::max_element(counts.begin(), counts.end(),
                         [](const auto& a, const auto& b) { return a.second < b.second; });
    glm::vec4 background(0.0f);
    for (int y = top; y < bottom && background.a == 0.0f; ++y) {
        for (int x = left; x <= right; ++x) {
            if (image.RawPixel(x, y) == commonest->first) {
                background = image.Pixel(x, y);
                break;
            }
        }
    }
    double best = 1.0;
    for (int y = top; y < bottom; ++y) {
        for (int x = left; x <= right; ++x) {
            best = std::max(best, Contrast(image.Pixel(x, y), background));
        }
    }
    return best;
}

// Every frame of a count label's flash, from its click until it is back, keeps the label at
// 4.5:1 or more against its chip as the chip fades.
TEST_P(PlayAlongLook, ACountLabelStaysLegibleThroughEveryFrameOfItsFlash) {
    test_support::PlayAlongApp app(GetParam());
    SettingsManager& settings = *SettingsManager::Instance();
    settings.UpdateMetroStyle(1);
    app.OpenPlayAlong();
    TamboroSceneActivator& screen = *TamboroSceneActivator::Instance();
    screen.PlayKeyPressed();
    RunToFlash(app, 4);
    for (int frame = 0; frame < 12; ++frame) {
        const platform::Image image = Read(app.Shot(Name(fmt::format("count_flash_{}", frame))));
        EXPECT_GE(LabelContrast(image, 4), 4.5) << "frame " << frame << " of the flash";
        app.RunFrames(1);
    }
}

// Whether any pixel of the box (reference pixels, y down) is ink: darker than the paper,
// the slot light and the plate's hairline.
bool HasInk(const platform::Image& image, float left, float top, float right, float bottom) {
    const double scale = image.Width() / layout::REFERENCE_WIDTH;
    for (int y = static_cast<int>(top * scale); y < static_cast<int>(bottom * scale); ++y) {
        for (int x = static_cast<int>(left * scale); x < static_cast<int>(right * scale); ++x) {
            if (Luminance(image.Pixel(x, y)) < 0.2) {
                return true;
            }
        }
    }
    return false;
}

// The marks above and below the notes (accents, the open hi-hat's "o", ghost notes'
// parentheses) stay inside each system's notes, off the counting labels and off the system
// above; a swung variation shows its swing mark over the clef and the 4/4.
TEST_P(PlayAlongLook, MarksStayInsideTheirSystemAndASwungBarShowsItsSwingMark) {
    using namespace layout::play;
    struct Case {
        const char* sku;
        const char* marks;
        bool swung;
    };
    for (const Case& bar :
         {Case{"FKV04", "accents below, ghost notes", false}, Case{"DDV01", "open hi-hats", false},
          Case{"JZV02", "swung eighths", true}}) {
        SCOPED_TRACE(bar.sku);
        test_support::PlayAlongApp app(GetParam());
        SettingsManager::Instance()->UpdateCurrentVariation(bar.sku);
        app.OpenPlayAlong();
        app.RunFrames(1);
        const platform::Image image = Read(app.Shot(Name(std::string("marks_") + bar.sku)));
        const float left = STAFF_LEFT;
        const float right = STAFF_LEFT + SYSTEM_SPACES * SPACE_PIXELS;
        for (int system = 0; system < SYSTEMS; ++system) {
            SCOPED_TRACE(bar.marks);
            const float top = SystemMiddleY(system) - NOTES_ABOVE * SPACE_PIXELS;
            // Above the system: the plate's margin, or the gap under the system above.
            EXPECT_FALSE(HasInk(image, left, top - layout::GRID / 2.0f + 2.0f, right, top))
                << system;
            // The top of the count row, above the labels' figures.
            const float labels = CountRow(system).top;
            EXPECT_FALSE(HasInk(image, left, labels, right, labels + 12.0f)) << system;
        }
        const float middle = SystemMiddleY(0);
        EXPECT_EQ(HasInk(image, STAFF_LEFT, middle - (SWING_MARK_Y + 3.0f) * SPACE_PIXELS,
                         STAFF_LEFT + NOTES_LEFT * SPACE_PIXELS, middle - 2.5f * SPACE_PIXELS),
                  bar.swung)
            << "the swing mark over the clef";
    }
}

std::string SizeName(const ::testing::TestParamInfo<platform::ScreenSize>& info) {
    return fmt::format("{}x{}", info.param.width, info.param.height);
}

INSTANTIATE_TEST_SUITE_P(Sizes, PlayAlongLook,
                         ::testing::Values(platform::ScreenSize{1080, 1920},
                                           platform::ScreenSize{405, 720}),
                         SizeName);

} // namespace
} // namespace tamboro
