// The keyboard's drum strokes dated back to their key events, however late the frame.
#include "desktop/drum_keys.h"

#include <SDL.h>
#include <chrono>
#include <gtest/gtest.h>
#include <thread>
#include <vector>

namespace tamboro::desktop {
namespace {

SDL_KeyboardEvent KeyDown(SDL_Keycode key, Uint32 timestamp, Uint8 repeat = 0) {
    SDL_KeyboardEvent event{};
    event.type = SDL_KEYDOWN;
    event.timestamp = timestamp;
    event.state = SDL_PRESSED;
    event.repeat = repeat;
    event.keysym.sym = key;
    return event;
}

std::vector<platform::PadHit> Queued(DrumKeys& keys, std::uint32_t now) {
    platform::Engine engine;
    keys.Queue(engine.GetInput(), now);
    engine.Tick(1.0 / 60.0);
    return engine.GetInput().PadHits();
}

// F, J and K strike kick, snare and hi-hat in the order pressed, each dated back to its
// event's stamp; other keys and a held key's repeats strike nothing.
TEST(DrumKeys, EachStrokeKeepsTheTimeOfItsKey) {
    DrumKeys keys;
    EXPECT_TRUE(keys.Press(KeyDown(SDLK_j, 1000)));
    EXPECT_FALSE(keys.Press(KeyDown(SDLK_j, 1004, 1))) << "a repeat";
    EXPECT_FALSE(keys.Press(KeyDown(SDLK_SPACE, 1005)));
    EXPECT_TRUE(keys.Press(KeyDown(SDLK_f, 1012)));
    EXPECT_TRUE(keys.Press(KeyDown(SDLK_k, 1029)));
    const std::vector<platform::PadHit> hits = Queued(keys, 1045);
    ASSERT_EQ(hits.size(), 3u);
    const int notes[] = {38, 36, 42};
    const double earlier[] = {0.045, 0.033, 0.016};
    for (std::size_t i = 0; i < hits.size(); ++i) {
        EXPECT_EQ(hits[i].source, platform::PadSource::Keyboard);
        EXPECT_EQ(hits[i].note, notes[i]);
        EXPECT_DOUBLE_EQ(hits[i].secondsEarlier, earlier[i]);
    }
    EXPECT_EQ(keys.Waiting(), 0u);
    EXPECT_TRUE(Queued(keys, 1100).empty()) << "each stroke is handed on once";
}

TEST(DrumKeys, TheTickCountersWrapDoesNotMoveAStroke) {
    DrumKeys keys;
    keys.Press(KeyDown(SDLK_f, 0xFFFFFFF0u));
    const std::vector<platform::PadHit> hits = Queued(keys, 0x00000010u);
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_DOUBLE_EQ(hits[0].secondsEarlier, 0.032);
}

// SDL stamps an event with its tick counter as it is queued: a key handed on 40 ms after
// it went down is dated 40 ms back (within the counter's millisecond and the sleep's slack).
TEST(DrumKeys, SdlsOwnStampsDateAKeyBackByTheTimeItWaited) {
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_EVENTS), 0) << SDL_GetError();
    SDL_Event pushed{};
    pushed.key = KeyDown(SDLK_k, 0);
    ASSERT_EQ(SDL_PushEvent(&pushed), 1) << SDL_GetError();
    SDL_Event event{};
    ASSERT_EQ(SDL_PollEvent(&event), 1);
    std::this_thread::sleep_for(std::chrono::milliseconds(40));
    DrumKeys keys;
    ASSERT_TRUE(keys.Press(event.key));
    const std::uint32_t now = SDL_GetTicks();
    const std::vector<platform::PadHit> hits = Queued(keys, now);
    SDL_QuitSubSystem(SDL_INIT_EVENTS);
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_GE(hits[0].secondsEarlier, 0.039);
    EXPECT_LT(hits[0].secondsEarlier, 0.5);
}

} // namespace
} // namespace tamboro::desktop
