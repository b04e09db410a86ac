#include "platform/midi_input.h"

#include "platform/sequencer/spsc_queue.h"

#include <RtMidi.h>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <fmt/format.h>
#include <jack/jack.h>
#include <unistd.h>

namespace tamboro::platform {
namespace {

constexpr std::size_t kQueueNotes = 1024;
constexpr unsigned char kNoteOn = 0x90;

RtMidi::Api ApiOf(MidiApi api) {
    return api == MidiApi::Jack ? RtMidi::UNIX_JACK : RtMidi::LINUX_ALSA;
}

// ALSA's library prints to stderr when the sequencer device is missing.
bool AlsaSequencerPresent() {
    return ::access("/dev/snd/seq", R_OK | W_OK) == 0;
}

// The socket a JACK 2 server of this user opens under its name; without it libjack prints
// a dozen lines while it fails to connect.
bool JackServerSocketPresent() {
    const char* named = std::getenv("JACK_DEFAULT_SERVER");
    const std::string server = named != nullptr && *named != '\0' ? named : "default";
    const std::string socket = fmt::format("/dev/shm/jack_{}_{}_0", server, ::getuid());
    return ::access(socket.c_str(), F_OK) == 0;
}

void Silent(const char*) {}

// libjack's own messages go to stderr unless told otherwise; the app reports MIDI faults
// in its own words.
void QuietJack() {
    jack_set_error_function(Silent);
    jack_set_info_function(Silent);
}

} // namespace

// A note as it arrived: its stroke and when, on the steady clock.
struct ReceivedNote {
    PadHit hit;
    std::chrono::steady_clock::time_point at;
};

struct MidiInput::State {
    std::unique_ptr<RtMidiIn> port;
    SpscQueue<ReceivedNote> notes{kQueueNotes};
    std::atomic<std::uint64_t> dropped{0};
};

namespace {

// On RtMidi's thread: never allocates, locks or waits.
void ReceiveMessage(double, std::vector<unsigned char>* message, void* user) {
    auto* state = static_cast<MidiInput::State*>(user);
    if (message == nullptr || message->size() < 3) {
        return;
    }
    const unsigned char status = (*message)[0];
    const unsigned char velocity = (*message)[2];
    if ((status & 0xF0U) != kNoteOn || velocity == 0) {
        return;
    }
    const PadHit hit{PadSource::Midi, (*message)[1] & 0x7F, velocity & 0x7F};
    if (!state->notes.TryPush({hit, std::chrono::steady_clock::now()})) {
        state->dropped.fetch_add(1, std::memory_order_relaxed);
    }
}

// RtMidi reports some faults through this callback instead of throwing; they are kept quiet
// here and surface as a port that cannot be opened.
void IgnoreError(RtMidiError::Type, const std::string&, void*) {}

} // namespace

bool MidiInput::Reachable(MidiApi api) {
    if (api == MidiApi::Alsa) {
        return AlsaSequencerPresent();
    }
    if (!JackServerSocketPresent()) {
        return false;
    }
    QuietJack();
    return true;
}

std::vector<std::string> MidiInput::PortNames(MidiApi api) {
    std::vector<std::string> names;
    if (!Reachable(api)) {
        return names;
    }
    try {
        RtMidiIn probe(ApiOf(api), "tamboro");
        probe.setErrorCallback(IgnoreError);
        for (unsigned int i = 0; i < probe.getPortCount(); ++i) {
            names.push_back(probe.getPortName(i));
        }
    } catch (const RtMidiError&) {
        names.clear();
    }
    return names;
}

Result<std::unique_ptr<MidiInput>> MidiInput::Open(const std::string& portName, MidiApi api) {
    const char* apiName = api == MidiApi::Jack ? "JACK" : "ALSA";
    if (!Reachable(api)) {
        return Error{api == MidiApi::Jack ? "no JACK server runs"
                                          : "no ALSA sequencer here (/dev/snd/seq)"};
    }
    auto state = std::make_unique<State>();
    try {
        state->port = std::make_unique<RtMidiIn>(ApiOf(api), "tamboro");
        state->port->setErrorCallback(IgnoreError);
        std::string known;
        for (unsigned int i = 0; i < state->port->getPortCount(); ++i) {
            const std::string name = state->port->getPortName(i);
            if (portName.empty() || name.find(portName) != std::string::npos) {
                state->port->ignoreTypes(true, true, true);
                state->port->setCallback(ReceiveMessage, state.get());
                state->port->openPort(i, "drums in");
                if (!state->port->isPortOpen()) {
                    return Error{
                        fmt::format("the {} MIDI port \"{}\" did not open", apiName, name)};
                }
                return std::make_unique<MidiInput>(std::move(state), name);
            }
            known += (known.empty() ? "" : ", ") + fmt::format("\"{}\"", name);
        }
        return Error{fmt::format("no {} MIDI input port{} (ports: {})", apiName,
                                 portName.empty() ? "" : " holds \"" + portName + "\"",
                                 known.empty() ? "none" : known)};
    } catch (const RtMidiError& error) {
        return Error{fmt::format("{} MIDI cannot be reached: {}", apiName, error.what())};
    }
}

MidiInput::MidiInput(std::unique_ptr<State> state, std::string portName)
    : state_(std::move(state)), portName_(std::move(portName)) {}

MidiInput::~MidiInput() {
    if (state_ && state_->port) {
        state_->port->cancelCallback();
        state_->port->closePort();
    }
}

void MidiInput::Drain(Input& input) {
    const auto now = std::chrono::steady_clock::now();
    while (const ReceivedNote* note = state_->notes.Front()) {
        PadHit hit = note->hit;
        hit.secondsEarlier = std::chrono::duration<double>(now - note->at).count();
        input.QueuePadHit(hit);
        state_->notes.Pop();
    }
}

std::uint64_t MidiInput::Dropped() const {
    return state_->dropped.load(std::memory_order_relaxed);
}

} // namespace tamboro::platform
