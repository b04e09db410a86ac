// Play-along listening through the whole app headless (`tamboro script`): strokes struck
// with `hit` at known frames are judged against the bar the sound player plays.
#include "app/scenes/play_along_layout.h"
#include "platform/render/image.h"
#include "platform/sequencer.h"
#include "tests/desktop/command_runner.h"
#include "tests/desktop/drawn_contrast.h"
#include "tests/support/app_test_kit.h"

#include <algorithm>
#include <cmath>
#include <fmt/format.h>
#include <gtest/gtest.h>
#include <map>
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

// Places at 1080 × 1920, as fractions of the screen: the main screen's PLAY ALONG, then the
// play-along screen's play button. RFV01 at the default 90 bpm: a sixteenth lasts 10 frames.
const std::string kTapPlay =
    fmt::format("tap 0.5000 {:.4f}\n", layout::play::PLAY_ROW.Centre() / layout::REFERENCE_HEIGHT);
const std::string kStart = "wait 2.5\ntap 0.2667 0.9375\nwait 0.5\n" + kTapPlay;
constexpr int kSixteenthFrames = 10;

std::string WaitFrames(int frames) {
    return fmt::format("wait {:.6f}\n", frames / 60.0);
}

struct JudgedStroke {
    long long frame = 0;
    int bar = 0;
    int slot = 0;
    std::string voice;
    std::string grade;
    double offsetMs = 0.0;
};

struct Judged {
    std::vector<JudgedStroke> strokes;
    std::vector<std::pair<long long, std::string>> extras;
};

Judged ReadJudged(const std::string& text) {
    Judged judged;
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        std::istringstream fields(line);
        std::string kind;
        fields >> kind;
        if (kind == "stroke") {
            JudgedStroke stroke;
            fields >> stroke.frame >> stroke.bar >> stroke.slot >> stroke.voice >> stroke.grade >>
                stroke.offsetMs;
            judged.strokes.push_back(stroke);
        } else if (kind == "extra") {
            std::pair<long long, std::string> extra;
            fields >> extra.first >> extra.second;
            judged.extras.push_back(extra);
        }
    }
    return judged;
}

class ListenScriptTest : public ::testing::Test {
protected:
    TemporaryFolder folder;

    std::filesystem::path Run(const std::string& name, const std::string& script,
                              const std::string& more = "") {
        WriteFile(folder.Path() / (name + ".script"), script);
        const CommandResult result =
            RunTamboro("script " + (folder.Path() / (name + ".script")).string() + " --out " +
                           (folder.Path() / name).string() + " --prefs " +
                           (folder.Path() / (name + ".json")).string() + more,
                       "export XDG_STATE_HOME=" + (folder.Path() / "state").string());
        EXPECT_EQ(result.status, 0) << result.Describe();
        return folder.Path() / name;
    }
};

// The first bar struck on its flashes, the second with its snares three frames late, one
// hi-hat left out and a crash the bar never asks for; then the session runs on unplayed
// past ten seconds, so the practice log keeps its accuracy.
TEST_F(ListenScriptTest, StrokesStruckAlongAreJudgedAndLogged) {
    // Where the script stands after the start, and the frame of the first bar's first flash.
    const auto probe = Run("probe", kStart + "hit kick\n" + WaitFrames(1) + "wait 3\n");
    const Judged probed = ReadJudged(ReadFile(probe / "judged.txt"));
    ASSERT_EQ(probed.extras.size(), 1u) << "a stroke in the beat before the first bar plays none";
    const long long hitFrame = probed.extras[0].first;
    std::istringstream flashes(ReadFile(probe / "flashes.txt"));
    long long firstFlash = 0;
    int slot = -1;
    ASSERT_TRUE(flashes >> firstFlash >> slot);
    ASSERT_EQ(slot, 0);

    std::string script = kStart + WaitFrames(static_cast<int>(firstFlash - hitFrame));
    for (int bar = 0; bar < 2; ++bar) {
        for (int eighth = 0; eighth < 8; ++eighth) {
            const bool snare = eighth % 4 == 2;
            if (eighth % 4 == 0) {
                script += "hit kick\n";
            }
            if (!(bar == 1 && eighth == 3)) {
                script += "hit hihat\n";
            }
            if (snare && bar == 1) {
                script += WaitFrames(3) + "hit snare\n" + WaitFrames(2 * kSixteenthFrames - 3);
                continue;
            }
            if (snare) {
                script += "hit snare\n";
            }
            if (bar == 1 && eighth == 5) {
                script += WaitFrames(5) + "hit crash\n" + WaitFrames(2 * kSixteenthFrames - 5);
                continue;
            }
            script += WaitFrames(2 * kSixteenthFrames);
        }
    }
    const std::string state = (folder.Path() / "state").string();
    const auto played = Run("played", script + "wait 9\n" + kTapPlay + "wait 0.5\n",
                            " --practice-log " + state + "/tamboro/practice.jsonl");
    const Judged judged = ReadJudged(ReadFile(played / "judged.txt"));

    std::map<std::string, int> firstBars;
    std::size_t onTime = 0;
    for (const JudgedStroke& stroke : judged.strokes) {
        if (stroke.grade == "perfect" || stroke.grade == "good") {
            ++onTime;
        }
        if (stroke.bar > 1) {
            EXPECT_EQ(stroke.grade, "missed") << "bar " << stroke.bar;
            continue;
        }
        const bool lateSnare = stroke.bar == 1 && stroke.voice == "snare";
        const bool leftOut = stroke.bar == 1 && stroke.voice == "hihat" && stroke.slot == 6;
        if (leftOut) {
            EXPECT_EQ(stroke.grade, "missed");
            continue;
        }
        // A stroke is struck in the frame that first hears it: up to a frame late.
        const double frameMs = 1000.0 / 60.0;
        if (lateSnare) {
            EXPECT_EQ(stroke.grade, "late") << stroke.slot;
            EXPECT_GE(stroke.offsetMs, 3 * frameMs);
            EXPECT_LT(stroke.offsetMs, 4 * frameMs);
        } else {
            EXPECT_EQ(stroke.grade, "perfect")
                << stroke.bar << " " << stroke.voice << " " << stroke.slot;
            EXPECT_GE(stroke.offsetMs, 0.0);
            EXPECT_LT(stroke.offsetMs, frameMs);
        }
        // Its mark is due in the frame after the hit at the latest.
        EXPECT_LE(stroke.frame, firstFlash + (stroke.bar * 16 + stroke.slot) * kSixteenthFrames +
                                    (lateSnare ? 3 : 0) + 1);
        ++firstBars[stroke.voice];
    }
    EXPECT_EQ(firstBars["hihat"], 15);
    EXPECT_EQ(firstBars["snare"], 4);
    EXPECT_EQ(firstBars["kick"], 4);
    ASSERT_EQ(judged.extras.size(), 1u);
    EXPECT_EQ(judged.extras[0].second, "crash");

    const std::string lines = ReadFile(folder.Path() / "state" / "tamboro" / "practice.jsonl");
    const auto at = lines.find("\"onTimePercent\":");
    ASSERT_NE(at, std::string::npos) << lines;
    const double logged = std::stod(lines.substr(at + 16));
    const double judgedShare =
        100.0 * static_cast<double>(onTime) / static_cast<double>(judged.strokes.size());
    EXPECT_NEAR(logged, judgedShare, 2.0) << lines;
    const CommandResult printed = RunTamboro("practice-log", "export XDG_STATE_HOME=" + state);
    ASSERT_EQ(printed.status, 0) << printed.Describe();
    EXPECT_NE(printed.output.find("Best on time:\n  RFV01 at 90 bpm: "), std::string::npos)
        << printed.output;
}

// The speed trainer that counts only bars played on time: the first bar struck on its
// flashes takes the third bar up one step; the bars left unplayed after it take it no
// further (an ungated trainer would step every bar).
TEST_F(ListenScriptTest, TheTrainerStepsOnlyAfterBarsOnTime) {
    const std::string practice =
        R"({"tamboro-practice-data": "{\"trainerEnabled\":true,\"trainerStartTempo\":90,)"
        R"(\"trainerStep\":10,\"trainerEveryBars\":1,\"trainerTargetTempo\":130,)"
        R"(\"trainerMinOnTimePercent\":75}"})";
    WriteFile(folder.Path() / "probe.json", practice);
    WriteFile(folder.Path() / "gated.json", practice);
    const auto probe = Run("probe", kStart + "hit kick\n" + WaitFrames(1) + "wait 2\n");
    const Judged probed = ReadJudged(ReadFile(probe / "judged.txt"));
    ASSERT_EQ(probed.extras.size(), 1u);
    std::istringstream flashes(ReadFile(probe / "flashes.txt"));
    long long firstFlash = 0;
    ASSERT_TRUE(flashes >> firstFlash);

    std::string script = kStart + WaitFrames(static_cast<int>(firstFlash - probed.extras[0].first));
    for (int eighth = 0; eighth < 8; ++eighth) {
        script += eighth % 4 == 0 ? "hit kick\n" : eighth % 4 == 2 ? "hit snare\n" : "";
        script += "hit hihat\n" + WaitFrames(2 * kSixteenthFrames);
    }
    const auto gated = Run("gated", script + "wait 12\n");

    // The first kick of each bar, from what was heard.
    std::vector<long long> bars;
    std::istringstream events(ReadFile(gated / "events.txt"));
    long long sample = 0;
    int key = 0;
    double velocity = 0.0;
    long long lastKick = -1;
    int kicks = 0;
    while (events >> sample >> key >> velocity) {
        if (key == 60 && sample != lastKick) {
            if (kicks++ % 2 == 0) {
                bars.push_back(sample);
            }
            lastKick = sample;
        }
    }
    ASSERT_GE(bars.size(), 6u);
    const auto barSamples = [](double bpm) { return std::llround(4 * 60.0 / bpm * 48000.0); };
    EXPECT_NEAR(bars[1] - bars[0], barSamples(90), 2) << "bar 0 at the start tempo";
    EXPECT_NEAR(bars[2] - bars[1], barSamples(90), 2) << "bar 1 decided before bar 0 was judged";
    EXPECT_NEAR(bars[3] - bars[2], barSamples(100), 2) << "bar 2: one bar on time, one step";
    EXPECT_NEAR(bars[4] - bars[3], barSamples(100), 2) << "bars unplayed hold the tempo";
    EXPECT_NEAR(bars[5] - bars[4], barSamples(100), 2);
}

TEST_F(ListenScriptTest, ScriptStepsOfStrokesAreChecked) {
    const std::pair<std::string, std::string> cases[] = {
        {"hit cowbell\n", "a VOICE (kick, snare, hihat, ride, crash, tom), got 'cowbell'"},
        {"midi 128 100\n", "NOTE a whole number 0..127, got '128'"},
        {"midi 38 0\n", "VELOCITY a whole number 1..127, got '0'"},
        {"midi 38\n", "'midi NOTE VELOCITY' (2 values after 'midi'), got 1"},
    };
    for (const auto& [step, fault] : cases) {
        WriteFile(folder.Path() / "bad.script", step);
        const CommandResult result =
            RunTamboro("script " + (folder.Path() / "bad.script").string() + " --out " +
                       (folder.Path() / "bad").string());
        EXPECT_EQ(result.status, 2) << step;
        EXPECT_NE(result.errors.find(fault), std::string::npos) << result.errors;
    }
}

// The kit's sound of one key, mono, as the sampler plays it.
std::vector<float> KitSound(int key) {
    platform::OfflineAudio audio(test_support::ShippedAppKit<48000>(), 256);
    audio.System().PlayOneShot(key, 1.0f);
    audio.RenderFrames(48000);
    std::vector<float> mono;
    const std::vector<float>& stereo = audio.Audio();
    for (std::size_t i = 0; i + 1 < stereo.size(); i += 2) {
        mono.push_back(0.5f * (stereo[i] + stereo[i + 1]));
    }
    return mono;
}

// The microphone path headless: the kit's strokes of a play-along session, each time slot
// moved by a known offset and laid over white noise at -50 dBFS, are heard from a capture
// file in step with the app's audio; each is found and judged at its offset within 3 ms.
TEST_F(ListenScriptTest, AMicrophoneCaptureIsJudgedAtEachStrokesOffset) {
    constexpr int kRate = 48000;
    constexpr int kFirstClickKey = 70;
    const std::string session = kStart + "wait 9\n" + kTapPlay + "wait 0.5\n";
    const auto probe = Run("probe", session);
    std::istringstream events(ReadFile(probe / "events.txt"));
    long long sample = 0;
    int key = 0;
    double velocity = 0.0;
    std::vector<std::pair<long long, int>> strokes; // the kit's, clicks left out
    while (events >> sample >> key >> velocity) {
        if (key < kFirstClickKey) {
            strokes.emplace_back(sample, key);
        }
    }
    ASSERT_FALSE(strokes.empty());

    std::vector<float> capture(static_cast<std::size_t>(strokes.back().first + 2 * kRate));
    std::mt19937 random(5);
    std::normal_distribution<float> noise(0.0f, std::pow(10.0f, -50.0f / 20.0f));
    for (float& value : capture) {
        value = noise(random);
    }
    std::map<int, std::vector<float>> sounds;
    std::vector<double> slotOffsetsMs; // per time slot of the kit's strokes, in order
    long long lastSlot = -1;
    for (const auto& [at, stroke] : strokes) {
        if (at != lastSlot) {
            slotOffsetsMs.push_back(4.0 * static_cast<double>((slotOffsetsMs.size() * 7) % 13) -
                                    24.0);
            lastSlot = at;
        }
        if (!sounds.contains(stroke)) {
            sounds[stroke] = KitSound(stroke);
        }
        const auto start =
            static_cast<std::size_t>(at + std::llround(slotOffsetsMs.back() * kRate / 1000.0));
        const std::vector<float>& sound = sounds[stroke];
        for (std::size_t i = 0; i < sound.size() && start + i < capture.size(); ++i) {
            capture[start + i] += 0.5f * sound[i];
        }
    }
    const std::filesystem::path wav = folder.Path() / "capture.wav";
    ASSERT_TRUE(platform::WriteWav(wav.string(), capture, 1, kRate, platform::WavFormat::Float32));

    WriteFile(folder.Path() / "heard.json",
              R"({"tamboro-practice-data": "{\"microphoneOn\":true}"})");
    const auto heard = Run("heard", session, " --capture " + wav.string());
    const Judged judged = ReadJudged(ReadFile(heard / "judged.txt"));
    ASSERT_EQ(judged.strokes.size(), slotOffsetsMs.size());
    std::size_t found = 0;
    double worst = 0.0;
    for (std::size_t i = 0; i < judged.strokes.size(); ++i) {
        const JudgedStroke& stroke = judged.strokes[i];
        EXPECT_EQ(stroke.voice, "any");
        if (stroke.grade == "missed") {
            continue;
        }
        ++found;
        const double error = std::fabs(stroke.offsetMs - slotOffsetsMs[i]);
        worst = std::max(worst, error);
        EXPECT_LE(error, 3.0) << "stroke " << i << " moved " << slotOffsetsMs[i] << " ms";
    }
    RecordProperty("worst_offset_error_ms", std::to_string(worst));
    RecordProperty("strokes_found", fmt::format("{} of {}, {} extra", found, judged.strokes.size(),
                                                judged.extras.size()));
    EXPECT_GE(static_cast<double>(found), 0.98 * static_cast<double>(judged.strokes.size()));
    EXPECT_LE(static_cast<double>(judged.extras.size()),
              0.01 * static_cast<double>(judged.strokes.size()));
}

// A bar of one drum at a time (kick, hi-hat, snare, hi-hat on the eighths): the
// microphone's strokes (noise bursts over a -50 dBFS floor), each moved by a known offset,
// play the drum of the note they are
// nearest, so each drum is judged on its own; a stroke the microphone never hears is missed
// on its drum.
TEST_F(ListenScriptTest, AMicrophoneOnABarOfOneDrumAtATimeIsJudgedOnEachDrum) {
    constexpr int kRate = 48000;
    constexpr int kFirstClickKey = 70;
    WriteFile(folder.Path() / "alone.json", R"({"packs": [{"sku": "ALONE", "title": "Alone",
        "variations": [{"sku": "RFV01", "name": "One at a time", "face": "singleVoice",
        "bpm": 90, "sticking": false,
        "even": [{"hh": "--x-", "sn": "----", "bd": "x---"}],
        "odd": [{"hh": "--x-", "sn": "x---", "bd": "----"}]}]}]})");
    const std::string catalogue = " --catalogue " + (folder.Path() / "alone.json").string();
    const std::string session = kStart + "wait 6\n" + kTapPlay + "wait 0.5\n";
    const auto probe = Run("probe", session, catalogue);
    std::istringstream events(ReadFile(probe / "events.txt"));
    long long sample = 0;
    int key = 0;
    double velocity = 0.0;
    std::vector<std::pair<long long, int>> strokes;
    while (events >> sample >> key >> velocity) {
        if (key < kFirstClickKey) {
            strokes.emplace_back(sample, key);
        }
    }
    ASSERT_GE(strokes.size(), 16u);
    for (std::size_t i = 1; i < strokes.size(); ++i) {
        ASSERT_NE(strokes[i].first, strokes[i - 1].first) << "one drum at a time";
    }

    std::vector<float> capture(static_cast<std::size_t>(strokes.back().first + 2 * kRate));
    std::mt19937 random(9);
    std::normal_distribution<float> noise(0.0f, std::pow(10.0f, -50.0f / 20.0f));
    for (float& value : capture) {
        value = noise(random);
    }
    const std::size_t silent = 5; // the sixth stroke is never played
    std::vector<double> offsetsMs;
    for (std::size_t i = 0; i < strokes.size(); ++i) {
        offsetsMs.push_back(3.0 * static_cast<double>((i * 5) % 11) - 15.0);
        if (i == silent) {
            continue;
        }
        // A stroke as a burst of noise dying away in 20 ms, whichever drum it plays.
        const auto start = static_cast<std::size_t>(
            strokes[i].first + std::llround(offsetsMs.back() * kRate / 1000.0));
        for (std::size_t j = 0; j < 4800 && start + j < capture.size(); ++j) {
            capture[start + j] += 0.1f * noise(random) / std::pow(10.0f, -50.0f / 20.0f) *
                                  static_cast<float>(std::exp(-static_cast<double>(j) / 960.0));
        }
    }
    const std::filesystem::path wav = folder.Path() / "alone.wav";
    ASSERT_TRUE(platform::WriteWav(wav.string(), capture, 1, kRate, platform::WavFormat::Float32));
    WriteFile(folder.Path() / "heard.json",
              R"({"tamboro-practice-data": "{\"microphoneOn\":true}"})");
    const auto heard = Run("heard", session, catalogue + " --capture " + wav.string());
    const Judged judged = ReadJudged(ReadFile(heard / "judged.txt"));
    // The last note may still lie ahead when play stops: it is never asked for.
    ASSERT_GE(judged.strokes.size() + 1, strokes.size());
    ASSERT_LE(judged.strokes.size(), strokes.size());
    const std::map<int, std::string> drumOfKey = {{60, "kick"}, {61, "snare"}, {62, "hihat"}};
    for (std::size_t i = 0; i < judged.strokes.size(); ++i) {
        const JudgedStroke& stroke = judged.strokes[i];
        ASSERT_TRUE(drumOfKey.contains(strokes[i].second)) << strokes[i].second;
        EXPECT_EQ(stroke.voice, drumOfKey.at(strokes[i].second)) << "stroke " << i;
        if (i == silent) {
            EXPECT_EQ(stroke.grade, "missed");
            continue;
        }
        EXPECT_NE(stroke.grade, "missed") << "stroke " << i;
        EXPECT_NEAR(stroke.offsetMs, offsetsMs[i], 3.0) << "stroke " << i;
    }
    EXPECT_TRUE(judged.extras.empty());
}

// After a session the result card lies over the notation; at 405 × 720 its heading, a
// drum's row and the histogram's axis read at 4.5:1 or better.
TEST_F(ListenScriptTest, TheResultCardIsReadableOnTheSmallScreen) {
    std::string script = kStart + "wait 1\n";
    for (int i = 0; i < 16; ++i) {
        script += "hit hihat\n" + WaitFrames(2 * kSixteenthFrames);
    }
    const auto out = Run("card", script + kTapPlay + "wait 0.5\nshot card\n", " --size 405x720");
    platform::Result<platform::Image> read = platform::Image::ReadPng((out / "card.png").string());
    ASSERT_TRUE(read.HasValue()) << read.Error();
    // The card's black ground, where the notation plate is paper.
    EXPECT_LT(test_support::Luminance(read->Pixel(200, 250)), 0.05f);
    struct Box {
        const char* what;
        glm::ivec2 min;
        glm::ivec2 max;
    };
    for (const Box& box :
         {Box{"heading", {30, 140}, {270, 160}}, Box{"hi-hat row", {30, 166}, {200, 182}},
          Box{"axis", {30, 291}, {100, 306}}}) {
        EXPECT_GE(test_support::DrawnContrast(read.Value(), box.min, box.max), 4.5f) << box.what;
    }
}

// The result card goes with a tap on its close control or anywhere on it, and the next
// session's end brings the next one; play started again puts it away too.
TEST_F(ListenScriptTest, TheResultCardIsDismissedByATapOrByPlayingAgain) {
    using namespace layout;
    using namespace layout::play;
    const std::string closeTap =
        fmt::format("tap {:.4f} {:.4f}\n",
                    (SCREEN_MARGIN + PLATE_WIDTH - TOUCH_TARGET / 2.0f) / REFERENCE_WIDTH,
                    (RESULT_CARD.top + TOUCH_TARGET / 2.0f) / REFERENCE_HEIGHT);
    const std::string cardTap =
        fmt::format("tap 0.5 {:.4f}\n", RESULT_CARD.Centre() / REFERENCE_HEIGHT);
    std::string session = "wait 1\n";
    for (int i = 0; i < 8; ++i) {
        session += "hit hihat\n" + WaitFrames(2 * kSixteenthFrames);
    }
    session += kTapPlay + "wait 0.5\n";
    const std::string script = kStart + session + "shot shown\n" + closeTap +
                               "wait 0.2\nshot closed\n" + kTapPlay + session + "shot again\n" +
                               cardTap + "wait 0.2\nshot tapped\n" + kTapPlay +
                               "wait 0.5\nshot playing\n";
    const auto out = Run("dismiss", script, " --size 405x720");
    // Where the card's black ground lies over the notation's white paper.
    const glm::ivec2 probe{200, static_cast<int>(RESULT_CARD.Centre() / REFERENCE_HEIGHT * 720)};
    for (const auto& [shot, covered] :
         std::vector<std::pair<std::string, bool>>{{"shown", true},
                                                   {"closed", false},
                                                   {"again", true},
                                                   {"tapped", false},
                                                   {"playing", false}}) {
        platform::Result<platform::Image> read =
            platform::Image::ReadPng((out / (shot + ".png")).string());
        ASSERT_TRUE(read.HasValue()) << read.Error();
        const float luminance = test_support::Luminance(read->Pixel(probe.x, probe.y));
        if (covered) {
            EXPECT_LT(luminance, 0.05f) << shot << ": the card is there";
        } else {
            EXPECT_GT(luminance, 0.5f) << shot << ": the paper shows";
        }
    }
}

// While the microphone listens, its meter stands under the second system's clef at
// 405 x 720: a black-edged bar that lights yellow when a stroke is heard (a burst every half
// second in the capture) and is white between; with the microphone off there is none.
TEST_F(ListenScriptTest, TheMicrophoneMeterShowsWhileTheMicrophoneListens) {
    using namespace layout;
    using namespace layout::play;
    constexpr int kRate = 48000;
    std::vector<float> capture(static_cast<std::size_t>(12 * kRate));
    std::mt19937 random(7);
    std::normal_distribution<float> noise(0.0f, 1.0f);
    for (float& value : capture) {
        value = 0.003f * noise(random);
    }
    for (std::size_t start = kRate / 2; start < capture.size(); start += kRate / 2) {
        for (std::size_t i = 0; i < 4800 && start + i < capture.size(); ++i) {
            capture[start + i] += 0.08f * noise(random) *
                                  static_cast<float>(std::exp(-static_cast<double>(i) / 960.0));
        }
    }
    const std::filesystem::path wav = folder.Path() / "bursts.wav";
    ASSERT_TRUE(platform::WriteWav(wav.string(), capture, 1, kRate, platform::WavFormat::Float32));
    std::string script = kStart + "wait 3\n";
    for (int frame = 0; frame < 30; ++frame) {
        script += fmt::format("shot f{:02}\n", frame) + WaitFrames(1);
    }
    WriteFile(folder.Path() / "listening.json",
              R"({"tamboro-practice-data": "{\"microphoneOn\":true}"})");
    const auto listening = Run("listening", script, " --size 405x720 --capture " + wav.string());
    const auto deaf = Run("deaf", script, " --size 405x720");

    const float scale = 405.0f / REFERENCE_WIDTH;
    const auto at = [scale](float x, float y) {
        return glm::ivec2{static_cast<int>(x * scale), static_cast<int>(y * scale)};
    };
    const glm::ivec2 edge = at(MIC_METER_LEFT + MIC_METER_WIDTH / 2.0f, MicMeterBar().top);
    // The edge is a hairline: at 405 wide it may fall on either side of a pixel row.
    const auto DarkestAround = [](const platform::Image& image, glm::ivec2 point) {
        float darkest = 1.0f;
        for (int dy = -1; dy <= 2; ++dy) {
            darkest =
                std::min(darkest, test_support::Luminance(image.Pixel(point.x, point.y + dy)));
        }
        return darkest;
    };
    const glm::ivec2 trackEnd =
        at(MIC_METER_LEFT + MIC_METER_WIDTH - 10.0f, MicMeterBar().Centre());
    int lit = 0;
    int rest = 0;
    for (int frame = 0; frame < 30; ++frame) {
        const std::string name = fmt::format("f{:02}.png", frame);
        platform::Result<platform::Image> shown =
            platform::Image::ReadPng((listening / name).string());
        platform::Result<platform::Image> absent = platform::Image::ReadPng((deaf / name).string());
        ASSERT_TRUE(shown.HasValue() && absent.HasValue()) << name;
        EXPECT_LT(DarkestAround(shown.Value(), edge), 0.2f) << name;
        EXPECT_GT(DarkestAround(absent.Value(), edge), 0.8f) << name;
        const glm::vec4 track = shown->Pixel(trackEnd.x, trackEnd.y);
        const bool white = track.b > 0.9f;
        const bool yellow = track.r > 0.9f && track.b < 0.4f;
        EXPECT_TRUE(white || yellow) << name << ": the track's end is white or lit";
        lit += yellow ? 1 : 0;
        rest += white ? 1 : 0;
    }
    EXPECT_GT(lit, 0) << "a stroke lights the meter";
    EXPECT_GT(rest, 0) << "between strokes it is white";
}

TEST_F(ListenScriptTest, ACaptureThatCannotBeReadStopsTheRun) {
    WriteFile(folder.Path() / "run.script", "wait 0.1\n");
    const CommandResult result =
        RunTamboro("script " + (folder.Path() / "run.script").string() + " --out " +
                   (folder.Path() / "out").string() + " --capture " +
                   (folder.Path() / "missing.wav").string());
    EXPECT_EQ(result.status, 1);
    EXPECT_NE(result.errors.find("missing.wav"), std::string::npos) << result.Describe();
}

} // namespace
} // namespace tamboro
