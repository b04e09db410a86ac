// A MIDI kit played live: a JACK server of its own on the dummy driver, a sender port made
// here, and the notes it sends arriving as the engine's pad hits.
#include "platform/engine.h"
#include "platform/midi_input.h"
#include "tests/support/jack_server.h"

#include <RtMidi.h>
#include <chrono>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace tamboro::platform {
namespace {

using namespace std::chrono_literals;
using test_support::JackServer;

TEST(MidiInput, NotesOfAKitArriveAsPadHitsThroughJack) {
    JackServer server;
    if (!server.Spawned()) {
        GTEST_SKIP() << "JACK cannot start here: jackd did not run (install jackd2)";
    }
    std::unique_ptr<RtMidiOut> sender = server.Sender("pads");
    if (!sender) {
        GTEST_SKIP() << "JACK cannot start here: jackd -d dummy never answered";
    }
    auto opened = MidiInput::Open("pads", MidiApi::Jack);
    ASSERT_TRUE(opened) << opened.Error();
    MidiInput& midi = *opened.Value();
    EXPECT_NE(midi.PortName().find("pads"), std::string::npos);

    const std::vector<std::vector<unsigned char>> messages = {
        {0x99, 36, 110}, // kick, channel 10
        {0x89, 36, 0},   // its note off
        {0x99, 38, 0},   // a note on of velocity 0 is a note off
        {0xB9, 4, 90},   // the hi-hat pedal's controller
        {0x90, 42, 64},  // a hi-hat on channel 1
    };
    // Sent again every half second until they arrive: the server connects the ports within
    // a few of its cycles, and what is sent before that is lost on the way.
    Engine engine;
    std::vector<PadHit> hits;
    for (int frame = 0; frame < 500 && hits.size() < 2; ++frame) {
        if (frame % 50 == 0) {
            for (const auto& message : messages) {
                sender->sendMessage(&message);
            }
        }
        std::this_thread::sleep_for(10ms);
        midi.Drain(engine.GetInput());
        engine.Tick(1.0 / 60.0);
        const auto& arrived = engine.GetInput().PadHits();
        hits.insert(hits.end(), arrived.begin(), arrived.end());
    }
    ASSERT_GE(hits.size(), 2u);
    EXPECT_EQ(hits[0].source, PadSource::Midi);
    EXPECT_EQ(hits[0].note, 36);
    EXPECT_EQ(hits[0].velocity, 110);
    EXPECT_EQ(hits[1].note, 42);
    EXPECT_EQ(hits[1].velocity, 64);
    for (const PadHit& hit : hits) { // dated back to when it arrived, before the drain
        EXPECT_GE(hit.secondsEarlier, 0.0);
        EXPECT_LT(hit.secondsEarlier, 1.0);
    }
    EXPECT_EQ(midi.Dropped(), 0u);
}

TEST(MidiInput, APortNotThereIsNamedWithThePortsThereAre) {
    JackServer server;
    const std::unique_ptr<RtMidiOut> sender =
        server.Spawned() ? server.Sender("snare pad") : nullptr;
    if (!sender) {
        GTEST_SKIP() << "JACK cannot start here: jackd -d dummy did not run or never answered";
    }
    auto opened = MidiInput::Open("no such kit", MidiApi::Jack);
    ASSERT_FALSE(opened);
    EXPECT_NE(opened.Error().find("no JACK MIDI input port holds \"no such kit\""),
              std::string::npos)
        << opened.Error();
    EXPECT_NE(opened.Error().find("snare pad"), std::string::npos) << opened.Error();
}

} // namespace
} // namespace tamboro::platform
