#pragma once

#include <string>
#include <vector>

namespace tamboro {

/// The MIDI input ports there are now.
struct MidiPortListing {
    /// Whether any MIDI system could be reached (false: no sequencer, no server).
    bool reachable = false;
    std::vector<std::string> names;
};

/// What lists the MIDI input ports a kit can play into; the program that runs the app
/// provides it.
class MidiPorts {
public:
    virtual ~MidiPorts() = default;
    virtual MidiPortListing List() = 0;
};

/// The port the settings choose by the name the practice record keeps: "" is none, else the
/// first listed port whose name holds `stored` (nullptr: none holds it, not connected).
const std::string* ListedPortFor(const MidiPortListing& listing, const std::string& stored);

/// What the settings row shows for the stored port: "None", "No MIDI ports" when there are
/// none to choose, the listed port's full name, or the stored name "(not connected)".
std::string MidiPortText(const MidiPortListing& listing, const std::string& stored);

/// The port one step on (`direction` 1) or back (-1) from `stored` among "None", the stored
/// port while it is not connected, and the listed ports, in that order; held at the ends.
std::string SteppedMidiPort(const MidiPortListing& listing, const std::string& stored,
                            int direction);

} // namespace tamboro
