/*
 * Matches a stored port name against the ports listed now, for showing the choice and stepping
 * through it. The display text and the stepping both resolve the name through ListedPortFor, so
 * they agree on which port is meant.
 */
#include "app/listen/midi_ports.h"

#include <algorithm>

namespace tamboro {

const std::string* ListedPortFor(const MidiPortListing& listing, const std::string& stored) {
    if (stored.empty()) {
        return nullptr;
    }
    // An exact match goes first, so a stored "Kit" is not taken by an earlier "Kit 2". The pointer
    // returned points into `listing` and lasts no longer than its names.
    for (const std::string& name : listing.names) {
        if (name == stored) {
            return &name;
        }
    }
    for (const std::string& name : listing.names) {
        if (name.find(stored) != std::string::npos) {
            return &name;
        }
    }
    return nullptr;
}

std::string MidiPortText(const MidiPortListing& listing, const std::string& stored) {
    if (stored.empty()) {
        return listing.names.empty() ? "No MIDI ports" : "None";
    }
    if (const std::string* listed = ListedPortFor(listing, stored)) {
        return *listed;
    }
    return stored + " (not connected)";
}

std::string SteppedMidiPort(const MidiPortListing& listing, const std::string& stored,
                            int direction) {
    std::vector<std::string> choices{""};
    const std::string* listed = ListedPortFor(listing, stored);
    if (!stored.empty() && listed == nullptr) {
        choices.push_back(stored);
    }
    choices.insert(choices.end(), listing.names.begin(), listing.names.end());
    // `current` is in `choices` in each case: "", the unlisted stored name or a listed one.
    const std::string& current = listed != nullptr ? *listed : stored;
    const auto at = std::find(choices.begin(), choices.end(), current);
    const int index = static_cast<int>(at - choices.begin());
    const int last = static_cast<int>(choices.size()) - 1;
    return choices[static_cast<std::size_t>(std::clamp(index + direction, 0, last))];
}

} // namespace tamboro
