#pragma once
// A JACK server of a test's own on the dummy driver, and a sender port on it, for the tests
// of a MIDI kit played live. Tests that start one hold the ctest resource lock "jack".

#include "platform/midi_input.h"

#include <RtMidi.h>
#include <chrono>
#include <csignal>
#include <cstdlib>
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

namespace tamboro::test_support {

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
        using namespace std::chrono_literals;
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
                if (!platform::MidiInput::PortNames(platform::MidiApi::Jack).empty()) {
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

} // namespace tamboro::test_support
