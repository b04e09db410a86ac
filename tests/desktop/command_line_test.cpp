// Hostile arguments, inputs and outputs, as a user would meet them on the command line.
#include "app/model/catalogue_loader.h"
#include "tests/desktop/command_runner.h"

#include <algorithm>
#include <filesystem>
#include <gtest/gtest.h>
#include <ostream>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace {

using tamboro::test_support::CommandResult;
using tamboro::test_support::RunTamboro;
using tamboro::test_support::TemporaryFolder;
using tamboro::test_support::WriteFile;

// Counts newline characters, so a last line without one is not counted.
std::size_t Lines(const std::string& text) {
    return static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'));
}

// One command line that must be refused, with the exact status and a fragment of the message.
struct Refusal {
    std::string name;
    std::string arguments; // "{dir}" stands for the test's own folder
    // The numeric options --sample-rate, --bpm, --bars and --seconds end with 2 in the table; the
    // other refusals end with 1, the malformed --pickers list included.
    int status;
    std::string line; // part of the one line on stderr
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of Refusal;
// without it a failure prints the struct's raw bytes.
void PrintTo(const Refusal& refusal, std::ostream* out) {
    *out << refusal.name;
}

class CommandLineRefusal : public ::testing::TestWithParam<Refusal> {};

TEST_P(CommandLineRefusal, EndsWithOneLineAndAFailingStatus) {
    // Each case gets a fresh folder with a named pipe in it. Opening such a pipe for reading
    // normally blocks until a writer appears, so the command must refuse it before it waits.
    const TemporaryFolder folder;
    ::mkfifo((folder.Path() / "pipe").c_str(), 0600);
    std::string arguments = GetParam().arguments;
    // Replaces every placeholder, searching from the start each time; 5 is the length of "{dir}".
    // The loop ends because the folder's path does not contain the placeholder itself.
    for (std::size_t at = arguments.find("{dir}"); at != std::string::npos;
         at = arguments.find("{dir}")) {
        arguments.replace(at, 5, folder.Path().string());
    }

    // The arguments pass through a shell, which is why a case can redirect stdout with >/dev/full
    // while stderr is still captured.
    const CommandResult result = RunTamboro(arguments);

    EXPECT_EQ(result.status, GetParam().status) << result.Describe();
    EXPECT_EQ(Lines(result.errors), 1U) << result.errors;
    EXPECT_NE(result.errors.find(GetParam().line), std::string::npos) << result.errors;
    // A refused render must not leave an output file behind, not even an empty one. Cases that
    // name no out.wav pass this trivially.
    EXPECT_FALSE(std::filesystem::exists(folder.Path() / "out.wav"));
}

// Named in the arguments, as the source tree's: the tests' main points the lookup there,
// after this file's tables are made.
const std::string kShipped = std::string(TAMBORO_SOURCE_DIR) + "/assets/catalogue.json";

// Several values would get through a lenient parser: 0x10 reads as 16, 1e1 as 10, and nan is
// accepted by strtod. /dev/zero never reaches an end of file, and /dev/full opens normally but
// fails each write with "No space left on device". The case names become test names, so they may
// hold only letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Cases, CommandLineRefusal,
    ::testing::Values(
        // The synthesiser renders at 8000..96000 Hz; the option must not promise more.
        Refusal{"SampleRateAboveTheSynthesiser",
                "render --variation RFV01 --sample-rate 192000 --out {dir}/out.wav", 2,
                "--sample-rate: 192000 is outside 8000..96000"},
        Refusal{"HexadecimalTempo",
                "render --variation RFV01 --mode play --bpm 0x10 --out {dir}/out.wav", 2,
                "--bpm: expected a decimal integer, got \"0x10\""},
        Refusal{"ExponentBars", "render --variation RFV01 --bars 1e1 --out {dir}/out.wav", 2,
                "--bars: expected a decimal integer"},
        Refusal{"PickersWithATrailingComma",
                "render --variation RFV01 --pickers 0,0,0,0, --out {dir}/out.wav", 1,
                "--pickers wants four integers"},
        Refusal{"SecondsNotANumber", "audio-check --driver dummy --seconds nan", 2,
                "--seconds: expected a decimal number, got \"nan\""},
        Refusal{"AudioCheckOfAnUnknownVariation",
                "audio-check --driver dummy --seconds 1 --variation NOPE", 1,
                "unknown variation \"NOPE\""},
        Refusal{"CatalogueFromAnEndlessDevice", "check-catalogue /dev/zero", 1,
                "/dev/zero: cannot read the file (it is not a regular file)"},
        Refusal{"CatalogueFromAPipeWithoutWriter", "check-catalogue {dir}/pipe", 1,
                "cannot read the file (it is not a regular file)"},
        Refusal{"SummaryToAFullDisk", "check-catalogue " + kShipped + " >/dev/full", 1,
                "cannot write to standard output (No space left on device)"},
        Refusal{"DumpToAFullDisk", "check-catalogue --dump " + kShipped + " >/dev/full", 1,
                "cannot write to standard output (No space left on device)"},
        Refusal{"HelpToAFullDisk", "--help >/dev/full", 1, "cannot write to standard output"}),
    [](const ::testing::TestParamInfo<Refusal>& param) { return param.param.name; });

// Here the arguments are valid and the fault lies in stdout alone, where the events go. The lost
// output has to show in the status, whatever happens to the sound file.
TEST(CommandLine, RenderedEventsLostToAFullDiskAreAFailure) {
    const TemporaryFolder folder;
    const CommandResult result = RunTamboro("render --variation RFV01 --events --out " +
                                            (folder.Path() / "out.wav").string() + " >/dev/full");
    EXPECT_NE(result.status, 0) << result.Describe();
    EXPECT_NE(result.errors.find("cannot write to standard output"), std::string::npos)
        << result.errors;
}

TEST(CommandLine, AFloodOfFaultsListsTheFirstFiftyAndCountsTheRest) {
    const TemporaryFolder folder;
    std::string packs;
    for (int i = 0; i < 20000; ++i) {
        // Each element is a number where a pack object is expected, so every one of the 20000
        // entries is a fault of its own. The first goes without a comma to keep the JSON valid.
        packs += i == 0 ? "1" : ",1";
    }
    WriteFile(folder.Path() / "flood.json", "{\"packs\": [" + packs + "]}");

    const CommandResult result =
        RunTamboro("check-catalogue " + (folder.Path() / "flood.json").string());

    EXPECT_EQ(result.status, 1);
    // Fifty faults, packs[0] to packs[49], and one closing line make 51; the closing line counts
    // 20000 - 50 = 19950.
    EXPECT_EQ(Lines(result.errors), 51U);
    EXPECT_NE(result.errors.find("packs[49]: expected a pack object"), std::string::npos);
    EXPECT_EQ(result.errors.find("packs[50]"), std::string::npos);
    EXPECT_TRUE(result.errors.ends_with("... and 19950 more faults\n"))
        << result.errors.substr(result.errors.size() - 200);
}

// A beat of plain strokes dumps its five rows as ever; one with more, its rows and every
// drum's strokes (n normal, a accent, g ghost), and a swung variation its swing.
TEST(CommandLine, TheDumpShowsArticulationsDrumsAndSwing) {
    // The even beat has only plain strokes, while the odd one adds an accent, an open hi-hat, a
    // ghost note and a cross-stick, so one dump shows both forms.
    const TemporaryFolder folder;
    WriteFile(folder.Path() / "kit.json", R"({"packs": [{"sku": "P", "title": "T", "variations": [
      {"sku": "V", "name": "n", "face": "doubleVoice", "bpm": 90, "sticking": true, "swing": 66,
       "even": [{"hh": "x-x-", "sn": "----", "bd": "x---"}],
       "odd": [{"hh": "X-o-", "sn": "g-c-", "bd": "x---"}]}]}]})");

    const CommandResult result =
        RunTamboro("check-catalogue --dump " + (folder.Path() / "kit.json").string());

    // Stops here on failure, since the searches below mean nothing without a dump.
    ASSERT_EQ(result.status, 0) << result.errors;
    EXPECT_NE(result.output.find("{\"sku\": \"V\", \"swing\": 66,"), std::string::npos)
        << result.output;
    // The closing "]]" and newline are part of the search: they show that nothing follows the five
    // rows of a plain beat.
    EXPECT_NE(result.output.find("[[4,0,2,0],[0,0,0,0],[0,0,0,0],[1,0,0,0],[0,0,0,0]]\n"),
              std::string::npos)
        << result.output;
    // The first row is [4,0,2,0] here too, so only the strokes carry the difference: "X-o-" splits
    // into hihat "a---" and hihatOpen "--n-", and "g-c-" into snare "g---" and crossStick "--n-".
    EXPECT_NE(result.output.find("[[4,0,2,0],[0,0,0,0],[4,0,2,0],[4,0,0,0],[0,0,0,0],"
                                 "{\"hihat\": \"a---\", \"hihatOpen\": \"--n-\", "
                                 "\"snare\": \"g---\", \"crossStick\": \"--n-\", "
                                 "\"kick\": \"n---\"}]"),
              std::string::npos)
        << result.output;
}

// A triplet beat dumps its rows (the triplet codes, slot 4 empty) and its grid before its
// drums' strokes; a straight beat beside it as ever.
TEST(CommandLine, TheDumpShowsATripletBeatsGrid) {
    // The odd beat's patterns have three characters instead of four, and that is the only sign of
    // a triplet in this input.
    const TemporaryFolder folder;
    WriteFile(folder.Path() / "triplets.json",
              R"({"packs": [{"sku": "P", "title": "T", "variations": [
      {"sku": "V", "name": "n", "face": "doubleVoice", "bpm": 90, "sticking": true,
       "even": [{"hh": "x-x-", "sn": "----", "bd": "x---"}],
       "odd": [{"hh": "x-x", "sn": "x--", "bd": "--x"}]}]}]})");

    const CommandResult result =
        RunTamboro("check-catalogue --dump " + (folder.Path() / "triplets.json").string());

    ASSERT_EQ(result.status, 0) << result.errors;
    // A triplet in the odd beat must not change the even one, which still ends after its rows
    // without a grid.
    EXPECT_NE(result.output.find("[[4,0,2,0],[0,0,0,0],[0,0,0,0],[1,0,0,0],[0,0,0,0]]\n"),
              std::string::npos)
        << result.output;
    // Three slots are written out as four: "x-x" becomes "n-n-" and the row [1,0,3,0], with the
    // fourth slot left empty. The strokes are listed although all of them are plain, unlike in a
    // straight beat.
    EXPECT_NE(result.output.find("[[1,0,3,0],[0,0,0,0],[1,0,0,0],[0,0,3,0],[0,0,0,0],"
                                 "{\"grid\": \"triplet\", \"hihat\": \"n-n-\", "
                                 "\"snare\": \"n---\", \"kick\": \"--n-\"}]"),
              std::string::npos)
        << result.output;
}

} // namespace
