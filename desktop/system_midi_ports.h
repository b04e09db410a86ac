#pragma once

#include "app/listen/midi_ports.h"
#include "platform/midi_input.h"

#include <memory>
#include <string>

namespace tamboro::desktop {

/// The machine's MIDI input ports: ALSA's, then those of a running JACK server. Neither is
/// touched where it cannot be reached, so a machine without a sequencer lists none quietly.
class SystemMidiPorts : public MidiPorts {
public:
    MidiPortListing List() override;
};

/// Opens the first port, ALSA's before JACK's, whose name holds `portName`; the error says
/// why none opened.
platform::Result<std::unique_ptr<platform::MidiInput>> OpenMidiKit(const std::string& portName);

} // namespace tamboro::desktop
