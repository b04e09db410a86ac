// The practice tools as the offline render plays them: count-in, swing, gap click and the
// speed trainer, measured on the samples where notes start.
#include "tests/desktop/command_runner.h"

#include <cmath>
#include <gtest/gtest.h>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

using tamboro::test_support::CommandResult;
using tamboro::test_support::RunTamboro;
using tamboro::test_support::TemporaryFolder;

constexpr int kAccentKey = 71;
constexpr int kClickKey = 70;
constexpr long long kBeat120 = 24000; // samples per quarter at 120 bpm, 48 kHz
constexpr long long kBar120 = 4 * kBeat120;

struct Event {
    long long sample;
    int key;
};

bool IsClick(const Event& event) {
    return event.key == kAccentKey || event.key == kClickKey;
}

class PracticeRender : public ::testing::Test {
protected:
    const TemporaryFolder folder;

    std::vector<Event> Render(const std::string& arguments) const {
        const CommandResult result =
            RunTamboro("render --variation RFV01 --mode play --events --out " +
                       (folder.Path() / "bar.wav").string() + " " + arguments);
        EXPECT_EQ(result.status, 0) << result.Describe();
        std::vector<Event> events;
        std::istringstream lines(result.output);
        Event event{};
        double velocity = 0.0;
        while (lines >> event.sample >> event.key >> velocity) {
            events.push_back(event);
        }
        return events;
    }
};

// The bars before the drums hold four clicks on the beats, the first accented, whether the
// click plays on afterwards or not; the drums begin on the first sample after them.
TEST_F(PracticeRender, CountInBarsAreClicksAndTheDrumsComeInAfterThem) {
    for (const int countIn : {0, 1, 2}) {
        for (const std::string click : {"on", "off"}) {
            SCOPED_TRACE("count-in " + std::to_string(countIn) + ", click " + click);
            const std::vector<Event> events = Render("--bpm 120 --bars 2 --count-in " +
                                                     std::to_string(countIn) + " --click " + click);
            const long long drumsFrom = kBeat120 + countIn * kBar120;
            std::vector<long long> countInClicks;
            long long firstDrum = -1;
            for (const Event& event : events) {
                if (!IsClick(event)) {
                    firstDrum = firstDrum < 0 ? event.sample : firstDrum;
                    EXPECT_GE(event.sample, drumsFrom) << "a drum during the count-in";
                } else if (event.sample < drumsFrom) {
                    countInClicks.push_back(event.sample);
                    const bool barStart = (event.sample - kBeat120) % kBar120 == 0;
                    EXPECT_EQ(event.key, barStart ? kAccentKey : kClickKey) << event.sample;
                } else {
                    EXPECT_EQ(click, "on") << "a click after the count-in at " << event.sample;
                }
            }
            EXPECT_EQ(firstDrum, drumsFrom);
            ASSERT_EQ(countInClicks.size(), static_cast<std::size_t>(4 * countIn));
            for (std::size_t i = 0; i < countInClicks.size(); ++i) {
                EXPECT_EQ(countInClicks[i], kBeat120 + static_cast<long long>(i) * kBeat120);
            }
        }
    }
}

// With sixteenth clicks every slot of the beat sounds, so each lands where the swing puts
// it: the off-beat eighth at the swing amount, the second and fourth sixteenths in the
// middle of their halves. 66 % is the triplet's two thirds. Drums move with the click.
TEST_F(PracticeRender, SwingMovesTheOffBeatsToTheirExactSamples) {
    // Sixteenth clicks at 120 run the clock at 30 bpm: a beat of 96000 samples.
    constexpr long long kBeat = 96000;
    struct Case {
        std::string swing;
        std::vector<long long> slots; // offsets of the four sixteenths in the beat
    };
    const std::vector<Case> cases = {
        {"50", {0, 24000, 48000, 72000}},
        {"66", {0, 32000, 64000, 80000}},
        {"60", {0, 28800, 57600, 76800}},
        {"75", {0, 36000, 72000, 84000}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("swing " + c.swing);
        const std::vector<Event> events = Render("--bpm 120 --rate 2 --bars 1 --swing " + c.swing);
        std::map<long long, int> clicksAtSlot;
        for (const Event& event : events) {
            const long long within = (event.sample - kBeat) % kBeat;
            const auto slot = std::find(c.slots.begin(), c.slots.end(), within);
            ASSERT_NE(slot, c.slots.end()) << "key " << event.key << " at " << event.sample;
            if (IsClick(event)) {
                ++clicksAtSlot[within];
            }
        }
        for (const long long offset : c.slots) {
            EXPECT_EQ(clicksAtSlot[offset], 4) << "the clicks at " << offset << " of each beat";
        }
    }
}

// Muted bars hold no click at all; every click of the other bars stays on its exact sample,
// the first bar after a gap included. The drums play through unless the gap takes them.
TEST_F(PracticeRender, GapBarsAreSilentAndTheClicksAfterThemExact) {
    struct Case {
        std::string arguments;
        int countIn;
        int play;
        int mute;
        bool drumsMuted;
    };
    const std::vector<Case> cases = {
        {"--gap 2,1", 0, 2, 1, false},
        {"--gap 2,1 --gap-drums", 0, 2, 1, true},
        {"--gap 1,3 --count-in 1", 1, 1, 3, false},
    };
    constexpr int kBars = 9;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments);
        const std::vector<Event> events =
            Render("--bpm 120 --bars " + std::to_string(kBars) + " " + c.arguments);
        std::map<long long, std::vector<long long>> clicksOfBar;
        std::map<long long, int> drumsOfBar;
        for (const Event& event : events) {
            const long long bar = (event.sample - kBeat120) / kBar120 - c.countIn;
            if (IsClick(event)) {
                clicksOfBar[bar].push_back(event.sample);
            } else {
                ++drumsOfBar[bar];
            }
        }
        for (long long bar = 0; bar < kBars; ++bar) {
            const bool muted = bar % (c.play + c.mute) >= c.play;
            SCOPED_TRACE("bar " + std::to_string(bar) + (muted ? " (muted)" : ""));
            if (muted) {
                EXPECT_TRUE(clicksOfBar[bar].empty());
                EXPECT_EQ(drumsOfBar[bar] == 0, c.drumsMuted);
                continue;
            }
            EXPECT_GT(drumsOfBar[bar], 0);
            const long long barStart = kBeat120 + (bar + c.countIn) * kBar120;
            ASSERT_EQ(clicksOfBar[bar].size(), 4U);
            for (int beat = 0; beat < 4; ++beat) {
                EXPECT_EQ(clicksOfBar[bar][static_cast<std::size_t>(beat)],
                          barStart + beat * kBeat120);
            }
        }
    }
}

// A random gap mutes whole bars only, some and not all of them.
TEST_F(PracticeRender, ARandomGapMutesWholeBars) {
    constexpr int kBars = 32;
    const std::vector<Event> events =
        Render("--bpm 120 --bars " + std::to_string(kBars) + " --gap-chance 50");
    std::map<long long, int> clicksOfBar;
    for (const Event& event : events) {
        if (IsClick(event)) {
            ++clicksOfBar[(event.sample - kBeat120) / kBar120];
        }
    }
    int muted = 0;
    for (long long bar = 0; bar < kBars; ++bar) {
        EXPECT_TRUE(clicksOfBar[bar] == 0 || clicksOfBar[bar] == 4) << "bar " << bar;
        muted += clicksOfBar[bar] == 0 ? 1 : 0;
    }
    EXPECT_GT(muted, 4);
    EXPECT_LT(muted, kBars - 4);
}

// 80 to 120 by 5 every 2 bars: each bar's four clicks and the step to the next bar's first
// all lie one beat of that bar's tempo apart, so every change lands on its bar line; the
// plan then holds at the target, or starts over.
TEST_F(PracticeRender, TheSpeedTrainerChangesTempoOnBarLines) {
    struct Case {
        std::string arguments;
        std::vector<int> tempos; // of each bar
    };
    const std::vector<Case> cases = {
        {"--trainer 80,5,2,120", {80,  80,  85,  85,  90,  90,  95,  95,  100, 100,
                                  105, 105, 110, 110, 115, 115, 120, 120, 120, 120}},
        {"--trainer 100,-7,1,80 --count-in 1", {100, 100, 93, 86, 80, 80}},
        {"--trainer 80,20,1,120 --trainer-restart", {80, 100, 120, 80, 100, 120}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments);
        const bool countIn = c.arguments.find("--count-in") != std::string::npos;
        const int bars = static_cast<int>(c.tempos.size()) - (countIn ? 1 : 0);
        const std::vector<Event> events =
            Render("--bars " + std::to_string(bars) + " " + c.arguments);
        std::vector<long long> clicks;
        for (const Event& event : events) {
            if (IsClick(event)) {
                clicks.push_back(event.sample);
            }
        }
        ASSERT_EQ(clicks.size(), 4 * c.tempos.size());
        for (std::size_t i = 0; i + 1 < clicks.size(); ++i) {
            const int tempo = c.tempos[i / 4];
            const double beat = 60.0 * 48000.0 / tempo;
            EXPECT_NEAR(static_cast<double>(clicks[i + 1] - clicks[i]), beat, 1.0)
                << "click " << i << " of bar " << i / 4 << " at " << tempo;
        }
    }
}

} // namespace
