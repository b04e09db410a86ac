#include "platform/render/image.h"
#include "tests/desktop/command_runner.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>

namespace {

using tamboro::test_support::CommandResult;

CommandResult RunTamboro(const std::string& arguments) {
    return tamboro::test_support::RunTamboro(arguments + " 2>&1");
}

std::filesystem::path OutFile(const std::string& name) {
    return std::filesystem::temp_directory_path() / ("tamboro_snapshot_test_" + name + ".png");
}

TEST(SnapshotCommand, AFaceIsWrittenAsAPng) {
    const std::filesystem::path out = OutFile("face");
    std::filesystem::remove(out);
    const CommandResult result =
        RunTamboro("snapshot face --variation SRV01 --list odd --index 7 --out " + out.string());
    ASSERT_EQ(result.status, 0) << result.output;
    const auto read = tamboro::platform::Image::ReadPng(out.string());
    ASSERT_TRUE(read.image) << read.error;
    EXPECT_LT(read.image->Width(), read.image->Height()) << "a panel stands upright";
    EXPECT_NE(result.output.find(std::to_string(read.image->Width()) + " x " +
                                 std::to_string(read.image->Height())),
              std::string::npos)
        << result.output;
}

TEST(SnapshotCommand, ABarIsWrittenAsAPng) {
    const std::filesystem::path out = OutFile("bar");
    std::filesystem::remove(out);
    const CommandResult result =
        RunTamboro("snapshot bar --variation JZV01 --pickers 3,2,1,0 --out " + out.string());
    ASSERT_EQ(result.status, 0) << result.output;
    const auto read = tamboro::platform::Image::ReadPng(out.string());
    ASSERT_TRUE(read.image) << read.error;
    EXPECT_GT(read.image->Width(), 2 * read.image->Height()) << "four faces side by side";
}

TEST(SnapshotCommand, ContentErrorsExitWithOneClearLine) {
    const std::string out = OutFile("error").string();
    struct Case {
        std::string arguments;
        std::string line;
    };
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
        EXPECT_EQ(result.output, c.line) << c.arguments;
    }
}

TEST(SnapshotCommand, ReadsAnotherCatalogueWhenNamed) {
    const std::filesystem::path catalogue =
        std::filesystem::temp_directory_path() / "tamboro_snapshot_test_catalogue.json";
    std::ofstream(catalogue) << R"({"packs": [{"sku": "P", "title": "T", "variations": [
        {"sku": "ONLY", "name": "n", "face": "latin", "bpm": 100, "sticking": false,
         "even": [{"hh": "x-x-", "sn": "--x-", "bd": "x---"}],
         "odd": [{"hh": "xxxx", "sn": "x---", "bd": "---x"}]}]}]})";
    const std::filesystem::path out = OutFile("other");
    const CommandResult result =
        RunTamboro("--catalogue " + catalogue.string() +
                   " snapshot face --variation ONLY --list even --index 0 --out " + out.string());
    EXPECT_EQ(result.status, 0) << result.output;
    EXPECT_EQ(result.output.find("[error]"), std::string::npos) << result.output;
    EXPECT_EQ(RunTamboro("--catalogue " + catalogue.string() +
                         " snapshot face --variation RFV01 --out " + out.string())
                  .status,
              1);
}

} // namespace
