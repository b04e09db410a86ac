/*
 * Checks how Image is created, read by pixel, and written to and read from PNG. Creation and
 * reading return an ImageResult with either an image or an error text, and writing returns a
 * status, so a test looks at the outcome before it uses the pixels. The failing cases also fix
 * part of the message, which has to name the allowed range or the path concerned.
 */
#include "platform/render/image.h"
#include "platform/render/painter.h"

#include <cstdio>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>

namespace tamboro::platform {
namespace {

class ImageTest : public testing::Test {
protected:
    // The running test's name goes in front, as in PngRoundTripKeepsPixels_round_trip.png, so that
    // tests do not overwrite each other's files. It must be called from within a test, since
    // current_test_info() is null otherwise.
    std::filesystem::path TempFile(const std::string& name) const {
        return std::filesystem::path(testing::TempDir()) /
               (std::string(testing::UnitTest::GetInstance()->current_test_info()->name()) + "_" +
                name);
    }
};

// One case each for zero, a negative side and one more than the largest side. Width and height are
// both tried.
TEST_F(ImageTest, RefusesSizesOutOfRange) {
    for (const glm::ivec2 size :
         {glm::ivec2(0, 10), glm::ivec2(10, -1), glm::ivec2(Image::kMaxSide + 1, 1)}) {
        const ImageResult made = Image::Create(size.x, size.y);
        EXPECT_FALSE(made.image.has_value());
        EXPECT_NE(made.error.find("is outside 1..16384"), std::string::npos) << made.error;
    }
}

// Valid coordinates of a 4 by 4 image are 0 to 3, so 4 is the first one outside. Such reads give
// zero in both the float and the raw form.
TEST_F(ImageTest, PixelOutsideIsTransparent) {
    const Image image = *Image::Create(4, 4).image;
    EXPECT_EQ(image.Pixel(-1, 0), glm::vec4(0));
    EXPECT_EQ(image.Pixel(0, 4), glm::vec4(0));
    EXPECT_EQ(image.RawPixel(4, 0), 0u);
}

TEST_F(ImageTest, PngRoundTripKeepsPixels) {
    Image image = *Image::Create(40, 30).image;
    {
        // The image gets three areas: opaque red on the left, half-transparent blue at top right,
        // and untouched transparency at bottom right. The blue one matters most, as a conversion
        // of alpha that rounds would change its raw values.
        Painter painter(image);
        painter.Clear({0, 0, 0, 0});
        painter.FillRect({0, 0, 20, 30}, glm::mat3(1), {1, 0, 0, 1});
        painter.FillRect({20, 0, 20, 15}, glm::mat3(1), {0, 0, 1, 0.5f});
    }
    const std::string path = TempFile("round_trip.png").string();
    ASSERT_TRUE(image.WritePng(path).Ok());
    const ImageResult read = Image::ReadPng(path);
    ASSERT_TRUE(read.image.has_value()) << read.error;
    ASSERT_EQ(read.image->Width(), 40);
    ASSERT_EQ(read.image->Height(), 30);
    // Steps of 3 sample 14 columns and 10 rows, which reach all three areas. Raw values are
    // compared for exact equality.
    for (int y = 0; y < 30; y += 3) {
        for (int x = 0; x < 40; x += 3) {
            EXPECT_EQ(read.image->RawPixel(x, y), image.RawPixel(x, y)) << x << "," << y;
        }
    }
    EXPECT_NEAR(read.image->Pixel(30, 5).a, 0.5f, 0.01f);
    EXPECT_EQ(read.image->Pixel(30, 25), glm::vec4(0));
}

TEST_F(ImageTest, ReadingAMissingOrBrokenFileNamesIt) {
    const ImageResult missing = Image::ReadPng("/nonexistent/dir/none.png");
    EXPECT_FALSE(missing.image.has_value());
    EXPECT_NE(missing.error.find("[/nonexistent/dir/none.png]"), std::string::npos)
        << missing.error;

    const std::string broken = TempFile("broken.png").string();
    std::FILE* file = std::fopen(broken.c_str(), "wb");
    ASSERT_NE(file, nullptr);
    // The first eight bytes are the genuine PNG signature, so the file passes a signature test and
    // the reading has to fail on what follows.
    std::fputs("\x89PNG\r\n\x1a\nnot really", file);
    std::fclose(file);
    const ImageResult read = Image::ReadPng(broken);
    EXPECT_FALSE(read.image.has_value());
    EXPECT_NE(read.error.find("cannot read PNG [" + broken + "]"), std::string::npos) << read.error;
}

TEST_F(ImageTest, WritingToAnUnwritablePlaceNamesIt) {
    const Image image = *Image::Create(4, 4).image;
    const ImageIoStatus status = image.WritePng("/nonexistent/dir/out.png");
    EXPECT_FALSE(status.Ok());
    EXPECT_NE(status.error.find("cannot write PNG [/nonexistent/dir/out.png]"), std::string::npos)
        << status.error;
}

} // namespace
} // namespace tamboro::platform
