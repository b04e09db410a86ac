#pragma once

// Drum strokes from a MIDI kit: one input port opened through RtMidi (ALSA or JACK), its
// note-ons queued on the MIDI thread without locks and handed to the engine's input on the
// main thread as pad hits.
//
// @code
//   auto midi = MidiInput::Open("e-kit", MidiApi::Alsa);
//   midi.Value()->Drain(engine.GetInput()); // every frame, before the tick
// @endcode

#include "platform/engine/input.h"
#include "platform/result.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace tamboro::platform {

enum class MidiApi { Alsa, Jack };

class MidiInput {
public:
    /// Whether the API can be reached here, told without touching it when it cannot (no
    /// ALSA sequencer device, no JACK server's socket), so nothing is printed then.
    static bool Reachable(MidiApi api);
    /// The input ports the API offers now; empty when it cannot be reached.
    static std::vector<std::string> PortNames(MidiApi api);
    /// Opens the first port whose name holds `portName` (any port when empty); the error
    /// says which ports there are.
    static Result<std::unique_ptr<MidiInput>> Open(const std::string& portName, MidiApi api);

    ~MidiInput();
    MidiInput(const MidiInput&) = delete;
    MidiInput& operator=(const MidiInput&) = delete;

    const std::string& PortName() const { return portName_; }
    /// Queues every note-on received since the last call (velocity > 0, any channel) as a
    /// pad hit of `input`, in order, each as long before now as it arrived. Main thread.
    void Drain(Input& input);
    /// Notes lost because the queue was full since the port opened.
    std::uint64_t Dropped() const;

    /// What the MIDI thread and the main thread share (midi_input.cpp).
    struct State;
    /// Made by Open.
    MidiInput(std::unique_ptr<State> state, std::string portName);

private:
    std::unique_ptr<State> state_;
    std::string portName_;
};

} // namespace tamboro::platform
