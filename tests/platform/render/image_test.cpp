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

TEST_F(ImageTest, RefusesSizesOutOfRange) {
    for (const glm::ivec2 size :
         {glm::ivec2(0, 10), glm::ivec2(10, -1), glm::ivec2(Image::kMaxSide + 1, 1)}) {
        const Result<Image> made = Image::Create(size.x, size.y);
        EXPECT_FALSE(made.HasValue());
        EXPECT_NE(made.Error().find("is outside 1..16384"), std::string::npos) << made.Error();
    }
}

TEST_F(ImageTest, PixelOutsideIsTransparent) {
    const Image image = Image::Create(4, 4).Value();
    EXPECT_EQ(image.Pixel(-1, 0), glm::vec4(0));
    EXPECT_EQ(image.Pixel(0, 4), glm::vec4(0));
    EXPECT_EQ(image.RawPixel(4, 0), 0u);
}

TEST_F(ImageTest, PngRoundTripKeepsPixels) {
    Image image = Image::Create(40, 30).Value();
    {
        Painter painter(image);
        painter.Clear({0, 0, 0, 0});
        painter.FillRect({0, 0, 20, 30}, glm::mat3(1), {1, 0, 0, 1});
        painter.FillRect({20, 0, 20, 15}, glm::mat3(1), {0, 0, 1, 0.5f});
    }
    const std::string path = TempFile("round_trip.png").string();
    ASSERT_TRUE(image.WritePng(path).HasValue());
    const Result<Image> read = Image::ReadPng(path);
    ASSERT_TRUE(read.HasValue()) << read.Error();
    ASSERT_EQ(read->Width(), 40);
    ASSERT_EQ(read->Height(), 30);
    for (int y = 0; y < 30; y += 3) {
        for (int x = 0; x < 40; x += 3) {
            EXPECT_EQ(read->RawPixel(x, y), image.RawPixel(x, y)) << x << "," << y;
        }
    }
    EXPECT_NEAR(read->Pixel(30, 5).a, 0.5f, 0.01f);
    EXPECT_EQ(read->Pixel(30, 25), glm::vec4(0));
}

TEST_F(ImageTest, ReadingAMissingOrBrokenFileNamesIt) {
    const Result<Image> missing = Image::ReadPng("/nonexistent/dir/none.png");
    EXPECT_FALSE(missing.HasValue());
    EXPECT_NE(missing.Error().find("[/nonexistent/dir/none.png]"), std::string::npos)
        << missing.Error();

    const std::string broken = TempFile("broken.png").string();
    std::FILE* file = std::fopen(broken.c_str(), "wb");
    ASSERT_NE(file, nullptr);
    std::fputs("\x89PNG\r\n\x1a\nnot really", file);
    std::fclose(file);
    const Result<Image> read = Image::ReadPng(broken);
    EXPECT_FALSE(read.HasValue());
    EXPECT_NE(read.Error().find("cannot read PNG [" + broken + "]"), std::string::npos)
        << read.Error();
}

TEST_F(ImageTest, WritingToAnUnwritablePlaceNamesIt) {
    const Image image = Image::Create(4, 4).Value();
    const Result<void> status = image.WritePng("/nonexistent/dir/out.png");
    EXPECT_FALSE(status.HasValue());
    EXPECT_NE(status.Error().find("cannot write PNG [/nonexistent/dir/out.png]"), std::string::npos)
        << status.Error();
}

} // namespace
} // namespace tamboro::platform
