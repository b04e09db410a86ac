/*
 * Runs the snapshot command and judges it from outside: by its exit status, its error output and
 * the PNG it leaves behind. The pictures are read back and checked for shape or for the colour of
 * chosen pixels, not compared with stored images. One test instead builds the controls sheet in
 * its own process, because it needs the position of each label as well as the drawn image. The
 * failure tests check that a bad request or a failed write gives status 1 with one line of
 * explanation, and that a failed write leaves the folder as it was.
 */
#include "desktop/controls_stage.h"
#include "platform/canvas.h"
#include "platform/graphics.h"
#include "platform/render/image.h"
#include "tests/desktop/command_runner.h"
#include "tests/desktop/drawn_contrast.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <gtest/gtest.h>
#include <map>
#include <string>
#include <vector>

namespace {

using tamboro::test_support::CommandResult;
using tamboro::test_support::FolderNames;
using tamboro::test_support::RunTamboro;
using tamboro::test_support::TemporaryFolder;
using tamboro::test_support::WriteFile;

// Each test writes into a folder of its own, so that runs side by side do not meet.
class SnapshotCommand : public ::testing::Test {
protected:
    // The extension is appended and not replaced, so a name with dots in it would stay whole.
    std::filesystem::path OutFile(const std::string& name) const {
        return folder_.Path() / (name + ".png");
    }
    const std::filesystem::path& Folder() const { return folder_.Path(); }

private:
    // GoogleTest builds a new fixture for each test, so each test gets its own folder object.
    TemporaryFolder folder_;
};

TEST_F(SnapshotCommand, AFaceIsWrittenAsAPng) {
    const std::filesystem::path out = OutFile("face");
    const CommandResult result =
        RunTamboro("snapshot face --variation SRV01 --list odd --index 7 --out " + out.string());
    ASSERT_EQ(result.status, 0) << result.Describe();
    const auto read = tamboro::platform::Image::ReadPng(out.string());
    ASSERT_TRUE(read.HasValue()) << read.Error();
    EXPECT_LT(read->Width(), read->Height()) << "a panel stands upright";
    // The command reports the picture's size on the error stream even when it succeeds, so text
    // there does not by itself mean failure.
    EXPECT_NE(
        result.errors.find(std::to_string(read->Width()) + " x " + std::to_string(read->Height())),
        std::string::npos)
        << result.errors;
}

TEST_F(SnapshotCommand, ABarIsWrittenAsAPng) {
    const std::filesystem::path out = OutFile("bar");
    const CommandResult result =
        RunTamboro("snapshot bar --variation JZV01 --pickers 3,2,1,0 --out " + out.string());
    ASSERT_EQ(result.status, 0) << result.Describe();
    const auto read = tamboro::platform::Image::ReadPng(out.string());
    ASSERT_TRUE(read.HasValue()) << read.Error();
    // A single face is taller than wide, so a width above twice the height can only come from
    // several faces in a row.
    EXPECT_GT(read->Width(), 2 * read->Height()) << "four faces side by side";
}

TEST_F(SnapshotCommand, TheControlsSheetShowsPressedControlsAtEitherSize) {
    // Both sizes have the same proportions: 405 / 1080 and 720 / 1920 are both 0.375, so one scale
    // serves x and y.
    for (const auto& [size, scale] : {std::pair{"1080x1920", 1.0f}, std::pair{"405x720", 0.375f}}) {
        const std::filesystem::path out = OutFile(std::string("controls-") + size);
        const CommandResult result =
            RunTamboro("snapshot controls --size " + std::string(size) + " --out " + out.string());
        ASSERT_EQ(result.status, 0) << result.Describe();
        const auto read = tamboro::platform::Image::ReadPng(out.string());
        ASSERT_TRUE(read.HasValue()) << read.Error();
        // Takes a point of the 1080 x 1920 layout and reads the matching pixel. At 405 x 720 the
        // point (404, 288) becomes (151.5, 108), cut to column 151.
        const auto at = [&](float x, float y) {
            return read->Pixel(static_cast<int>(x * scale), static_cast<int>(y * scale));
        };
        // The first row: spin it at rest (yellow) and held down (black).
        EXPECT_GT(at(64, 288).g, 0.6f) << size;
        // Green tells the two states apart: yellow is strong in it and black has next to none.
        EXPECT_LT(at(404, 288).g, 0.2f) << size;
    }
}

// Finds each visible label on the sheet, takes the part of the image its box covers, and measures
// the contrast in the pixels really drawn there.
TEST_F(SnapshotCommand, EveryTextOfTheControlsSheetHasAContrastOfAtLeastFourAndAHalf) {
    for (const tamboro::platform::ScreenSize size :
         {tamboro::platform::ScreenSize{1080, 1920}, tamboro::platform::ScreenSize{405, 720}}) {
        SCOPED_TRACE(std::to_string(size.width) + "x" + std::to_string(size.height));
        std::string error;
        // Create gives null on failure and puts the reason in error, which the assertion prints.
        const auto stage = tamboro::desktop::ControlsStage::Create("controls", size, error);
        ASSERT_NE(stage, nullptr) << error;
        const tamboro::platform::Result<tamboro::platform::Image> drawn = stage->Draw();
        ASSERT_TRUE(drawn.HasValue()) << drawn.Error();
        const tamboro::platform::Image& image = drawn.Value();
        tamboro::platform::Canvas& canvas = *stage->Sheet().canvas;
        const float scale = canvas.Layout().scaleFactor;
        int checked = 0;
        for (const tamboro::platform::Label* label :
             canvas.Object().GetComponentsInChildren<tamboro::platform::Label>()) {
            // Such labels draw nothing, so there would be no text to measure.
            if (label->Text().empty() || !label->Object().ActiveInHierarchy()) {
                continue;
            }
            const auto* rect = label->Object().GetComponent<tamboro::platform::RectTransform>();
            const tamboro::platform::LayoutRect box = rect->CanvasBounds();
            // The middle of the box, in image rows from the top: clear of rounded corners.
            const glm::vec2 inset = (box.max - box.min) * 0.15f;
            // Layout units become pixels here, with y still counted upwards from the bottom.
            const glm::vec2 low = (box.min + inset) * scale;
            const glm::vec2 high = (box.max - inset) * scale;
            // Image rows count downwards, so the top edge of the box gives the smaller row. At
            // scale 1 and height 1920, a box from (100, 200) to (300, 300) shrinks to (130, 215)
            // and (270, 285), which covers columns 130 to 270 and rows 1635 to 1705.
            const glm::ivec2 min{
                std::clamp(static_cast<int>(low.x), 0, image.Width()),
                std::clamp(static_cast<int>(size.height - high.y), 0, image.Height())};
            const glm::ivec2 max{
                std::clamp(static_cast<int>(high.x), 0, image.Width()),
                std::clamp(static_cast<int>(size.height - low.y), 0, image.Height())};
            // A box wholly outside the image has both edges clamped to the same border, which
            // leaves nothing to measure.
            if (max.x <= min.x || max.y <= min.y) {
                continue; // scrolled out of its viewport
            }
            ++checked;
            EXPECT_GE(tamboro::test_support::DrawnContrast(image, min, max), 4.5f)
                << "\"" << label->Text() << "\" (" << label->Object().Parent()->Name() << ")";
        }
        // Without this count the test would also pass if all labels were skipped.
        EXPECT_GT(checked, 20);
    }
}

TEST_F(SnapshotCommand, TheArtSheetShowsItsPlaceholdersWithOneLineEach) {
    const std::filesystem::path out = OutFile("art");
    const CommandResult result = RunTamboro("snapshot controls --sheet art --out " + out.string());
    // Missing art is reported but is not a failure: the sheet is still drawn, with status 0.
    ASSERT_EQ(result.status, 0) << result.Describe();
    for (const char* line :
         {"colour [purple] is not in the palette", "[icons/no-such-icon.svg] is missing",
          "Font family [No Such Font] is not installed"}) {
        EXPECT_NE(result.errors.find(line), std::string::npos) << result.errors;
    }
    EXPECT_TRUE(tamboro::platform::Image::ReadPng(out.string()).HasValue());
}

TEST_F(SnapshotCommand, ContentErrorsExitWithOneClearLine) {
    const std::string out = OutFile("error").string();
    struct Case {
        std::string arguments;
        std::string line;
    };
    // Indices count from 0, so 8 is the first one past the end of 0..7, while quarters count from
    // 1: the 9 in "0,9,0,0" is in quarter 2.
    const Case cases[] = {
        {"snapshot face --variation NOPE --out " + out,
         "tamboro snapshot: unknown variation \"NOPE\"\n"},
        {"snapshot face --variation RFV01 --list even --index 8 --out " + out,
         "tamboro snapshot: even index 8 is outside 0..7 of variation \"RFV01\"\n"},
        {"snapshot face --variation RFV01 --list odd --index -1 --out " + out,
         "tamboro snapshot: odd index -1 is outside 0..7 of variation \"RFV01\"\n"},
        {"snapshot bar --variation RFV01 --pickers 0,9,0,0 --out " + out,
         "tamboro snapshot: odd index 9 is outside 0..7 of variation \"RFV01\" (quarter 2)\n"},
        {"snapshot bar --variation RFV01 --pickers 0,1 --out " + out,
         "tamboro snapshot: --pickers wants four integers like 0,1,0,1, got \"0,1\"\n"},
        {"snapshot bar --variation GONE --out " + out,
         "tamboro snapshot: unknown variation \"GONE\"\n"},
    };
    for (const Case& c : cases) {
        const CommandResult result = RunTamboro(c.arguments);
        EXPECT_EQ(result.status, 1) << c.arguments;
        // Equality, not a search: any further line on the error stream fails the case.
        EXPECT_EQ(result.errors, c.line) << c.arguments;
    }
}

TEST_F(SnapshotCommand, AnOutputThatCannotBeWrittenGivesTheOsReasonAndNoFile) {
    const std::string face = "snapshot face --variation RFV01 --out ";
    struct Case {
        std::string arguments;
        std::string reason;
    };
    // Three ways for the operating system to refuse: a folder that does not exist, a folder in
    // place of a file, and /dev/full, a Linux device that opens normally but fails each write as
    // if the disk were full.
    const Case cases[] = {
        {face + (Folder() / "missing" / "face.png").string(), "No such file or directory"},
        {face + Folder().string(), "Is a directory"},
        {face + "/dev/full", "No space left on device"},
    };
    for (const Case& c : cases) {
        const CommandResult result = RunTamboro(c.arguments);
        EXPECT_EQ(result.status, 1) << c.arguments;
        EXPECT_NE(result.errors.find(c.reason), std::string::npos) << result.errors;
        // One newline means the reason is given once, on a single line.
        EXPECT_EQ(std::count(result.errors.begin(), result.errors.end(), '\n'), 1) << result.errors;
    }
    // Neither a partly written picture nor a temporary file may stay behind.
    EXPECT_TRUE(FolderNames(Folder()).empty());
}

TEST_F(SnapshotCommand, AWriteCutShortLeavesTheEarlierFileWhole) {
    const std::filesystem::path out = OutFile("face");
    // Known text that is no PNG, so it is easy to tell whether the failed run touched it.
    WriteFile(out, "an earlier snapshot");
    // Files may grow to 4 KB: the PNG is larger. The signal is ignored so the write fails
    // with EFBIG instead of ending the process.
    const CommandResult result = RunTamboro("snapshot face --variation RFV01 --out " + out.string(),
                                            "trap '' XFSZ; ulimit -f 4");
    EXPECT_EQ(result.status, 1) << result.Describe();
    EXPECT_NE(result.errors.find("File too large"), std::string::npos) << result.errors;
    EXPECT_EQ(tamboro::test_support::ReadFile(out), "an earlier snapshot");
    // The name list also shows that the failed run left no second file next to the old one.
    EXPECT_EQ(FolderNames(Folder()), std::vector<std::string>{"face.png"});

    // The same command without the size limit: this time the old file is replaced by a readable
    // picture.
    const CommandResult replaced =
        RunTamboro("snapshot face --variation RFV01 --out " + out.string());
    ASSERT_EQ(replaced.status, 0) << replaced.Describe();
    EXPECT_TRUE(tamboro::platform::Image::ReadPng(out.string()).HasValue());
    EXPECT_EQ(FolderNames(Folder()), std::vector<std::string>{"face.png"});
}

// The catalogue written here has one variation with one even and one odd bar, so index 0 is the
// only valid one. The --catalogue option stands before the command's name.
TEST_F(SnapshotCommand, ReadsAnotherCatalogueWhenNamed) {
    const std::filesystem::path catalogue = Folder() / "catalogue.json";
    WriteFile(catalogue, R"({"packs": [{"sku": "P", "title": "T", "variations": [
        {"sku": "ONLY", "name": "n", "face": "latin", "bpm": 100, "sticking": false,
         "even": [{"hh": "x-x-", "sn": "--x-", "bd": "x---"}],
         "odd": [{"hh": "xxxx", "sn": "x---", "bd": "---x"}]}]}]})");
    const std::filesystem::path out = OutFile("other");
    const CommandResult result =
        RunTamboro("--catalogue " + catalogue.string() +
                   " snapshot face --variation ONLY --list even --index 0 --out " + out.string());
    EXPECT_EQ(result.status, 0) << result.Describe();
    EXPECT_EQ(result.errors.find("[error]"), std::string::npos) << result.errors;
    // RFV01, which other tests draw from the default catalogue, is unknown here: a named catalogue
    // takes the place of the default and is not added to it.
    EXPECT_EQ(RunTamboro("--catalogue " + catalogue.string() +
                         " snapshot face --variation RFV01 --out " + out.string())
                  .status,
              1);
}

} // namespace
