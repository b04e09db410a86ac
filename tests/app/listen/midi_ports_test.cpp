// The settings' choice of a MIDI port by the name the practice record keeps.
#include "app/listen/midi_ports.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace tamboro {
namespace {

const MidiPortListing TWO_KITS{true, {"Kit A:pads 20:0", "Kit B:drums 24:0"}};
const MidiPortListing NO_PORTS{true, {}};
const MidiPortListing NO_SEQUENCER{false, {}};

struct TextCase {
    const char* name;
    MidiPortListing listing;
    std::string stored;
    std::string shown;
};

class MidiPortText : public ::testing::TestWithParam<TextCase> {};

TEST_P(MidiPortText, ShowsTheStoredPort) {
    EXPECT_EQ(tamboro::MidiPortText(GetParam().listing, GetParam().stored), GetParam().shown);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MidiPortText,
    ::testing::Values(
        TextCase{"NoneChosen", TWO_KITS, "", "None"},
        TextCase{"NoPortsAtAll", NO_PORTS, "", "No MIDI ports"},
        TextCase{"NoSequencer", NO_SEQUENCER, "", "No MIDI ports"},
        TextCase{"ListedByFullName", TWO_KITS, "Kit B:drums 24:0", "Kit B:drums 24:0"},
        TextCase{"ListedByPartOfItsName", TWO_KITS, "drums", "Kit B:drums 24:0"},
        TextCase{"Unplugged", TWO_KITS, "Kit C", "Kit C (not connected)"},
        TextCase{"UnpluggedWithoutSequencer", NO_SEQUENCER, "Kit A", "Kit A (not connected)"}),
    [](const auto& param) { return std::string(param.param.name); });

// Steps walk None, then the listed ports in order, and stop at both ends.
TEST(SteppedMidiPort, WalksNoneThenEachListedPort) {
    std::string stored;
    std::vector<std::string> walked;
    for (int i = 0; i < 3; ++i) {
        stored = SteppedMidiPort(TWO_KITS, stored, 1);
        walked.push_back(stored);
    }
    EXPECT_EQ(walked, (std::vector<std::string>{"Kit A:pads 20:0", "Kit B:drums 24:0",
                                                "Kit B:drums 24:0"}));
    EXPECT_EQ(SteppedMidiPort(TWO_KITS, "Kit A:pads 20:0", -1), "");
    EXPECT_EQ(SteppedMidiPort(TWO_KITS, "", -1), "");
    // A name kept by part of it steps from the port it names.
    EXPECT_EQ(SteppedMidiPort(TWO_KITS, "pads", 1), "Kit B:drums 24:0");
}

// A port not connected now stays the choice until the player steps away from it, and
// stepping keeps it reachable from its neighbours only while it is still the stored one.
TEST(SteppedMidiPort, AnUnpluggedPortIsKeptBetweenNoneAndTheListedPorts) {
    EXPECT_EQ(SteppedMidiPort(TWO_KITS, "Kit C", 1), "Kit A:pads 20:0");
    EXPECT_EQ(SteppedMidiPort(TWO_KITS, "Kit C", -1), "");
    EXPECT_EQ(SteppedMidiPort(NO_SEQUENCER, "Kit C", 1), "Kit C");
    EXPECT_EQ(SteppedMidiPort(NO_SEQUENCER, "", 1), "");
}

} // namespace
} // namespace tamboro
