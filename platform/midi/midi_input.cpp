#include "platform/midi_input.h"

#include "platform/sequencer/spsc_queue.h"

#include <RtMidi.h>
#include <atomic>
#include <chrono>
#include <fmt/format.h>

namespace tamboro::platform {
namespace {

constexpr std::size_t kQueueNotes = 1024;
constexpr unsigned char kNoteOn = 0x90;

RtMidi::Api ApiOf(MidiApi api) {
    return api == MidiApi::Jack ? RtMidi::UNIX_JACK : RtMidi::LINUX_ALSA;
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

std::vector<std::string> MidiInput::PortNames(MidiApi api) {
    std::vector<std::string> names;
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
