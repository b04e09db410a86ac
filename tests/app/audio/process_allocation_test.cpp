// The audio engine's Process promises never to allocate: this binary replaces the global
// operator new and delete with ones that count the calls made inside Process, then drives
// the real sound player through every way of playing and every practice tool.
#include "app/audio/sound_player.h"
#include "app/model/catalogue_loader.h"
#include "app/profile/settings_manager.h"
#include "app/scenes/global_logic_scene.h"
#include "app/shell/global_logic_activator.h"
#include "platform/prefs.h"
#include "platform/sequencer.h"
#include "platform/sequencer/audio_engine.h"
#include "tests/support/app_test_kit.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <new>
#include <span>
#include <string>
#include <vector>

namespace {

// On only while this thread is inside AudioEngine::Process.
thread_local bool insideProcess = false;
// The flag above is per thread but this total is shared, so it is atomic. Relaxed order is enough
// because the count guards no other data.
std::atomic<long> allocatorCallsInProcess{0};

// Both allocation helpers call this before they ask for memory, so a request that then fails is
// counted too. It must not allocate itself, or it would call back into operator new.
void CountCall() {
    if (insideProcess) {
        allocatorCallsInProcess.fetch_add(1, std::memory_order_relaxed);
    }
}

void* Allocate(std::size_t size) {
    CountCall();
    // malloc may return null for zero bytes, which OrThrow would take for a failure, so an empty
    // request asks for one byte.
    return std::malloc(size == 0 ? 1 : size);
}

void* AllocateAligned(std::size_t size, std::align_val_t alignment) {
    CountCall();
    const auto align = static_cast<std::size_t>(alignment);
    // aligned_alloc wants a size that is a multiple of the alignment, so the size is rounded up:
    // 40 bytes at alignment 32 give (40 + 31) / 32 * 32 = 64, and 0 bytes count as 1 and give 32.
    return std::aligned_alloc(align, (std::max<std::size_t>(size, 1) + align - 1) / align * align);
}

// Counts a deallocation as an allocator call too, since freeing can take the same locks as
// allocating. Deleting null frees nothing and is not counted.
void Release(void* pointer) {
    if (pointer != nullptr) {
        CountCall();
    }
    // free takes memory from both malloc and aligned_alloc, so every form of delete below can
    // share this helper.
    std::free(pointer);
}

// Gives the throwing forms of new their contract; the nothrow forms skip it and hand the null
// back.
void* OrThrow(void* pointer) {
    if (pointer == nullptr) {
        throw std::bad_alloc();
    }
    return pointer;
}

} // namespace

// The plain, array, nothrow and aligned forms are replaced together: a form left to the library
// could go uncounted, and its memory must not meet a delete that belongs to another allocator.
void* operator new(std::size_t size) {
    return OrThrow(Allocate(size));
}
void* operator new[](std::size_t size) {
    return OrThrow(Allocate(size));
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    return Allocate(size);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    return Allocate(size);
}
// The compiler picks the aligned forms for types aligned more strictly than plain new guarantees,
// so buffers of such types are counted as well.
void* operator new(std::size_t size, std::align_val_t alignment) {
    return OrThrow(AllocateAligned(size, alignment));
}
void* operator new[](std::size_t size, std::align_val_t alignment) {
    return OrThrow(AllocateAligned(size, alignment));
}
void* operator new(std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept {
    return AllocateAligned(size, alignment);
}
void* operator new[](std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept {
    return AllocateAligned(size, alignment);
}
void operator delete(void* pointer) noexcept {
    Release(pointer);
}
void operator delete[](void* pointer) noexcept {
    Release(pointer);
}
// The sized forms ignore the size, as free does not need it.
void operator delete(void* pointer, std::size_t) noexcept {
    Release(pointer);
}
void operator delete[](void* pointer, std::size_t) noexcept {
    Release(pointer);
}
void operator delete(void* pointer, std::align_val_t) noexcept {
    Release(pointer);
}
void operator delete[](void* pointer, std::align_val_t) noexcept {
    Release(pointer);
}
void operator delete(void* pointer, std::size_t, std::align_val_t) noexcept {
    Release(pointer);
}
void operator delete[](void* pointer, std::size_t, std::align_val_t) noexcept {
    Release(pointer);
}

namespace tamboro {
namespace {

constexpr double kFrame = 1.0 / 60.0;
constexpr int kRate = 48000;
// A frame of 1/60 s holds 800 samples at 48000, so Run renders it as three blocks of 256 and one
// of 32.
constexpr int kBlockFrames = 256;

// Every note length of the notation in one variation, so the sequencers hold full bars.
constexpr const char* kCatalogue = R"({"packs": [{"sku": "P", "title": "T", "variations": [
  {"sku": "RFV01", "name": "a", "face": "singleVoice", "bpm": 90, "sticking": true,
   "even": [{"hh": "xxxx", "sn": "----", "bd": "x-x-"}, {"hh": "x-x-", "sn": "-x--", "bd": "x---"}],
   "odd":  [{"hh": "x-x-", "sn": "x--x", "bd": "--x-"}, {"hh": "x---", "sn": "x---", "bd": "---x"}]},
  {"sku": "V2", "name": "b", "face": "singleVoice", "bpm": 100, "sticking": true,
   "even": [{"hh": "----", "sn": "----", "bd": "x---"}],
   "odd":  [{"hh": "----", "sn": "----", "bd": "x---"}]}]}]})";

// One case of the parameterised test. The test applies the steps in the order of the fields:
// practice settings, start, four seconds of playing, the midway change, then four more.
struct PlayingWay {
    std::string name;
    std::function<void(PracticeSettings&)> practice; // the practice tools set before playing
    std::function<void(SettingsManager&, GlobalLogicActivator&)> start;
    std::function<void(SettingsManager&, GlobalLogicActivator&)> midway; // changes while playing
};

// GoogleTest finds this by argument lookup and prints the case's name in place of its raw bytes.
void PrintTo(const PlayingWay& way, std::ostream* out) {
    *out << way.name;
}

void NoPractice(PracticeSettings&) {}
void NoChange(SettingsManager&, GlobalLogicActivator&) {}
void HearIt(SettingsManager&, GlobalLogicActivator& logic) {
    logic.PlayHearIt();
}
void PlayAlong(SettingsManager&, GlobalLogicActivator& logic) {
    logic.PlayTamboro();
}

// The rate is captured by value because the closure outlives this call. It is set before the
// start, so playing begins with that click.
std::function<void(SettingsManager&, GlobalLogicActivator&)> PlayAlongAtRate(int rate) {
    return [rate](SettingsManager& hub, GlobalLogicActivator& logic) {
        hub.UpdateMetroStyle(rate);
        logic.PlayTamboro();
    };
}

// Built on the first call and kept for the whole run, so the returned reference stays valid.
const std::vector<PlayingWay>& PlayingWays() {
    static const std::vector<PlayingWay> ways = {
        {"HearIt", NoPractice, HearIt, NoChange},
        {"PlayAlongQuarters", NoPractice, PlayAlongAtRate(0), NoChange},
        {"PlayAlongEighths", NoPractice, PlayAlongAtRate(1), NoChange},
        {"PlayAlongSixteenths", NoPractice, PlayAlongAtRate(2), NoChange},
        {"PlayAlongDrumsOff", NoPractice,
         [](SettingsManager& hub, GlobalLogicActivator& logic) {
             // The update calls without an argument flip a setting, so a single call turns the
             // drums off.
             hub.UpdateDrumSound();
             logic.PlayTamboro();
         },
         NoChange},
        {"PlayAlongClickOff", NoPractice,
         [](SettingsManager& hub, GlobalLogicActivator& logic) {
             hub.UpdateMetroClick();
             logic.PlayTamboro();
         },
         NoChange},
        {"Preview", NoPractice,
         [](SettingsManager& hub, GlobalLogicActivator& logic) {
             logic.PreviewVariation(*hub.settings->VariationForSku("V2"));
         },
         NoChange},
        {"CountIn", [](PracticeSettings& p) { p.countInBars = 2; }, PlayAlong, NoChange},
        {"Swing", [](PracticeSettings& p) { p.swingPercent = 60; },
         [](SettingsManager& hub, GlobalLogicActivator& logic) {
             hub.UpdateDrumSwing();
             logic.PlayTamboro();
         },
         NoChange},
        {"GapPattern",
         [](PracticeSettings& p) {
             p.gapMode = static_cast<std::int32_t>(GapMode::pattern);
             p.gapPlayBars = 1;
             p.gapMuteBars = 1;
         },
         PlayAlong, NoChange},
        {"GapRandomMutingDrums",
         [](PracticeSettings& p) {
             p.gapMode = static_cast<std::int32_t>(GapMode::random);
             p.gapChancePercent = 50;
             p.gapMutesDrums = true;
             p.countInBars = 1; // its clicks sound whatever bars the gap draws
         },
         PlayAlong, NoChange},
        {"SpeedTrainerStartingOver",
         [](PracticeSettings& p) {
             // From 200 in steps of 20 to 240, bars of four beats last 1.2, 1.09 and 1.0 s.
             // Together that is about 3.3 s, so the eight seconds of playing leave room to reach
             // the target and start over.
             p.trainerEnabled = true;
             p.trainerStartTempo = 200;
             p.trainerStep = 20;
             p.trainerEveryBars = 1;
             p.trainerTargetTempo = 240;
             p.trainerStartsOver = true;
         },
         PlayAlong, NoChange},
        {"SpeedTrainerByMinutes",
         [](PracticeSettings& p) {
             p.trainerEnabled = true;
             p.trainerEveryMinutes = 1;
         },
         PlayAlong, NoChange},
        {"LatencyOffset", [](PracticeSettings& p) { p.latencyOffsetMs = 80; }, PlayAlong, NoChange},
        {"TempoAndRateChangedWhilePlaying", NoPractice, PlayAlongAtRate(1),
         [](SettingsManager& hub, GlobalLogicActivator&) {
             hub.UpdateMetroSpeed(150);
             hub.UpdateMetroStyle(2);
         }},
        {"BeatLoadedWhilePlaying", NoPractice, PlayAlong,
         [](SettingsManager&, GlobalLogicActivator& logic) {
             // Each index differs from the pickers the test loads at first, (0, 1, 0, 1), so the
             // notes really are replaced.
             logic.LoadBeat(PickerSettings(1, 0, 1, 0));
         }},
        {"StoppedThenHearIt", NoPractice, PlayAlong,
         [](SettingsManager&, GlobalLogicActivator& logic) {
             // Asking for hear-it during play-along would just stop the playing, so the stop comes
             // first and the second call starts it.
             logic.StopPlaying();
             logic.PlayHearIt();
         }},
    };
    return ways;
}

// Builds a fresh catalogue, audio system and scene for each way of playing, so no settings object
// or sequencer is carried over from the case before.
class ProcessAllocation : public ::testing::TestWithParam<PlayingWay> {
protected:
    void SetUp() override {
        catalogue = LoadCatalogueText(kCatalogue, "test").settings;
        ASSERT_TRUE(catalogue);
        audio = std::make_unique<platform::OfflineAudio>(test_support::ShippedAppKit<kRate>(),
                                                         kBlockFrames);
        engine = std::make_unique<platform::Engine>(platform::Engine::Options{});
        RegisterGlobalLogicScene(*engine, AppContext{catalogue.get(), &audio->System()});
        engine->LoadSceneNow("GlobalLogic");
        // One frame runs before the instances are fetched; the asserts below end the case if the
        // scene did not provide them.
        engine->Tick(kFrame);
        hub = SettingsManager::Instance();
        logic = GlobalLogicActivator::Instance();
        ASSERT_NE(hub, nullptr);
        ASSERT_NE(logic, nullptr);
        // Two floats per frame, left and right. Sized once for the largest block, so Process below
        // can pass a view of it.
        block.resize(2 * kBlockFrames);
    }

    // One block of the engine's Process, with the allocator counting.
    void Process(int frames) {
        // `frames` may be 0, which gives an empty span, but must not exceed kBlockFrames, the size
        // the buffer was made for.
        const std::span<float> out(block.data(), 2 * static_cast<std::size_t>(frames));
        // The flag covers the Process call alone; reading the events and everything the test does
        // around it may allocate freely.
        insideProcess = true;
        audio->System().Engine().Process(out, 0);
        insideProcess = false;
        notesStarted += static_cast<int>(audio->System().Engine().BlockEvents().size());
    }

    // A frame as the app runs it: what the last frame staged reaches the engine, the
    // frame's audio is rendered, then the engine's frame runs.
    void Run(double seconds) {
        const int frames = static_cast<int>(std::lround(seconds / kFrame));
        const int framesPerTick = static_cast<int>(std::lround(kFrame * kRate));
        for (int i = 0; i < frames; ++i) {
            // When Flush reports false, an empty block lets the engine run once before the second
            // try. That block is counted like the others.
            if (!audio->System().Flush()) {
                Process(0);
                audio->System().Flush();
            }
            for (int done = 0; done < framesPerTick; done += kBlockFrames) {
                Process(std::min(kBlockFrames, framesPerTick - done));
            }
            engine->Tick(kFrame);
        }
    }

    // Members are destroyed in reverse order, so the engine and its scene go before the audio
    // system and catalogue whose raw pointers they were given.
    std::unique_ptr<SettingsData> catalogue;
    std::unique_ptr<platform::OfflineAudio> audio;
    std::unique_ptr<platform::Engine> engine;
    SettingsManager* hub = nullptr;
    GlobalLogicActivator* logic = nullptr;
    std::vector<float> block;
    int notesStarted = 0;
};

TEST_P(ProcessAllocation, NeverCallsTheAllocator) {
    const PlayingWay& way = GetParam();
    PracticeSettings practice;
    way.practice(practice);
    hub->UpdatePractice(practice);
    hub->UpdateCurrentVariation("RFV01");
    const PickerSettings pickers(0, 1, 0, 1);
    hub->UpdateSpinnerIndexes(pickers);
    logic->LoadBeat(pickers);
    // The counter is global to the binary, so what an earlier case counted is cleared here.
    allocatorCallsInProcess = 0;

    way.start(*hub, *logic);
    Run(4.0);
    way.midway(*hub, *logic);
    Run(4.0);
    logic->StopPlaying();
    // Keeps rendering after the stop, so the blocks that handle stopping are counted as well.
    Run(0.5);

    // A silent run would pass the count below without exercising the note code, so at least one
    // note must have started.
    EXPECT_GT(notesStarted, 0) << "the way of playing sounded nothing, so proved nothing";
    EXPECT_EQ(allocatorCallsInProcess.load(), 0);
}

// The name of each way becomes the test's suffix, so it must be unique and made of letters and
// digits.
INSTANTIATE_TEST_SUITE_P(EveryWayOfPlaying, ProcessAllocation, ::testing::ValuesIn(PlayingWays()),
                         [](const auto& param) { return param.param.name; });

// The counter itself: an allocation made inside the window is seen.
TEST(ProcessAllocationCounter, SeesAnAllocationInsideProcess) {
    allocatorCallsInProcess = 0;
    insideProcess = true;
    auto held = std::make_unique<int>(1);
    // Closed before the checks, which may allocate themselves. `held` is freed at the end of the
    // test, outside the window, so the count is exactly one.
    insideProcess = false;
    EXPECT_EQ(*held, 1);
    EXPECT_EQ(allocatorCallsInProcess.load(), 1);
}

} // namespace
} // namespace tamboro
