/*
 * Drives the sound player through the real scene: a small catalogue is loaded, the settings
 * manager and logic activator are called as the app's buttons would, and audio is rendered offline
 * in step with engine frames. The tests then read what came out, either as note events stamped
 * with a sample index or as the clock, tempo and counters. Play and hear-it calls toggle, so tests
 * stop one way of playing before starting another. Where a setting changes during playing, a test
 * usually renders a moment before it marks the sample from which it listens. The last tests check
 * the swing and rate functions on their own.
 */
#include "app/audio/sound_player.h"
#include "app/audio/swing_feel.h"
#include "app/model/catalogue_loader.h"
#include "app/profile/settings_manager.h"
#include "app/scenes/global_logic_scene.h"
#include "app/shell/global_logic_activator.h"
#include "platform/prefs.h"
#include "platform/sequencer.h"
#include "tests/support/app_test_kit.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace tamboro {
namespace {

constexpr double kFrame = 1.0 / 60.0;
constexpr int kRate = 48000;

// V1: the first even beat has hi-hat on every sixteenth, the second only a kick; the odd
// beats have a snare backbeat. V2 (the preview) plays only kicks, at 100 bpm.
constexpr const char* kCatalogue = R"({"packs": [{"sku": "P", "title": "T", "variations": [
  {"sku": "RFV01", "name": "a", "face": "singleVoice", "bpm": 90, "sticking": true,
   "even": [{"hh": "xxxx", "sn": "----", "bd": "x---"}, {"hh": "----", "sn": "----", "bd": "x---"}],
   "odd":  [{"hh": "x-x-", "sn": "x---", "bd": "----"}, {"hh": "----", "sn": "x---", "bd": "----"}]},
  {"sku": "V2", "name": "b", "face": "singleVoice", "bpm": 100, "sticking": true,
   "even": [{"hh": "----", "sn": "----", "bd": "x---"}],
   "odd":  [{"hh": "----", "sn": "----", "bd": "x---"}]},
  {"sku": "V3", "name": "c", "face": "jazz", "bpm": 100, "sticking": true, "swing": 66,
   "even": [{"hh": "X-o-", "sn": "g---", "bd": "x---", "rd": "-b--"}],
   "odd":  [{"hh": "----", "sn": "----", "bd": "----", "hf": "x---"}]},
  {"sku": "V4", "name": "d", "face": "doubleVoice", "bpm": 100, "sticking": true,
   "even": [{"hh": "xxxx", "sn": "----", "bd": "x---"}],
   "odd":  [{"hh": "xxx", "sn": "x--", "bd": "---"}]}]}]})";

// Gives the kit at the sample rate that the sample indexes and rendered lengths here are based on.
const platform::AudioKit& Kit() {
    return test_support::ShippedAppKit<kRate>();
}

// Holds one running scene per test, with direct pointers to the objects the tests press and
// inspect.
class SoundPlayerTest : public ::testing::Test {
protected:
    void SetUp() override {
        catalogue = LoadCatalogueText(kCatalogue, "test").settings;
        ASSERT_TRUE(catalogue);
        audio = std::make_unique<platform::OfflineAudio>(Kit(), 256);
        platform::Engine::Options options;
        engine = std::make_unique<platform::Engine>(std::move(options));
        RegisterGlobalLogicScene(*engine, AppContext{catalogue.get(), &audio->System()});
        engine->LoadSceneNow("GlobalLogic");
        // One frame runs before the instances are fetched, and the sound player is taken from the
        // activator only after both are known to exist.
        engine->Tick(kFrame);
        hub = SettingsManager::Instance();
        logic = GlobalLogicActivator::Instance();
        ASSERT_NE(hub, nullptr);
        ASSERT_NE(logic, nullptr);
        player = logic->soundPlayer;
    }

    // Renders audio and runs engine frames in lockstep for `seconds`.
    void Run(double seconds) {
        // Rounds to whole frames: 0.1 s is 6 frames and 0.75 s is 45. A time under half a frame
        // would run nothing.
        const int frames = static_cast<int>(std::lround(seconds / kFrame));
        for (int i = 0; i < frames; ++i) {
            // Audio goes first, so the engine frame that follows sees the clock where this stretch
            // of sound ended.
            audio->AdvanceSeconds(kFrame);
            engine->Tick(kFrame);
        }
    }
    // Keys that started since `from` (a sample index), with their sequencer names.
    std::multiset<std::string> StartsSince(std::int64_t from) const {
        // Entries look like "drums:60". A multiset keeps repeats, so a test can check how many
        // times a key was struck as well as which keys were.
        std::multiset<std::string> starts;
        for (const platform::NoteEvent& event : audio->Events()) {
            // The event list reaches back to the start of the test, so older notes are filtered
            // out here. A note exactly at `from` counts.
            if (event.sample >= from) {
                starts.insert(audio->System().SequencerAt(event.sequencer).Name() + ":" +
                              std::to_string(event.key));
            }
        }
        return starts;
    }
    std::set<std::string> SequencersSince(std::int64_t from) const {
        std::set<std::string> names;
        for (const std::string& start : StartsSince(from)) {
            // Cuts at the first colon, so "drums:60" and "drums:61" both become "drums" in the
            // set.
            names.insert(start.substr(0, start.find(':')));
        }
        return names;
    }

    // Destroyed in reverse order: the engine, whose scene holds raw pointers to the audio system
    // and catalogue, goes first. The three pointers below own nothing.
    std::unique_ptr<SettingsData> catalogue;
    std::unique_ptr<platform::OfflineAudio> audio;
    std::unique_ptr<platform::Engine> engine;
    SettingsManager* hub = nullptr;
    GlobalLogicActivator* logic = nullptr;
    SoundPlayer* player = nullptr;
};

TEST_F(SoundPlayerTest, EverySixteenthHiHatAlternatesKeysWithTwoStepNotes) {
    const platform::StepSequencer& drums = *player->drumSequencer;
    std::vector<int> hihatKeys;
    for (const auto& note : drums.Notes()) {
        // The closed hi-hat has two keys, 62 on even steps and 63 on odd ones. With two-step notes
        // on a single key, each sixteenth would start while the one before still lasted;
        // alternating keeps the notes of a key apart.
        if (note.key == 62 || note.key == 63) {
            hihatKeys.push_back(note.key);
            EXPECT_FLOAT_EQ(note.endStep - note.startStep, 2.0f);
            EXPECT_EQ(note.key, 62 + static_cast<int>(note.startStep) % 2);
        }
    }
    // Quarters 1 and 3 hold the every-sixteenth beat, 2 and 4 the eighth hi-hats.
    EXPECT_EQ(hihatKeys.size(), 4u + 2u + 4u + 2u);
    // Odd steps occur only in the two every-sixteenth quarters, two in each, which makes four.
    EXPECT_EQ(std::count(hihatKeys.begin(), hihatKeys.end(), 63), 4);
}

TEST_F(SoundPlayerTest, PlayAlongAtNinetyEighthsRunsTheClockAtFortyFive) {
    hub->UpdateMetroSpeed(90);
    hub->UpdateMetroStyle(1);
    logic->PlayTamboro();
    // The tempo counts clicks, so 90 eighth clicks a minute are 45 quarter beats. Each click then
    // spans two sixteenths, the multiplier checked next.
    EXPECT_FLOAT_EQ(player->ModifiedBpm(), 45.0f);
    EXPECT_EQ(player->MultiplierForTick(), 2);
    EXPECT_EQ(hub->MultiplierForRate(), 2);
    std::set<int> ticks;
    std::vector<int> notes;
    for (int frame = 0; frame < 60 * 12; ++frame) { // one bar at 45 bpm is 5.33 s
        Run(kFrame);
        if (hub->IsTamboroPlaying()) {
            ticks.insert(hub->BpmTickCount());
            // Stores the counter only when it changes, giving the sequence of values without one
            // entry per frame. A sixteenth at 45 bpm lasts 20 frames, so no value slips by between
            // two looks.
            if (notes.empty() || notes.back() != hub->BpmNoteCount()) {
                notes.push_back(hub->BpmNoteCount());
            }
        }
    }
    EXPECT_EQ(ticks, (std::set<int>{0, 1, 2, 3, 4, 5, 6, 7}));
    // Sixteen values fill the bar; a seventeenth shows that the counter moved on past it. The 12 s
    // run has room for two bars of 5.33 s after the first beat's wait.
    ASSERT_GE(notes.size(), 17u);
    for (std::size_t i = 0; i < 16; ++i) {
        EXPECT_EQ(notes[i], static_cast<int>(i)) << "the sixteenth counter runs once per bar";
    }
    EXPECT_EQ(SequencersSince(0), (std::set<std::string>{"drums", "eighth"}));
}

TEST_F(SoundPlayerTest, RightAfterAStartTheBarIsNotYetSounding) {
    logic->PlayHearIt();
    // The request is true at once, while the sounding state waits for the clock to reach the bar.
    EXPECT_TRUE(player->IsPlayRequested());
    Run(0.5); // one clock beat at 90 bpm is 0.667 s
    EXPECT_FALSE(hub->IsSoundPlaying());
    EXPECT_FALSE(hub->IsTamboroPlaying());
    // Brings the total to 0.75 s, just past the beat of 0.667 s.
    Run(0.25);
    EXPECT_TRUE(hub->IsSoundPlaying());
    EXPECT_FALSE(hub->IsTamboroPlaying()) << "hear-it is not play-along";
}

TEST_F(SoundPlayerTest, HearItAfterFastSixteenthPlayAlongRunsAtTheVariationTempo) {
    hub->UpdateCurrentVariation("V2"); // 100 bpm
    hub->UpdateMetroSpeed(160);
    logic->PlayTamboro();
    // Changed after the start, so the new rate must reach a clock that is already running: 160
    // sixteenth clicks a minute are 160 / 4 = 40 beats.
    hub->UpdateMetroStyle(2);
    EXPECT_FLOAT_EQ(player->ModifiedBpm(), 40.0f);
    logic->PlayHearIt(); // stops play-along
    EXPECT_FALSE(player->IsPlayRequested());
    // Marks the sample where the second hear-it begins, so the play-along's clicks before it are
    // not counted.
    const std::int64_t from = audio->FramesRendered();
    logic->PlayHearIt();
    EXPECT_FLOAT_EQ(player->ModifiedBpm(), 100.0f);
    Run(2.0);
    EXPECT_EQ(SequencersSince(from), (std::set<std::string>{"drums"})) << "no click in hear-it";
    logic->StopPlaying();
    logic->PlayTamboro();
    // Hear-it's tempo of 100 must not stick: play-along returns to the user's 160 at sixteenths,
    // again 40.
    EXPECT_FLOAT_EQ(player->ModifiedBpm(), 40.0f);
}

TEST_F(SoundPlayerTest, SubdivisionChangesDuringHearItWaitForThePlayAlongStart) {
    logic->PlayHearIt();
    hub->UpdateMetroStyle(2);
    // The setting is stored, but the player keeps rate 0 and the clock stays at the full 90 until
    // play-along starts.
    EXPECT_EQ(player->CurrentRate(), 0);
    EXPECT_FLOAT_EQ(player->ModifiedBpm(), 90.0f);
    logic->StopPlaying();
    logic->PlayTamboro();
    EXPECT_EQ(player->CurrentRate(), 2);
    const std::int64_t from = audio->FramesRendered();
    // At 90 sixteenth clicks the clock runs at 22.5 bpm, so the beat before the bar takes 2.67 s.
    // Six seconds reach well into the sound.
    Run(6.0);
    EXPECT_TRUE(SequencersSince(from).contains("sixteenth"));
}

TEST_F(SoundPlayerTest, DrumSoundsOffSilenceOnlyPlayAlongDrums) {
    logic->PlayHearIt();
    hub->UpdateDrumSound(); // off: no effect on hear-it
    std::int64_t from = audio->FramesRendered();
    Run(3.0);
    EXPECT_TRUE(SequencersSince(from).contains("drums"));
    logic->StopPlaying();
    hub->UpdateDrumSound(); // on again
    logic->PlayTamboro();
    Run(1.0);
    hub->UpdateDrumSound(); // off during play-along: at once
    // Lets notes that were already on their way when the setting changed pass before the listening
    // mark is taken.
    Run(0.1);
    from = audio->FramesRendered();
    Run(3.0);
    // The quarter click alone remains, which also shows that playing itself went on.
    EXPECT_EQ(SequencersSince(from), (std::set<std::string>{"quarter"}));
}

TEST_F(SoundPlayerTest, AStartWithDrumSoundsOffLeavesOnlyTheClick) {
    hub->UpdateDrumSound();
    logic->PlayTamboro();
    Run(3.0);
    // Counts from sample 0, with no settling time: with the setting off before the start, not even
    // a first drum note may slip out.
    EXPECT_EQ(SequencersSince(0), (std::set<std::string>{"quarter"}));
}

TEST_F(SoundPlayerTest, ClickMuteFollowsTheSettingAtOnceDuringPlayAlong) {
    logic->PlayTamboro();
    Run(1.0);
    hub->UpdateMetroClick();
    EXPECT_TRUE(player->IsClickMuted());
    // The muted flag changes at once; this short run keeps clicks already under way out of the
    // check below.
    Run(0.1);
    const std::int64_t from = audio->FramesRendered();
    Run(3.0);
    EXPECT_EQ(SequencersSince(from), (std::set<std::string>{"drums"}));
}

TEST_F(SoundPlayerTest, PreviewThenStopThenHearItPlaysTheUsersBar) {
    logic->PreviewVariation(*catalogue->VariationForSku("V2"));
    EXPECT_FLOAT_EQ(player->ModifiedBpm(), 100.0f);
    Run(2.0);
    // A beat at 100 bpm is 0.6 s and the bar begins after one beat, so kicks fall at 0.6, 1.2 and
    // 1.8 s. The next, at 2.4 s, is outside the 2 s rendered.
    EXPECT_EQ(StartsSince(0), (std::multiset<std::string>{"drums:60", "drums:60", "drums:60"}));
    logic->StopPlaying();
    const std::int64_t from = audio->FramesRendered();
    logic->PlayHearIt();
    // At 90 bpm the bar begins after 0.667 s and lasts 2.67 s, so 3.5 s covers all of it.
    Run(3.5);
    const auto starts = StartsSince(from);
    // V2 has kicks alone, so hi-hat key 63 and snare key 61 can come only from the user's own bar.
    EXPECT_TRUE(starts.contains("drums:63")) << "the user's every-sixteenth hi-hat is back";
    EXPECT_TRUE(starts.contains("drums:61"));
}

TEST_F(SoundPlayerTest, LoadingABeatWhilePlayingKeepsTheClock) {
    logic->PlayHearIt();
    Run(1.0);
    const double before = audio->Clock().BeatTime();
    // Picks the second beat of each list, and those have no hi-hat at all.
    logic->LoadBeat(PickerSettings(1, 1, 1, 1));
    Run(kFrame);
    // A restart would set the beat time back; a later time after one more frame shows that the
    // clock ran on through the swap.
    EXPECT_GT(audio->Clock().BeatTime(), before);
    for (const auto& note : player->drumSequencer->Notes()) {
        EXPECT_NE(note.key, 62) << "the new bar has no even-step hi-hat";
    }
}

TEST_F(SoundPlayerTest, PreloadRunsMutedForATenthOfASecondThenStops) {
    logic->PreloadAudio();
    // The warm-up enables the drum sequencer without counting as a request to play, so the two
    // checks here differ on purpose.
    EXPECT_FALSE(player->IsPlayRequested());
    EXPECT_TRUE(player->drumSequencer->IsEnabled());
    // Twice the tenth of a second the warm-up lasts, so its end falls inside this run.
    Run(0.2);
    EXPECT_FALSE(player->drumSequencer->IsEnabled());
    EXPECT_TRUE(audio->Events().empty()) << "the warm-up stays silent";
}

TEST_F(SoundPlayerTest, OutOfRangePickersBuildNoBar) {
    // Created before the load so that the message is caught.
    platform::LogCapture capture;
    const auto notesBefore = player->drumSequencer->Notes().Size();
    // Index 5 is past the two beats of the list. The whole bar is refused and the previous notes
    // stay, without a partly built bar.
    logic->LoadBeat(PickerSettings(0, 5, 0, 0));
    EXPECT_EQ(player->drumSequencer->Notes().Size(), notesBefore);
    EXPECT_TRUE(capture.Contains(platform::LogLevel::Error, "NO BAR"));
}

TEST_F(SoundPlayerTest, TemposOutsideTheRangeAreRefusedAndNotReported) {
    logic->PlayTamboro();
    const double clockTempo = audio->Clock().Tempo();
    // Half a beat outside either end, a value too large for an int, a negative one and NaN. NaN
    // fails every comparison, so a test for "below 20 or above 400" alone would let it through.
    for (const float tempo : {19.5f, 400.5f, 3.0e9f, -90.0f, NAN}) {
        // A new capture for each tempo, so every value must give its own warning.
        platform::LogCapture capture;
        player->UpdateTempo(tempo);
        EXPECT_FLOAT_EQ(player->CurrentBpm(), 90.0f) << tempo;
        EXPECT_FLOAT_EQ(player->ModifiedBpm(), 90.0f) << tempo;
        // Compared exactly, as a refused tempo must leave the clock untouched and not merely
        // close.
        EXPECT_EQ(audio->Clock().Tempo(), clockTempo) << tempo;
        EXPECT_TRUE(capture.Contains(platform::LogLevel::Warning, "is outside 20..400")) << tempo;
    }
}

TEST_F(SoundPlayerTest, TheEndsOfTheRangeReachTheClockAtEveryRate) {
    struct Case {
        std::int32_t tempo;
        int rate;
        double clock;
    };
    // The clock gets the tempo divided by the clicks per beat: 400 at rate 2 gives 400 / 4 = 100.
    // The case 21 / 2 = 10.5 shows that the fraction survives the division.
    for (const Case c : {Case{20, 0, 20.0}, Case{20, 2, 5.0}, Case{400, 0, 400.0},
                         Case{400, 2, 100.0}, Case{21, 1, 10.5}}) {
        hub->UpdateMetroSpeed(c.tempo);
        hub->UpdateMetroStyle(c.rate);
        logic->PlayTamboro();
        EXPECT_FLOAT_EQ(player->CurrentBpm(), static_cast<float>(c.tempo));
        // Exact comparison works because the divisors are 1, 2 and 4, which divide these numbers
        // without rounding.
        EXPECT_EQ(audio->Clock().Tempo(), c.clock) << c.tempo << " at rate " << c.rate;
        EXPECT_FLOAT_EQ(player->ModifiedBpm(), static_cast<float>(c.clock));
        // Without the stop, the next round's PlayTamboro would end the playing and start nothing.
        logic->StopPlaying();
    }
}

TEST_F(SoundPlayerTest, ARateChangeDuringPlayAlongLeavesOnlyTheNewClickRunning) {
    struct Step {
        int rate;
        const char* sounding;
    };
    logic->PlayTamboro();
    Run(1.0);
    // Moves up, down and across two rates at once, so a click sequencer left on by any of these
    // changes shows up.
    for (const Step step : {Step{1, "eighth"}, Step{2, "sixteenth"}, Step{0, "quarter"},
                            Step{2, "sixteenth"}, Step{1, "eighth"}}) {
        hub->UpdateMetroStyle(step.rate);
        for (const platform::StepSequencer* click :
             {player->quarterSequencer, player->eighthSequencer, player->sixteenthSequencer}) {
            // Checks right after the change, before any audio is rendered: exactly the click named
            // in the step may be enabled.
            EXPECT_EQ(click->IsEnabled(), click->Name() == step.sounding)
                << click->Name() << " after the change to rate " << step.rate;
        }
        Run(0.1);
        const std::int64_t from = audio->FramesRendered();
        // At the sixteenth rate the clock runs at 22.5 bpm and a beat lasts 2.67 s, so four
        // seconds are sure to include a drum note along with the click.
        Run(4.0);
        EXPECT_EQ(SequencersSince(from), (std::set<std::string>{"drums", step.sounding}))
            << "rate " << step.rate;
    }
}

TEST_F(SoundPlayerTest, HearItNeverSoundsTheClick) {
    // Every way into hear-it, with the click enabled in the settings, and the settings that
    // reach the sound player changed while it plays.
    struct Path {
        const char* name;
        std::function<void(GlobalLogicActivator&, SettingsManager&)> before;
    };
    // Each entry leaves the player stopped, as the loop's own PlayHearIt must start hear-it and
    // not end something else.
    const std::vector<Path> paths = {
        {"from launch", [](GlobalLogicActivator&, SettingsManager&) {}},
        {"after play-along",
         [this](GlobalLogicActivator& l, SettingsManager&) {
             l.PlayTamboro();
             Run(1.0);
             l.StopPlaying();
         }},
        {"stopping play-along with hear-it",
         [this](GlobalLogicActivator& l, SettingsManager& h) {
             h.UpdateMetroStyle(1);
             l.PlayTamboro();
             Run(1.0);
             // This call only stops the play-along; the one in the loop then starts hear-it.
             l.PlayHearIt();
         }},
        {"after a preview",
         [this](GlobalLogicActivator& l, SettingsManager&) {
             l.PreviewVariation(*catalogue->VariationForSku("V2"));
             Run(1.0);
             l.StopPlaying();
         }},
    };
    for (const Path& path : paths) {
        SCOPED_TRACE(path.name);
        // Holds on every round because the loop flips the click setting twice. Were it off,
        // silence would prove nothing.
        ASSERT_TRUE(hub->IsMetroClickEnabled());
        path.before(*logic, *hub);
        logic->PlayHearIt();
        ASSERT_TRUE(player->IsPlayRequested());
        ASSERT_TRUE(player->IsHearItMode());
        const std::int64_t from = audio->FramesRendered();
        Run(1.0);
        hub->UpdateMetroClick(); // off
        hub->UpdateMetroClick(); // on again
        // Goes to sixteenths and back to quarters, as a rate change is what switches click
        // sequencers during play-along.
        hub->UpdateMetroStyle(2);
        hub->UpdateMetroStyle(0);
        Run(3.0);
        for (const platform::StepSequencer* click :
             {player->quarterSequencer, player->eighthSequencer, player->sixteenthSequencer}) {
            // The enabled state is checked as well as the sound, so a click that runs but is
            // merely muted also fails.
            EXPECT_FALSE(click->IsEnabled()) << click->Name();
        }
        EXPECT_EQ(SequencersSince(from), (std::set<std::string>{"drums"}));
        logic->StopPlaying();
    }
}

TEST_F(SoundPlayerTest, CountersNameTheSixteenthAndClickThatHaveStarted) {
    // The counters truncate: sixteenth n counts from beat n / 4 until the next one starts,
    // however close that is. At 97 clicks per minute the frames fall on every part of a
    // sixteenth.
    for (const int rate : {0, 1, 2}) {
        SCOPED_TRACE(rate);
        hub->UpdateMetroSpeed(97);
        hub->UpdateMetroStyle(rate);
        logic->PlayTamboro();
        // Clicks per beat: 1, 2 or 4 for the three rates.
        const int divider = SoundPlayer::ValueForRate(rate);
        int checked = 0;
        for (int frame = 0; frame < 60 * 8; ++frame) {
            Run(kFrame);
            const double beat = audio->Clock().BeatTime();
            // The beat before the bar is skipped, as the counters are checked only once play-along
            // sounds.
            if (!hub->IsTamboroPlaying()) {
                continue;
            }
            const double inBar = std::fmod(beat, 4.0);
            const int sixteenth = hub->BpmNoteCount();
            // The counter must name the sixteenth that holds the current beat. Beat 5.3 is 1.3
            // into its bar, so sixteenth 5 is right: 1.25 <= 1.3 < 1.5.
            EXPECT_LE(sixteenth * 0.25, inBar) << "beat " << beat;
            EXPECT_GT((sixteenth + 1) * 0.25, inBar) << "beat " << beat;
            const int click = hub->BpmTickCount();
            // The same bounds for clicks: with two per beat, 1.3 belongs to click 2, which spans
            // 1.0 to 1.5.
            EXPECT_LE(static_cast<double>(click) / divider, inBar) << "beat " << beat;
            EXPECT_GT(static_cast<double>(click + 1) / divider, inBar) << "beat " << beat;
            ++checked;
        }
        // Guards against a loop that skipped nearly every frame. At the slowest clock, 97 / 4 =
        // 24.25 bpm, the wait takes about 148 of the 480 frames and leaves some 331.
        EXPECT_GT(checked, 300);
        logic->StopPlaying();
    }
}

// With swing the counters follow the notes where they sound: the off-beat eighth at two
// thirds of the beat, the sixteenths between in the middle of their halves; a quarter
// click still counts from its beat.
TEST_F(SoundPlayerTest, SwungCountersNameTheSixteenthAndClickWhereTheySound) {
    hub->UpdateDrumSwing();
    ASSERT_TRUE(hub->IsDrumSwingEnabled());
    const double swing = 2.0 / 3.0;
    // Where the sixteenths of a beat sound: 0, 1/3, 2/3 and 5/6. The closing 1.0 is the start of
    // the next beat.
    const double within[] = {0.0, swing / 2.0, swing, swing + (1.0 - swing) / 2.0, 1.0};
    // Whole beats plus the place within the beat: sixteenth 6 is the third of the second beat and
    // sounds at 1 + 2/3.
    const auto sounds = [&within](int sixteenth) { return sixteenth / 4 + within[sixteenth % 4]; };
    for (const int rate : {0, 1, 2}) {
        SCOPED_TRACE(rate);
        hub->UpdateMetroSpeed(97);
        hub->UpdateMetroStyle(rate);
        logic->PlayTamboro();
        // Sixteenths per click: 4 for quarters, 2 for eighths and 1 for sixteenths.
        const int perClick = player->MultiplierForTick();
        int checked = 0;
        for (int frame = 0; frame < 60 * 8; ++frame) {
            Run(kFrame);
            const double beat = audio->Clock().BeatTime();
            if (!hub->IsTamboroPlaying()) {
                continue;
            }
            const double inBar = std::fmod(beat, 4.0);
            const int sixteenth = hub->BpmNoteCount();
            // The small allowance absorbs rounding when a frame lands on the very position of a
            // note.
            EXPECT_LE(sounds(sixteenth), inBar + 1e-9) << "beat " << beat;
            // The upper bound is the start of the next sixteenth; for the fourth of a beat that is
            // the next whole beat, so sixteenth 3 lasts from 5/6 to 1.0.
            EXPECT_GT(sixteenth % 4 == 3 ? sixteenth / 4 + 1.0 : sounds(sixteenth + 1), inBar)
                << "beat " << beat;
            const int click = hub->BpmTickCount();
            // A click is turned into its sixteenth first: eighth click 3 is sixteenth 6, so it may
            // not be counted before 1.667.
            EXPECT_LE(sounds(click * perClick), inBar + 1e-9) << "beat " << beat;
            ++checked;
        }
        EXPECT_GT(checked, 300);
        logic->StopPlaying();
    }
}

// A triplet beat's slots count from their thirds, swung or not, while the straight beats
// beside them count their sixteenths (swung where the swing puts them).
TEST_F(SoundPlayerTest, TripletBeatsCountTheirSlotsFromTheirThirds) {
    hub->UpdateCurrentVariation("V4");
    for (const bool swung : {false, true}) {
        SCOPED_TRACE(swung);
        // The update flips the setting, so it is called only when the state differs from the one
        // wanted.
        if (hub->IsDrumSwingEnabled() != swung) {
            hub->UpdateDrumSwing();
        }
        // At 0.5 the off-beat eighth lies in the middle, and the formula below gives the even
        // places 0, 0.25, 0.5 and 0.75.
        const double swing = swung ? 2.0 / 3.0 : 0.5;
        const double straight[] = {0.0, swing / 2.0, swing, swing + (1.0 - swing) / 2.0, 1.0};
        const double thirds[] = {0.0, 1.0 / 3.0, 2.0 / 3.0, 1.0};
        hub->UpdateMetroSpeed(97);
        hub->UpdateMetroStyle(0);
        logic->PlayTamboro();
        int checked = 0;
        std::set<int> seen;
        for (int frame = 0; frame < 60 * 8; ++frame) {
            Run(kFrame);
            if (!hub->IsTamboroPlaying()) {
                continue;
            }
            const double inBar = std::fmod(audio->Clock().BeatTime(), 4.0);
            const int slot = hub->BpmNoteCount();
            // Triplet beats keep four counter values per beat, so the quarter is still slot / 4,
            // and their third slot is followed by the next beat's first.
            const int quarter = slot / 4;
            // In V4 the odd-list beats, quarters 1 and 3 counted from 0, have three slots each.
            const double* within = quarter % 2 == 1 ? thirds : straight;
            EXPECT_EQ(quarter, static_cast<int>(inBar)) << "beat " << inBar;
            EXPECT_LE(quarter + within[slot % 4], inBar + 1e-9) << "beat " << inBar;
            EXPECT_GT(quarter + within[slot % 4 + 1], inBar) << "beat " << inBar;
            EXPECT_FALSE(quarter % 2 == 1 && slot % 4 == 3) << "a triplet has no fourth slot";
            seen.insert(slot);
            ++checked;
        }
        EXPECT_GT(checked, 300);
        // 4 + 3 + 4 + 3 slots. A bar at 97 bpm lasts about 2.5 s, so the run passes through each
        // slot more than once.
        EXPECT_EQ(seen.size(), 14U) << "every slot of two straight and two triplet beats";
        logic->StopPlaying();
    }
}

// SwungStepAt counts a step from the very position SwungStep placed it on, at every swing.
TEST(SwungStepAt, CountsEachStepFromItsPlacedPosition) {
    // From straight at 0.5 to a hard swing at 0.75, with the triplet feel between, whose thirds
    // are not exact in binary and so test the rounding.
    for (const double swing : {0.5, 0.6, 2.0 / 3.0, 0.75}) {
        for (const int stepsPerBeat : {2, 4}) {
            for (int step = 0; step < 64; ++step) {
                const double placed = SwungStep(static_cast<float>(step), stepsPerBeat, swing);
                EXPECT_EQ(SwungStepAt(placed, stepsPerBeat, swing), step)
                    << swing << " " << stepsPerBeat << " step " << step;
                // The nearest double below the position must still belong to the step before. For
                // step 0 that is a tiny negative number and the answer is -1, so the function has
                // to round down and not toward zero.
                EXPECT_EQ(SwungStepAt(std::nextafter(placed, -1.0), stepsPerBeat, swing), step - 1)
                    << swing << " " << stepsPerBeat << " just before step " << step;
            }
        }
    }
    EXPECT_EQ(SwungStepAt(6.99, 1, 0.75), 6) << "one step per beat does not swing";
}

TEST_F(SoundPlayerTest, ShowingTheGlobalLogicWindowTurnsItsButtonsOn) {
    for (const bool animated : {false, true}) {
        // Turned off on each round, so that Show alone can account for the buttons being on.
        logic->SetButtonsEnabled(false);
        logic->Show(animated);
        EXPECT_TRUE(logic->areButtonsEnabled) << (animated ? "animated" : "not animated");
        logic->Hide();
        EXPECT_TRUE(logic->areButtonsEnabled) << "hiding leaves them as they are";
    }
}

// The drum sequencer's notes of the first quarter as (key, start step, velocity).
struct PlayedNote {
    int key;
    float start;
    float velocity;
};

std::vector<PlayedNote> FirstQuarterNotes(const platform::StepSequencer& drums) {
    std::vector<PlayedNote> notes;
    for (const auto& note : drums.Notes()) {
        // A quarter has four steps. Swing moves notes within their beat, the last to about 3.33,
        // so none crosses this limit.
        if (note.startStep < 4.0f) {
            notes.push_back({note.key, note.startStep, note.velocity});
        }
    }
    return notes;
}

TEST_F(SoundPlayerTest, EveryStrokePlaysItsKeyAtItsArticulationsVelocitySwungAsWritten) {
    const VariationData* swung = catalogue->VariationForSku("V3");
    ASSERT_NE(swung, nullptr);
    // Building the bar is enough here; the notes are read from the sequencer and no audio is
    // rendered.
    player->PreviewBeat(*swung);
    const std::vector<PlayedNote> notes = FirstQuarterNotes(*player->drumSequencer);
    // Accented closed hi-hat, ghost snare and kick on the beat; the ride bell on the "e"
    // and the open hi-hat on the "and", both moved by the triplet swing.
    const std::vector<PlayedNote> expected = {{62, 0.0f, 1.0f},
                                              {61, 0.0f, 0.35f},
                                              {60, 0.0f, 0.8f},
                                              {68, 4.0f / 3.0f, 0.8f},
                                              {64, 8.0f / 3.0f, 0.8f}};
    // Asserted, not merely expected, because the loop below indexes both lists by the same
    // counter.
    ASSERT_EQ(notes.size(), expected.size());
    for (std::size_t i = 0; i < notes.size(); ++i) {
        EXPECT_EQ(notes[i].key, expected[i].key) << i;
        // The swung starts are thirds, which float cannot hold exactly, hence the tolerance.
        EXPECT_NEAR(notes[i].start, expected[i].start, 1e-5) << i;
        EXPECT_FLOAT_EQ(notes[i].velocity, expected[i].velocity) << i;
    }
    // The catalogue's 66 percent stands for the exact triplet, so 2/3 is expected and not 0.66.
    EXPECT_DOUBLE_EQ(player->DrumSwing(), 2.0 / 3.0);
}

TEST_F(SoundPlayerTest, PlayAlongSwingsAVariationWrittenSwungOnlyWithSwingBeatOn) {
    hub->UpdateCurrentVariation("V3");
    ASSERT_FALSE(hub->IsDrumSwingEnabled());
    player->Tamboro();
    EXPECT_DOUBLE_EQ(player->DrumSwing(), 0.5) << "Swing Beat off plays it straight";
    // A second call stops the play-along, so that HearIt starts from rest; the same pairing is
    // used for HearIt below.
    player->Tamboro();
    player->HearIt();
    EXPECT_DOUBLE_EQ(player->DrumSwing(), 2.0 / 3.0) << "hear it plays it as written";
    player->HearIt();
    // Turns Swing Beat on. The drums must now take the variation's own 2/3, even though the
    // practice amount exists beside it.
    hub->UpdateDrumSwing();
    player->Tamboro();
    EXPECT_DOUBLE_EQ(player->DrumSwing(), 2.0 / 3.0) << "as written, not the practice amount";
}

// Checks the choice of swing without a scene. A written swing is kept as written in hear-it and
// needs Swing Beat in play-along; a straight beat takes the practice amount whenever Swing Beat is
// on.
TEST(SoundPlayerFeel, TheDrumsSwingAsWrittenOrByTheSwingBeatSetting) {
    using Purpose = SoundPlayer::Purpose;
    struct Row {
        const char* name;
        // The written feel in percent, where 50 is straight; the result is a fraction, so 75
        // becomes 0.75.
        std::int32_t written;
        Purpose purpose;
        bool swingBeat;
        double expected;
    };
    // Differs from both 0.5 and 0.75, so each expected value shows which source the function
    // chose.
    constexpr double kPractice = 0.6;
    for (const Row& row : {
             Row{"straight, Swing Beat off", 50, Purpose::practice, false, 0.5},
             Row{"straight, Swing Beat on", 50, Purpose::practice, true, kPractice},
             Row{"straight hear it, Swing Beat on", 50, Purpose::demonstration, true, kPractice},
             Row{"swung hear it, Swing Beat off", 75, Purpose::demonstration, false, 0.75},
             Row{"swung play-along, Swing Beat off", 75, Purpose::practice, false, 0.5},
             Row{"swung play-along, Swing Beat on", 75, Purpose::practice, true, 0.75},
         }) {
        EXPECT_DOUBLE_EQ(SoundPlayer::DrumSwingFor(VariationFeel{row.written}, row.purpose,
                                                   row.swingBeat, kPractice),
                         row.expected)
            << row.name;
    }
}

// Clicks per bar are four times the divider. Rates outside 0 to 2, here 3 and -1, fall back to one
// click per beat, so the divider is not zero for them.
TEST(SoundPlayerRates, RateTableMapsUnknownRatesLikeQuarters) {
    struct Row {
        int rate, divider, clicks;
    };
    for (const Row& row :
         {Row{0, 1, 4}, Row{1, 2, 8}, Row{2, 4, 16}, Row{3, 1, 4}, Row{-1, 1, 4}}) {
        EXPECT_EQ(SoundPlayer::ValueForRate(row.rate), row.divider);
        EXPECT_EQ(SoundPlayer::DividerForBpm(row.rate), row.clicks);
    }
}

} // namespace
} // namespace tamboro
