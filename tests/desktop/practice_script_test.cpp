// The practice tools through the whole app headless (`tamboro script`): what the screen
// shows against what is heard.
#include "app/scenes/play_along_layout.h"
#include "platform/render/image.h"
#include "platform/sequencer.h"
#include "tests/desktop/command_runner.h"
#include "tests/desktop/drawn_contrast.h"
#include "tests/support/layout_fractions.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fmt/format.h>
#include <gtest/gtest.h>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace tamboro {
namespace {

using test_support::CommandResult;
using test_support::ReadFile;
using test_support::RunTamboro;
using test_support::TemporaryFolder;
using test_support::WriteFile;

std::string Tap(double x, double y) {
    return fmt::format("tap {:.4f} {:.4f}\n", x, y);
}
const std::string kTapPlayAlong = Tap(test_support::FractionX(test_support::SecondaryCentreX(0)),
                                      test_support::FractionY(layout::PACK_ROW.Centre()));
const std::string kTapPlay = Tap(0.5, test_support::FractionY(layout::play::PLAY_ROW.Centre()));
const std::string kTapPractice =
    Tap(test_support::FractionX(layout::REFERENCE_WIDTH - layout::SCREEN_MARGIN -
                                layout::play::THUMB_PILL_WIDTH * 0.5f),
        test_support::FractionY(layout::play::PLAY_ROW.Centre()));

class PracticeScriptTest : public ::testing::Test {
protected:
    TemporaryFolder folder;

    // Runs `script` with the practice record `practice` stored; returns the output folder.
    std::filesystem::path Run(const std::string& name, const std::string& practice,
                              const std::string& script, const std::string& more = "") {
        const std::filesystem::path prefs = folder.Path() / (name + ".json");
        std::string escaped;
        for (const char c : practice) {
            escaped += c == '"' ? std::string("\\\"") : std::string(1, c);
        }
        WriteFile(prefs, "{\"tamboro-practice-data\": \"" + escaped + "\"}\n");
        WriteFile(folder.Path() / (name + ".script"), script);
        const CommandResult result =
            RunTamboro("script " + (folder.Path() / (name + ".script")).string() + " --out " +
                       (folder.Path() / name).string() + " --prefs " + prefs.string() + more);
        EXPECT_EQ(result.status, 0) << result.Describe();
        return folder.Path() / name;
    }
};

// Boxes of reference pixels (1080 x 1920): left, top, right, bottom.
struct TextBox {
    const char* what;
    glm::ivec4 pixels;
};

void ExpectReadable(const std::filesystem::path& png, std::initializer_list<TextBox> boxes,
                    float scale) {
    platform::Result<platform::Image> read = platform::Image::ReadPng(png.string());
    ASSERT_TRUE(read.HasValue()) << read.Error();
    for (const TextBox& box : boxes) {
        const glm::ivec2 min{static_cast<int>(box.pixels.x * scale),
                             static_cast<int>(box.pixels.y * scale)};
        const glm::ivec2 max{static_cast<int>(box.pixels.z * scale),
                             static_cast<int>(box.pixels.w * scale)};
        EXPECT_GE(test_support::DrawnContrast(read.Value(), min, max), 4.5f) << box.what;
    }
}

std::vector<std::int64_t> Column(const std::string& text) {
    std::vector<std::int64_t> first;
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        std::istringstream fields(line);
        std::int64_t value = 0;
        if (fields >> value) {
            first.push_back(value);
        }
    }
    return first;
}

// +100 ms shows every flash six frames (100 ms at 60 fps) later; the audio is the same to
// the sample.
TEST_F(PracticeScriptTest, LatencyOffsetMovesTheFlashesAndNotTheAudio) {
    const std::string script = "wait 2.5\n" + kTapPlayAlong + "wait 0.5\n" + kTapPlay + "wait 4\n";
    const auto plain = Run("plain", R"({"latencyOffsetMs":0})", script);
    const auto later = Run("later", R"({"latencyOffsetMs":100})", script);
    EXPECT_EQ(ReadFile(plain / "events.txt"), ReadFile(later / "events.txt"));
    const std::vector<std::int64_t> plainFlashes = Column(ReadFile(plain / "flashes.txt"));
    const std::vector<std::int64_t> laterFlashes = Column(ReadFile(later / "flashes.txt"));
    ASSERT_GE(plainFlashes.size(), 16U);
    ASSERT_GE(laterFlashes.size(), 16U);
    for (std::size_t i = 0; i < 16; ++i) {
        EXPECT_NEAR(static_cast<double>(laterFlashes[i] - plainFlashes[i]), 6.0, 1.0)
            << "flash " << i;
    }
}

// A two-bar count-in: the notation's first flash comes with the first drum, eight clicks
// after the first click.
TEST_F(PracticeScriptTest, TheFlashesStartWithTheFirstBarAfterTheCountIn) {
    const auto out = Run("count", R"({"countInBars":2})",
                         "wait 2.5\n" + kTapPlayAlong + "wait 0.5\n" + kTapPlay + "wait 9\n");
    std::vector<std::int64_t> clicks;
    std::int64_t firstDrum = -1;
    std::istringstream lines(ReadFile(out / "events.txt"));
    std::int64_t sample = 0;
    int key = 0;
    double velocity = 0.0;
    while (lines >> sample >> key >> velocity) {
        if (key == 70 || key == 71) {
            clicks.push_back(sample);
        } else if (firstDrum < 0) {
            firstDrum = sample;
        }
    }
    // The lead-in beat's click, two bars of count-in clicks, then the drums with the bar.
    ASSERT_GE(clicks.size(), 10U);
    EXPECT_EQ(firstDrum, clicks[9]);
    const std::vector<std::int64_t> flashes = Column(ReadFile(out / "flashes.txt"));
    ASSERT_FALSE(flashes.empty());
    const double firstDrumFrame = static_cast<double>(firstDrum) / 48000.0 * 60.0;
    EXPECT_NEAR(static_cast<double>(flashes.front()), firstDrumFrame, 1.5);
}

// A stored latency, read back from the preference file.
int StoredLatency(const std::string& prefs, const std::string& name = "latencyOffsetMs") {
    const std::string key = name + "\\\":";
    const std::size_t at = prefs.find(key);
    return at == std::string::npos ? -9999 : std::stoi(prefs.substr(at + key.size()));
}

// Calibration plays eight clicks half a second apart and proposes the median distance of
// the taps from them: tapping a tenth of a second later proposes 100 ms more.
TEST_F(PracticeScriptTest, CalibrationProposesTheMedianTapOffset) {
    const std::string open = "wait 2.5\n" + kTapPlayAlong + "wait 0.5\ntap 0.9111 0.0563\n" +
                             "wait 0.6\ndrag 0.5 0.9 0.5 0.1 0.2\nwait 1.0\n" +
                             "drag 0.5 0.9 0.5 0.1 0.2\nwait 1.5\n";
    const std::string calibrate = "tap 0.7875 0.9500\n";
    std::string taps;
    for (int i = 0; i < 8; ++i) {
        taps += "tap 0.7875 0.9500\nwait 0.4667\n"; // 2 + 28 frames: one tap a click; the CALIBRATE
                                                    // pill ends the panel
    }
    const auto early = Run("early", "{}", open + calibrate + "wait 0.4\n" + taps + "wait 1\n");
    const auto later = Run("later", "{}", open + calibrate + "wait 0.5\n" + taps + "wait 1\n");
    std::vector<std::int64_t> clicks = Column(ReadFile(early / "events.txt"));
    ASSERT_EQ(clicks.size(), 8U) << "eight clicks and nothing else";
    for (std::size_t i = 1; i < clicks.size(); ++i) {
        EXPECT_EQ(clicks[i] - clicks[i - 1], 24000);
    }
    const int earlyOffset = StoredLatency(ReadFile(folder.Path() / "early.json"));
    const int laterOffset = StoredLatency(ReadFile(folder.Path() / "later.json"));
    EXPECT_GE(earlyOffset, -150);
    EXPECT_LE(laterOffset, 150);
    EXPECT_NEAR(laterOffset - earlyOffset, 100, 17);
}

// While the clicks play, the MIDI kit's and the microphone's strokes measure each input's
// own latency and leave the taps' as it was: MIDI notes struck a tenth of a second later
// propose 100 ms more; strokes heard from a capture file 30 ms after each click propose
// 30 ms.
TEST_F(PracticeScriptTest, CalibrationMeasuresTheMidiKitAndTheMicrophoneEachOnItsOwn) {
    const std::string open = "wait 2.5\n" + kTapPlayAlong + "wait 0.5\ntap 0.9111 0.0563\n" +
                             "wait 0.6\ndrag 0.5 0.9 0.5 0.1 0.2\nwait 1.0\n" +
                             "drag 0.5 0.9 0.5 0.1 0.2\nwait 1.5\n";
    const std::string calibrate = "tap 0.7875 0.9500\n";
    std::string strokes;
    for (int i = 0; i < 8; ++i) {
        strokes += "midi 38 100\nwait 0.5\n";
    }
    const auto probe = Run("probe", "{}", open + calibrate + "wait 5\n");
    const std::vector<std::int64_t> clicks = Column(ReadFile(probe / "events.txt"));
    ASSERT_EQ(clicks.size(), 8U);

    // Decaying noise bursts over a -50 dBFS floor, 30 ms after each click.
    constexpr int kRate = 48000;
    constexpr double kHeardLateMs = 30.0;
    std::vector<float> capture(static_cast<std::size_t>(clicks.back() + 2 * kRate));
    std::mt19937 random(11);
    std::normal_distribution<float> noise(0.0f, 1.0f);
    for (float& value : capture) {
        value = 0.003f * noise(random);
    }
    for (const std::int64_t click : clicks) {
        const auto start = static_cast<std::size_t>(click + std::llround(kHeardLateMs * 48.0));
        for (std::size_t i = 0; i < 4800 && start + i < capture.size(); ++i) {
            capture[start + i] += 0.5f * noise(random) *
                                  static_cast<float>(std::exp(-static_cast<double>(i) / 960.0));
        }
    }
    const std::filesystem::path wav = folder.Path() / "capture.wav";
    ASSERT_TRUE(platform::WriteWav(wav.string(), capture, 1, kRate, platform::WavFormat::Float32));

    const std::string listening = R"({"microphoneOn":true})";
    Run("early", listening, open + calibrate + "wait 0.4\n" + strokes + "wait 1\n",
        " --capture " + wav.string());
    Run("later", listening, open + calibrate + "wait 0.5\n" + strokes + "wait 1\n",
        " --capture " + wav.string());
    const std::string early = ReadFile(folder.Path() / "early.json");
    const std::string later = ReadFile(folder.Path() / "later.json");
    EXPECT_NEAR(StoredLatency(later, "midiLatencyMs") - StoredLatency(early, "midiLatencyMs"), 100,
                17);
    EXPECT_NEAR(StoredLatency(early, "microphoneLatencyMs"), kHeardLateMs, 3.0);
    EXPECT_NEAR(StoredLatency(later, "microphoneLatencyMs"), kHeardLateMs, 3.0);
    RecordProperty("midi_latency_ms",
                   fmt::format("{} then {}", StoredLatency(early, "midiLatencyMs"),
                               StoredLatency(later, "midiLatencyMs")));
    RecordProperty("microphone_latency_ms",
                   fmt::format("{} then {}", StoredLatency(early, "microphoneLatencyMs"),
                               StoredLatency(later, "microphoneLatencyMs")));
    EXPECT_EQ(StoredLatency(early), 0) << "no taps: the screen's offset stays";
    EXPECT_EQ(StoredLatency(later), 0);
}

// Stepping by minutes: the first bar line after each minute takes the next tempo, and
// every click keeps one beat of its bar's tempo from the one before.
TEST_F(PracticeScriptTest, TheTrainerStepsByMinutesOnBarLines) {
    const auto out = Run("minutes",
                         R"({"trainerEnabled":true,"trainerStartTempo":100,"trainerStep":20,)"
                         R"("trainerEveryMinutes":1,"trainerTargetTempo":140})",
                         "wait 2.5\n" + kTapPlayAlong + "wait 0.5\n" + kTapPlay + "wait 125\n");
    std::vector<std::int64_t> clicks;
    std::vector<bool> accents;
    std::istringstream lines(ReadFile(out / "events.txt"));
    std::int64_t sample = 0;
    int key = 0;
    double velocity = 0.0;
    while (lines >> sample >> key >> velocity) {
        if (key == 70 || key == 71) {
            clicks.push_back(sample);
            accents.push_back(key == 71);
        }
    }
    ASSERT_GT(clicks.size(), 200U);
    std::vector<double> changesAt; // seconds after the first click
    double tempo = 100.0;
    for (std::size_t i = 1; i < clicks.size(); ++i) {
        const double interval = static_cast<double>(clicks[i] - clicks[i - 1]);
        if (std::abs(interval - 48000.0 * 60.0 / tempo) <= 1.0) {
            continue;
        }
        EXPECT_TRUE(accents[i - 1]) << "a change lands on a bar line, click " << i - 1;
        changesAt.push_back(static_cast<double>(clicks[i - 1] - clicks[0]) / 48000.0);
        tempo += 20.0;
        EXPECT_NEAR(interval, 48000.0 * 60.0 / tempo, 1.0) << "click " << i;
    }
    ASSERT_EQ(changesAt.size(), 2U);
    // The minutes count from the press of play, a beat at 100 (0.6 s) before the first click.
    for (std::size_t k = 0; k < changesAt.size(); ++k) {
        const double minute = 60.0 * static_cast<double>(k + 1) - 0.6;
        const double bar = 4.0 * 60.0 / (100.0 + 20.0 * static_cast<double>(k));
        EXPECT_GE(changesAt[k], minute - 0.05) << "change " << k;
        EXPECT_LE(changesAt[k], minute + bar + 0.05) << "the first bar line after the minute";
    }
}

// Sessions of more than ten seconds are recorded, each run adding to what the last left;
// `tamboro practice-log` reads them back from the state folder.
TEST_F(PracticeScriptTest, APracticeSessionIsLoggedAndSurvivesARestart) {
    const std::string state = (folder.Path() / "state").string();
    const std::string log = " --practice-log " + state + "/tamboro/practice.jsonl";
    const std::string start = "wait 2.5\n" + kTapPlayAlong + "wait 0.5\n" + kTapPlay;
    Run("first", "{}", start + "wait 12\n" + kTapPlay + "wait 0.5\n", log);
    Run("short", "{}", start + "wait 5\n" + kTapPlay + "wait 0.5\n", log);
    Run("second",
        R"({"trainerEnabled":true,"trainerStartTempo":100,"trainerStep":10,)"
        R"("trainerEveryBars":1,"trainerTargetTempo":130})",
        start + "wait 15\n", log); // still playing when the run ends

    const CommandResult printed = RunTamboro("practice-log", "export XDG_STATE_HOME=" + state);
    ASSERT_EQ(printed.status, 0) << printed.Describe();
    // 12 s and 15 s: 0.45 minutes today; the trainer reached 130 within 15 s.
    EXPECT_NE(printed.output.find("Today: 0.5 min"), std::string::npos) << printed.output;
    EXPECT_NE(printed.output.find("This week: 0.5 min"), std::string::npos) << printed.output;
    EXPECT_NE(printed.output.find("RFV01 130"), std::string::npos) << printed.output;
    const std::string lines = ReadFile(folder.Path() / "state" / "tamboro" / "practice.jsonl");
    EXPECT_EQ(std::count(lines.begin(), lines.end(), '\n'), 2) << lines;
    EXPECT_NE(lines.find(R"("tempoStart":90,"tempoEnd":90,"seconds":12)"), std::string::npos)
        << lines;
}

// Every text of the practice popup and of the settings' groups reaches 4.5:1 in the drawn
// pixels: the totals, the chart's figures and weekdays, the tempo lines, the sub-headers, a
// switch's caption on and off, the chosen and the other click rates.
TEST_F(PracticeScriptTest, ThePracticePopupAndTheSettingsAreReadable) {
    const std::string openPlayAlong =
        "wait 2.0\ntap 0.2333 0.6177\n" + kTapPlayAlong + "wait 1.0\n";
    for (const auto& [size, scale] : {std::pair{"1080x1920", 1.0f}, std::pair{"405x720", 0.375f}}) {
        SCOPED_TRACE(size);
        const std::string sized = std::string(" --size ") + size;
        const auto practice =
            Run("practice", "{}",
                openPlayAlong + kTapPlay + "wait 12.5\n" + kTapPlay + "wait 0.5\n" + kTapPractice +
                    "wait 1.0\nshot popup\n",
                " --practice-log " + (folder.Path() / "practice.jsonl").string() + sized);
        ExpectReadable(practice / "popup.png",
                       {{"today's caption", {48, 391, 300, 431}},
                        {"today's time", {48, 456, 300, 516}},
                        {"the bar's figure", {900, 656, 1032, 701}},
                        {"weekdays", {48, 1031, 1032, 1076}},
                        {"heading", {48, 1116, 500, 1166}},
                        {"tempo line", {48, 1201, 700, 1256}}},
                       scale);
        const auto settings = Run(
            "settings", "{}", openPlayAlong + "tap 0.9111 0.0563\nwait 1.0\nshot panel\n", sized);
        ExpectReadable(settings / "panel.png",
                       {{"sub-header", {48, 405, 300, 460}},
                        {"caption", {48, 515, 400, 565}},
                        {"a click rate", {440, 640, 640, 700}},
                        {"the chosen click rate", {90, 640, 330, 700}},
                        {"a switch's caption, on", {48, 985, 450, 1030}},
                        {"a switch's caption, off", {48, 1270, 450, 1320}}},
                       scale);
        // At the foot of the list: the steppers' signs and CALIBRATE, white on black pills.
        const std::string toFoot = "drag 0.5 0.85 0.5 0.15 0.3\nwait 1.5\n";
        const auto foot = Run("settings-foot", "{}",
                              openPlayAlong + "tap 0.9111 0.0563\nwait 1.0\n" + toFoot + toFoot +
                                  toFoot + "shot panel\n",
                              sized);
        ExpectReadable(foot / "panel.png",
                       {{"a stepper's sign", {935, 1631, 985, 1681}},
                        {"the calibrate caption", {760, 1800, 940, 1848}}},
                       scale);
    }
}

// A box in the middle of a band, `halfWidth` either side of `centreX`.
glm::ivec4 Middle(float centreX, float halfWidth, const layout::Band& band, float halfHeight) {
    return {static_cast<int>(centreX - halfWidth), static_cast<int>(band.Centre() - halfHeight),
            static_cast<int>(centreX + halfWidth), static_cast<int>(band.Centre() + halfHeight)};
}

// The play-along screen's pills (white on black) and the export toast reach 4.5:1 in the
// drawn pixels; each box lies inside its black shape.
TEST_F(PracticeScriptTest, ThePlayAlongPillsAndTheExportToastAreReadable) {
    using namespace layout::play;
    const float pillHalf = THUMB_PILL_WIDTH * 0.5f;
    const std::string tapExport =
        Tap(0.5, test_support::FractionY(EXPORT_ROW.Centre())) + "wait 0.5\nshot exported\n";
    for (const auto& [size, scale] : {std::pair{"1080x1920", 1.0f}, std::pair{"405x720", 0.375f}}) {
        SCOPED_TRACE(size);
        const auto out =
            Run("pills", "{}",
                "wait 2.0\ntap 0.2333 0.6177\n" + kTapPlayAlong + "wait 1.0\n" + tapExport,
                std::string(" --size ") + size);
        ExpectReadable(
            out / "exported.png",
            {{"TAP",
              Middle(layout::SCREEN_MARGIN + pillHalf, pillHalf - 48.0f, THUMB_PILLS, 20.0f)},
             {"PRACTICE", Middle(layout::REFERENCE_WIDTH - layout::SCREEN_MARGIN - pillHalf,
                                 pillHalf - 48.0f, THUMB_PILLS, 20.0f)},
             {"EXPORT", Middle(layout::REFERENCE_WIDTH * 0.5f, EXPORT_WIDTH * 0.5f - 72.0f,
                               EXPORT_ROW, 20.0f)},
             {"the toast", Middle(layout::REFERENCE_WIDTH * 0.5f, PLATE_WIDTH * 0.5f - 48.0f,
                                  EXPORT_NOTE, 16.0f)}},
            scale);
    }
}

} // namespace
} // namespace tamboro
