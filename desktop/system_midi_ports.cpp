/*
 * Lists the MIDI input ports and opens one by name. Both functions walk the same array of APIs in
 * order and skip those that cannot be reached, so its order decides which port comes first.
 */
#include "desktop/system_midi_ports.h"

#include <array>

namespace tamboro::desktop {
namespace {

constexpr std::array<platform::MidiApi, 2> APIS = {platform::MidiApi::Alsa,
                                                   platform::MidiApi::Jack};

} // namespace

MidiPortListing SystemMidiPorts::List() {
    MidiPortListing listing;
    for (const platform::MidiApi api : APIS) {
        if (!platform::MidiInput::Reachable(api)) {
            continue;
        }
        // Set even when the API has no ports, which tells an empty list from an unreachable
        // system.
        listing.reachable = true;
        for (std::string& name : platform::MidiInput::PortNames(api)) {
            listing.names.push_back(std::move(name));
        }
    }
    return listing;
}

platform::Result<std::unique_ptr<platform::MidiInput>> OpenMidiKit(const std::string& portName) {
    std::string faults;
    for (const platform::MidiApi api : APIS) {
        if (!platform::MidiInput::Reachable(api)) {
            continue;
        }
        auto opened = platform::MidiInput::Open(portName, api);
        if (opened) {
            return opened;
        }
        // Failures are joined, as in "a; b", and reported only if no later API opens the port.
        faults += (faults.empty() ? "" : "; ") + opened.Error();
    }
    return platform::Error{faults.empty() ? "no MIDI ports here (no ALSA sequencer, no JACK server)"
                                          : faults};
}

} // namespace tamboro::desktop
