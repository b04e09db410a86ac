// A MIDI kit played live: a JACK server of its own on the dummy driver, a sender port made
// here, and the notes it sends arriving as the engine's pad hits.
#include "platform/engine.h"
#include "platform/midi_input.h"

#include <RtMidi.h>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <gtest/gtest.h>
#include <memory>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

extern char** environ;

namespace tamboro::platform {
namespace {

using namespace std::chrono_literals;

// JACK's client library keeps what it allocated for a connection that failed because the
// server was not up yet; that memory is not ours to free, so the leak check looks away
// while the test waits for its server.
class JackStartupLeaksIgnored {
public:
#if defined(__SANITIZE_ADDRESS__)
    JackStartupLeaksIgnored() {
        __lsan_disable();
    }
    ~JackStartupLeaksIgnored() {
        __lsan_enable();
    }
#endif
};

// A JACK server of this test alone (its own name), stopped with the test.
class JackServer {
public:
    JackServer() : name_("tamboro-test-" + std::to_string(::getpid())) {
        ::setenv("JACK_DEFAULT_SERVER", name_.c_str(), 1);
        ::setenv("JACK_NO_AUDIO_RESERVATION", "1", 1);
        // A long client timeout: on a loaded machine a late cycle must not drop a client.
        std::vector<std::string> words = {"jackd", "--no-realtime", "-t", "5000",  "-n", name_,
                                          "-d",    "dummy",         "-r", "48000", "-p", "256"};
        std::vector<char*> argv;
        for (std::string& word : words) {
            argv.push_back(word.data());
        }
        argv.push_back(nullptr);
        if (::posix_spawnp(&pid_, "jackd", nullptr, nullptr, argv.data(), environ) != 0) {
            pid_ = -1;
        }
    }
    ~JackServer() {
        if (pid_ > 0) {
            ::kill(pid_, SIGTERM);
            int status = 0;
            ::waitpid(pid_, &status, 0);
        }
    }
    JackServer(const JackServer&) = delete;
    JackServer& operator=(const JackServer&) = delete;

    bool Spawned() const { return pid_ > 0; }
    /// A sender port on the server once it answers; null when it never does.
    std::unique_ptr<RtMidiOut> Sender(const std::string& portName) {
        [[maybe_unused]] const JackStartupLeaksIgnored ignored;
        for (int attempt = 0; attempt < 50; ++attempt) {
            int status = 0;
            if (pid_ > 0 && ::waitpid(pid_, &status, WNOHANG) == pid_) {
                pid_ = -1; // the server gave up
                return nullptr;
            }
            try {
                auto out = std::make_unique<RtMidiOut>(RtMidi::UNIX_JACK, "tamboro-test-kit");
                out->openVirtualPort(portName);
                if (!MidiInput::PortNames(MidiApi::Jack).empty()) {
                    return out;
                }
            } catch (const RtMidiError&) {
            }
            std::this_thread::sleep_for(100ms);
        }
        return nullptr;
    }

private:
    std::string name_;
    pid_t pid_ = -1;
};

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
