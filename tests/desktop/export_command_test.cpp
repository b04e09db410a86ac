#include "platform/render/image.h"
#include "tests/desktop/command_runner.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <ostream>
#include <regex>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

using tamboro::test_support::CommandResult;
using tamboro::test_support::FolderNames;
using tamboro::test_support::ReadFile;
using tamboro::test_support::RunProgram;
using tamboro::test_support::RunTamboro;
using tamboro::test_support::TemporaryFolder;
using tamboro::test_support::WriteFile;

const std::filesystem::path kGeneralMidiSoundFont = "/usr/share/sounds/sf2/TimGM6mb.sf2";

// The shell's own lookup exits with 0 only when it finds the name, so a shell that could not be
// started also counts as "not there".
bool HasProgram(const std::string& name) {
    return std::system(("command -v " + name + " >/dev/null 2>&1").c_str()) == 0;
}

class ExportCommand : public ::testing::Test {
protected:
    std::filesystem::path Out(const std::string& name) const { return folder_.Path() / name; }
    const std::filesystem::path& Folder() const { return folder_.Path(); }

    CommandResult Export(const std::string& format, const std::filesystem::path& out,
                         const std::string& more = "") const {
        return RunTamboro("export --variation FKV01 --pickers 2,0,2,0 --format " + format +
                          " --out '" + out.string() + "' " + more);
    }

private:
    TemporaryFolder folder_;
};

TEST_F(ExportCommand, EachFormatWritesItsKindOfFile) {
    struct Case {
        std::string format;
        std::string start; // the file's first bytes
    };
    // The escape \x89 ends before the P because P is not a hexadecimal digit. A signature that
    // went on with a letter from A to F would be swallowed into the escape.
    for (const Case& c : {Case{"midi", "MThd"}, Case{"musicxml", "<?xml"}, Case{"png", "\x89PNG"},
                          Case{"svg", "<?xml"}, Case{"wav", "RIFF"}}) {
        SCOPED_TRACE(c.format);
        const std::filesystem::path out = Out("bar." + c.format);
        const CommandResult result = Export(c.format, out);
        ASSERT_EQ(result.status, 0) << result.Describe();
        // A file shorter than its signature makes substr return what there is, and the comparison
        // then fails without a read past the end.
        EXPECT_EQ(ReadFile(out).substr(0, c.start.size()), c.start);
        EXPECT_NE(result.errors.find("wrote " + out.string()), std::string::npos) << result.errors;
    }
    // One file for each of the five formats; a forgotten temporary file would make it six.
    EXPECT_EQ(FolderNames(Folder()).size(), 5u) << "no temporary file stays behind";
}

// A sheet is as wide as A4 at 300 dpi and says so, so that it prints 210 mm wide.
TEST_F(ExportCommand, SheetsPrintAtA4Width) {
    const std::filesystem::path png = Out("bar.png");
    ASSERT_EQ(Export("png", png).status, 0);
    const auto read = tamboro::platform::Image::ReadPng(png.string());
    ASSERT_TRUE(read.HasValue()) << read.Error();
    EXPECT_EQ(read->Width(), 2480);
    const std::string bytes = ReadFile(png);
    // pHYs: 11811 dots per metre both ways, the unit being the metre.
    EXPECT_NE(bytes.find(std::string("pHYs\0\0\x2e\x23\0\0\x2e\x23\x01", 13)), std::string::npos);
    // Ink on white: the notation and the caption are drawn.
    int inked = 0;
    for (int y = 0; y < read->Height(); y += 4) {
        for (int x = 0; x < read->Width(); x += 4) {
            inked += read->Pixel(x, y).r < 0.5f ? 1 : 0;
        }
    }
    EXPECT_GT(inked, 2000);
    EXPECT_EQ(read->Pixel(5, 5), glm::vec4(1.0f)) << "white paper";

    const std::filesystem::path svg = Out("bar.svg");
    ASSERT_EQ(Export("svg", svg).status, 0);
    const std::string text = ReadFile(svg);
    EXPECT_NE(text.find("width=\"595.27"), std::string::npos) << "210 mm in points";
    EXPECT_NE(text.find("<path"), std::string::npos);
    EXPECT_EQ(text.find("<image"), std::string::npos) << "outlines, not a picture";
}

TEST_F(ExportCommand, AFileIsNeverReplacedWithoutForce) {
    const std::filesystem::path out = Out("taken.mid");
    WriteFile(out, "mine");
    // The same .mid path serves all five formats, so the refusal depends on the file being there
    // and not on its extension.
    for (const std::string format : {"midi", "musicxml", "png", "svg", "wav"}) {
        const CommandResult result = Export(format, out);
        EXPECT_EQ(result.status, 1) << format;
        EXPECT_EQ(result.errors,
                  "tamboro export: \"" + out.string() + "\" already exists; --force replaces it\n");
        EXPECT_EQ(ReadFile(out), "mine");
    }
    const CommandResult forced = Export("midi", out, "--force");
    ASSERT_EQ(forced.status, 0) << forced.Describe();
    EXPECT_EQ(ReadFile(out).substr(0, 4), "MThd");
    // After the forced export the folder holds the replaced file alone, so nothing used on the way
    // to it remains.
    EXPECT_EQ(FolderNames(Folder()), std::vector<std::string>{"taken.mid"});
}

// A file that appears under --out while the WAV renders is kept: the render is named with
// a rename that never replaces.
TEST_F(ExportCommand, AWavNeverReplacesAFileThatAppearsDuringItsRender) {
    const std::filesystem::path out = Out("bar.wav");
    const std::filesystem::path errors = Out("errors.txt");
    FILE* running = popen(("'" + std::string(TAMBORO_BINARY) +
                           "' export --variation RFV01 --format wav --bars 64 --bpm 40 --out '" +
                           out.string() + "' 2>'" + errors.string() + "'")
                              .c_str(),
                          "r");
    ASSERT_NE(running, nullptr);
    // Once the render has begun (its temporary file is there), the name is taken.
    const auto rendering = [&] {
        const std::vector<std::string> names = FolderNames(Folder());
        return std::any_of(names.begin(), names.end(), [](const std::string& name) {
            return name.starts_with("bar.wav.tmp-");
        });
    };
    for (int wait = 0; wait < 3000 && !rendering(); ++wait) {
        ::usleep(10000);
    }
    EXPECT_TRUE(rendering());
    WriteFile(out, "theirs");
    const int status = pclose(running);
    EXPECT_EQ(WEXITSTATUS(status), 1);
    EXPECT_EQ(ReadFile(errors), "tamboro render: " + out.string() +
                                    ": expected a new WAV file (it already exists)\n");
    EXPECT_EQ(ReadFile(out), "theirs");
    EXPECT_EQ(FolderNames(Folder()), (std::vector<std::string>{"bar.wav", "errors.txt"}));
}

// The temporary files of exports killed half-way are removed by the next export into the
// folder: those of our export formats whose process is gone, nothing else.
TEST_F(ExportCommand, TheNextExportRemovesTheTemporaryFilesOfKilledOnes) {
    const pid_t child = ::fork();
    if (child == 0) {
        ::_exit(0);
    }
    ASSERT_GT(child, 0);
    ::waitpid(child, nullptr, 0); // its id now names no process
    const std::string gone = std::to_string(child);
    const std::string running = std::to_string(::getppid());
    for (const std::string& name :
         {"a.wav.tmp-" + gone + "-Ab3De9", "b.mid.tmp-" + gone + "-Ab3De9",
          "c.svg.tmp-" + running + "-Ab3De9", "notes.txt.tmp-" + gone + "-Ab3De9",
          "d.wav.tmp-" + gone + "-not-ours"}) {
        WriteFile(Out(name), "left behind");
    }
    const CommandResult result = Export("midi", Out("bar.mid"));
    ASSERT_EQ(result.status, 0) << result.Describe();
    EXPECT_EQ(FolderNames(Folder()),
              (std::vector<std::string>{"bar.mid", "c.svg.tmp-" + running + "-Ab3De9",
                                        "d.wav.tmp-" + gone + "-not-ours",
                                        "notes.txt.tmp-" + gone + "-Ab3De9"}));
}

TEST_F(ExportCommand, BadInputIsOneClearLineAndNoFile) {
    const std::string out = Out("x").string();
    struct Case {
        std::string arguments;
        std::string line;
    };
    // Messages count quarters from 1: in 0,8,0,0 the 8 belongs to quarter 2. The last row needs
    // --force because /dev/full already exists and would otherwise be refused for that. Its write
    // then fails for lack of space, and the message names the device, not a temporary file.
    const Case cases[] = {
        {"export --variation NOPE --format midi --out " + out,
         "tamboro export: unknown variation \"NOPE\"\n"},
        {"export --variation RFV01 --pickers 0,8,0,0 --format midi --out " + out,
         "tamboro export: picker 8 of quarter 2 is outside 0..7 of variation \"RFV01\"\n"},
        {"export --variation RFV01 --pickers 1,2 --format png --out " + out,
         "tamboro export: --pickers wants four integers like 0,1,0,1, got \"1,2\"\n"},
        {"export --variation RFV01 --format midi --out " + Out("none/x.mid").string(),
         "tamboro export: creating a temporary file in \"" + Out("none").string() +
             "\": No such file or directory\n"},
        {"export --variation RFV01 --format musicxml --force --out /dev/full",
         "tamboro export: writing \"/dev/full\": No space left on device\n"},
    };
    for (const Case& c : cases) {
        const CommandResult result = RunTamboro(c.arguments);
        EXPECT_EQ(result.status, 1) << c.arguments;
        EXPECT_EQ(result.errors, c.line) << c.arguments;
    }
    // None of the failed runs may leave a file here, not even an empty one.
    EXPECT_TRUE(FolderNames(Folder()).empty());
}

// A folder the user may not write into: one owned by someone else, or for root (who may
// write anywhere else) the kernel's /sys.
TEST_F(ExportCommand, AnUnwritableFolderIsOneClearLine) {
    const std::filesystem::path folder = ::geteuid() == 0 ? "/sys" : "/";
    if (!std::filesystem::is_directory(folder)) {
        GTEST_SKIP() << "no " << folder;
    }
    for (const std::string format : {"midi", "png"}) {
        const std::filesystem::path out = folder / ("tamboro-export-test." + format);
        const CommandResult result = Export(format, out);
        EXPECT_EQ(result.status, 1) << format;
        // The export fails when it creates its temporary file beside the target, so the message
        // quotes the folder and not the output name.
        EXPECT_EQ(result.errors, "tamboro export: creating a temporary file in \"" +
                                     folder.string() + "\": Permission denied\n");
        EXPECT_FALSE(std::filesystem::exists(out));
    }
}

// Stroke starts found in 16-bit stereo audio: a 64-frame block much louder than the blocks
// before it, at least a quarter of a sixteenth after the last start.
std::vector<long> Onsets(const std::string& raw) {
    constexpr std::size_t kBlock = 64;
    const auto* samples = reinterpret_cast<const std::int16_t*>(raw.data());
    // A stereo frame is two 16-bit samples, 4 bytes. The data must have no header, or the channels
    // and times would shift.
    const std::size_t frames = raw.size() / 4;
    std::vector<double> energy;
    for (std::size_t start = 0; start + kBlock <= frames; start += kBlock) {
        double sum = 0.0;
        // Samples alternate left and right, so frame n starts at index 2n. The sum takes in both
        // channels and is divided by frames, which makes the level twice the average per sample.
        for (std::size_t i = 2 * start; i < 2 * (start + kBlock); ++i) {
            sum += std::abs(static_cast<double>(samples[i]));
        }
        energy.push_back(sum / kBlock);
    }
    std::vector<long> onsets;
    std::size_t quietUntil = 0;
    for (std::size_t b = 0; b < energy.size(); ++b) {
        double before = 0.0;
        // Averages up to four preceding blocks. The test on b keeps the unsigned subtraction from
        // wrapping, and the fixed divisor of 4 treats blocks before the start as silence, so a
        // stroke at frame 0 is found.
        for (std::size_t p = b >= 4 ? b - 4 : 0; p < b; ++p) {
            before += energy[p] / 4.0;
        }
        // The fixed floor of 500 drops quiet noise and the ratio drops the decay of the last
        // stroke: with 400 before it, a block needs more than 1250 to count.
        if (b >= quietUntil && energy[b] > 500.0 && energy[b] > 3.0 * before + 50.0) {
            onsets.push_back(static_cast<long>(b * kBlock));
            // Ignores the next 19 blocks, so one stroke's attack is not counted twice. The next
            // start can come 20 × 64 = 1280 frames later at the earliest, well within the 4800
            // frames of the shortest swung sixteenth tested below.
            quietUntil = b + 20;
        }
    }
    return onsets;
}

// Where step `step` sounds when the off-beat eighth falls at `swing` of the beat, as the
// sound player plays it: the first half of each beat stretches to the swing point.
double SwungStep(double step, double swing) {
    const double beat = std::floor(step / 4.0);
    const double within = step / 4.0 - beat;
    // At a swing of 2/3, step 1 moves to 1.33, step 2 to 2.67 and step 3 to 3.33, while step 4
    // starts the next beat and stays. At 0.5 both halves keep their length and every step stays
    // where it was.
    const double moved =
        within < 0.5 ? within * 2.0 * swing : swing + (within - 0.5) * 2.0 * (1.0 - swing);
    return (beat + moved) * 4.0;
}

struct FluidCase {
    std::string name;
    // The bare option means triplet swing, 2/3 of the beat. A percentage is joined to it with "=".
    std::string swingOption;
    double swing;
};

void PrintTo(const FluidCase& c, std::ostream* out) {
    *out << c.name;
}

// ExportCommand already derives from testing::Test, so the parameter comes from
// WithParamInterface; TestWithParam would bring in a second Test base.
class ExportToFluidSynth : public ExportCommand, public ::testing::WithParamInterface<FluidCase> {};

// FluidSynth plays the file: every stroke of the bar sounds on its sixteenth (swung as the
// sound player swings it) at the file's tempo, give or take FluidSynth's 64-frame blocks.
TEST_P(ExportToFluidSynth, EveryStrokeSoundsOnItsSixteenth) {
    if (!HasProgram("fluidsynth") || !std::filesystem::exists(kGeneralMidiSoundFont)) {
        GTEST_SKIP() << "needs fluidsynth and " << kGeneralMidiSoundFont;
    }
    const std::filesystem::path midi = Out("bar.mid");
    ASSERT_EQ(Export("midi", midi, "--bars 2 --bpm 100 " + GetParam().swingOption).status, 0);
    const std::filesystem::path raw = Out("bar.raw");
    // Writes headerless 16-bit samples, which Onsets reads from the first byte. The rate of 48000
    // must agree with the one in kFramesPerStep, or every expected position would be off.
    const CommandResult played = RunProgram(
        "fluidsynth", "-ni -g 1 -r 48000 -T raw -O s16 -F '" + raw.string() + "' '" +
                          kGeneralMidiSoundFont.string() + "' '" + midi.string() + "' >/dev/null");
    ASSERT_EQ(played.status, 0) << played.Describe();

    // Pickers 2,0,2,0 of FKV01: strokes on steps 0-6 and 8-14 of each bar.
    constexpr double kFramesPerStep = 60.0 / 100.0 / 4.0 * 48000.0;
    // A step lasts 7200 frames at 100 beats a minute. Fourteen strokes a bar over two bars give 28
    // expected starts, with steps 7 and 15 silent.
    std::vector<long> expected;
    for (int bar = 0; bar < 2; ++bar) {
        for (const int step : {0, 1, 2, 3, 4, 5, 6, 8, 9, 10, 11, 12, 13, 14}) {
            expected.push_back(
                std::lround(SwungStep(bar * 16 + step, GetParam().swing) * kFramesPerStep));
        }
    }
    const std::vector<long> found = Onsets(ReadFile(raw));
    // A missed or extra stroke would shift all later pairs, so the counts must agree before
    // positions are compared.
    ASSERT_EQ(found.size(), expected.size());
    for (std::size_t i = 0; i < found.size(); ++i) {
        // A stroke may come late but never early. The upper limit of 192 frames is 4 ms, far less
        // than the distance between two strokes, so a stroke on the wrong step cannot pass.
        EXPECT_GE(found[i] - expected[i], 0) << "stroke " << i;
        EXPECT_LE(found[i] - expected[i], 3 * 64) << "stroke " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(Feels, ExportToFluidSynth,
                         ::testing::Values(FluidCase{"straight", "", 0.5},
                                           FluidCase{"triplet", "--swing", 2.0 / 3.0},
                                           FluidCase{"sixtyPercent", "--swing=60", 0.6}),
                         [](const ::testing::TestParamInfo<FluidCase>& param) {
                             return param.param.name;
                         });

// The practice tools reach the WAV: a bar of count-in clicks comes before the drums.
TEST_F(ExportCommand, WavCountsInAsRenderDoes) {
    const CommandResult plain = Export("wav", Out("plain.wav"), "--bpm 120");
    const CommandResult counted = Export("wav", Out("counted.wav"), "--bpm 120 --count-in 1");
    ASSERT_EQ(plain.status, 0) << plain.Describe();
    ASSERT_EQ(counted.status, 0) << counted.Describe();
    // 44-byte header, 16-bit stereo at 48 kHz: a 4/4 bar at 120 is 2 s, 384000 bytes.
    const auto difference = static_cast<long>(std::filesystem::file_size(Out("counted.wav"))) -
                            static_cast<long>(std::filesystem::file_size(Out("plain.wav")));
    // The sizes are made signed before the subtraction, so a shorter counted file gives a negative
    // number instead of a huge one. The tolerance of 48000 bytes is a quarter of a second, much
    // less than the bar of clicks.
    EXPECT_NEAR(difference, 384000, 48000) << "within the tail's trimming";
}

TEST_F(ExportCommand, SwingOutsideItsRangeIsOneClearLine) {
    const CommandResult result = Export("midi", Out("x.mid"), "--swing=80");
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.errors, "tamboro export: --swing wants a percent from 50 to 75, got 80\n");
    EXPECT_TRUE(FolderNames(Folder()).empty());
}

// The rhythm LilyPond reads from the score, one duration per note or rest of a voice:
// "8", "8.", "16", "4".
std::vector<std::string> Durations(const std::string& ly, const std::string& voice) {
    // Takes the text from the voice's assignment to the first closing brace. If the voice is
    // missing, substr throws and the test fails.
    const std::size_t from = ly.find(voice + " =");
    const std::string body = ly.substr(from, ly.find('}', from) - from);
    std::vector<std::string> durations;
    // A pitch letter or r, any octave marks and an optional \rest must come before the number,
    // which is captured with its dot: "c''8." gives "8." and "r16" gives "16". A note written
    // without a number adds nothing to the list.
    const std::regex note("(?:^|\\s|<[^>]*>|\\])[a-gr][',]*(?:\\\\rest)?(\\d+\\.?)");
    for (auto it = std::sregex_iterator(body.begin(), body.end(), note);
         it != std::sregex_iterator(); ++it) {
        durations.push_back((*it)[1].str());
    }
    return durations;
}

TEST_F(ExportCommand, MusicXmlImportsIntoLilyPondWithTheSameRhythm) {
    if (!HasProgram("musicxml2ly")) {
        GTEST_SKIP() << "needs musicxml2ly (Debian lilypond)";
    }
    const std::filesystem::path xml = Out("bar.musicxml");
    ASSERT_EQ(Export("musicxml", xml).status, 0);
    if (HasProgram("xmllint")) {
        const CommandResult wellFormed =
            RunProgram("xmllint", "--noout --nonet '" + xml.string() + "'");
        EXPECT_EQ(wellFormed.status, 0) << wellFormed.Describe();
    }
    const std::filesystem::path ly = Out("bar.ly");
    const CommandResult imported =
        RunProgram("musicxml2ly", "-o '" + ly.string() + "' '" + xml.string() + "'");
    ASSERT_EQ(imported.status, 0) << imported.Describe();
    // The converter can succeed and still complain about the score, so its messages are searched
    // as well as its status.
    EXPECT_EQ(imported.errors.find("warning"), std::string::npos) << imported.errors;
    EXPECT_EQ(imported.errors.find("error"), std::string::npos) << imported.errors;
    const std::string text = ReadFile(ly);
    // Pickers 2,0,2,0: hi-hat eighths throughout; below, even[2] has kicks on slots 0, 1
    // and 3 (16 8 16) and odd[0] snare then kick on slots 0 and 1 (16 8.).
    const std::vector<std::string> eighths(8, "8");
    EXPECT_EQ(Durations(text, "PartPOneVoiceOne"), eighths);
    // Each half of the bar is 16 8 16, then 16 8., which is 1 + 2 + 1 and 1 + 3 sixteenths: two
    // full quarters. The pickers repeat after two quarters, and so does the list.
    const std::vector<std::string> lower = {"16", "8", "16", "16", "8.",
                                            "16", "8", "16", "16", "8."};
    EXPECT_EQ(Durations(text, "PartPOneVoiceTwo"), lower);
    EXPECT_NE(text.find("#'cross"), std::string::npos) << "x heads for the hi-hat";
    if (HasProgram("lilypond")) {
        const CommandResult engraved =
            RunProgram("lilypond", "-dno-point-and-click --png -o '" + Out("engraved").string() +
                                       "' '" + ly.string() + "' >/dev/null");
        EXPECT_EQ(engraved.status, 0) << engraved.Describe();
        EXPECT_TRUE(std::filesystem::exists(Out("engraved.png")));
    }
}

} // namespace
