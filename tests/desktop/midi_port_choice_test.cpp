// The MIDI kit's port chosen in the settings: the ports of a JACK server of the test's own
// (a sender port made here) stepped through by name and kept in the practice record, and a
// machine with no MIDI system at all listing none without a word on stderr.
#include "app/profile/settings_manager.h"
#include "app/screens/input_rows.h"
#include "app/screens/popup_menu_activator.h"
#include "app/screens/popup_state.h"
#include "app/screens/practice_section_manager.h"
#include "app/screens/tamboro_scene_activator.h"
#include "desktop/system_midi_ports.h"
#include "platform/canvas.h"
#include "tests/desktop/play_along_app.h"
#include "tests/support/app_test_kit.h"
#include "tests/support/jack_server.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <gtest/gtest.h>
#include <string>
#include <thread>
#include <unistd.h>

namespace tamboro {
namespace {

using namespace std::chrono_literals;
using test_support::FindNamed;
using test_support::JackServer;
using test_support::PlayAlongApp;

std::size_t PortRow() {
    const auto& rows = PracticeSectionManager::Rows();
    return static_cast<std::size_t>(
        std::find_if(rows.begin(), rows.end(),
                     [](const auto& row) { return row.name == MIDI_PORT_ROW; }) -
        rows.begin());
}

class MidiPortChoice : public ::testing::Test {
protected:
    SettingsManager& Settings() { return *SettingsManager::Instance(); }
    PracticeSectionManager& OpenSettings(PlayAlongApp& app) {
        const platform::SceneObject* button =
            FindNamed(TamboroSceneActivator::Instance()->canvasRoot->Object(), "SettingsButton");
        EXPECT_NE(button, nullptr);
        app.Tap(*button);
        app.RunSeconds(0.5);
        return *PopupMenuActivator::Instance()
                    ->SettingsState->Object()
                    .GetComponentInChildren<PracticeSectionManager>();
    }
    // The MIDI kit row's − (-1) or + (1) button.
    void TapPortStep(PlayAlongApp& app, PracticeSectionManager& section, int direction) {
        section.Step(PortRow(), direction);
        app.RunFrames(2);
    }
    std::string Shown(PracticeSectionManager& section) {
        return section.values.at(PortRow())->Text();
    }
};

TEST_F(MidiPortChoice, StepsThroughTheJackPortsByNameAndListensToTheOneChosen) {
    JackServer server;
    std::unique_ptr<RtMidiOut> sender = server.Spawned() ? server.Sender("pads") : nullptr;
    if (!sender) {
        GTEST_SKIP() << "JACK cannot start here: jackd -d dummy did not run or never answered";
    }
    const MidiPortListing listing = desktop::SystemMidiPorts().List();
    ASSERT_TRUE(listing.reachable);
    const auto pads =
        std::find_if(listing.names.begin(), listing.names.end(), [](const std::string& name) {
            return name.find("pads") != std::string::npos;
        });
    ASSERT_NE(pads, listing.names.end()) << "the sender's port is listed";

    PlayAlongApp app;
    app.OpenPlayAlong();
    PracticeSectionManager& section = OpenSettings(app);
    EXPECT_EQ(Shown(section), "None");
    // Step on to the sender's port (other JACK clients' ports may come first).
    for (int i = 0; i < 10 && Settings().Practice().midiInputPort != *pads; ++i) {
        TapPortStep(app, section, 1);
    }
    EXPECT_EQ(Settings().Practice().midiInputPort, *pads);
    EXPECT_EQ(Shown(section), *pads);

    // The port chosen is the one the app listens to.
    auto opened = desktop::OpenMidiKit(Settings().Practice().midiInputPort);
    ASSERT_TRUE(opened) << opened.Error();
    EXPECT_EQ(opened.Value()->PortName(), *pads);

    // The kit unplugged: the row says so and the record keeps it.
    sender.reset();
    std::this_thread::sleep_for(300ms);
    app.Tap(*FindNamed(PopupMenuActivator::Instance()->SettingsState->Object(), "Close"));
    app.RunSeconds(0.5);
    PracticeSectionManager& again = OpenSettings(app);
    EXPECT_EQ(Shown(again), *pads + " (not connected)");
    EXPECT_EQ(Settings().Practice().midiInputPort, *pads);
    TapPortStep(app, again, -1);
    EXPECT_EQ(Settings().Practice().midiInputPort, "");
    EXPECT_EQ(Shown(again), "No MIDI ports") << "the server runs, but no kit is there now";
}

TEST_F(MidiPortChoice, NoSequencerAndNoServerListNoPortsQuietly) {
    if (::access("/dev/snd/seq", F_OK) == 0) {
        GTEST_SKIP() << "this machine has an ALSA sequencer; the case needs one without";
    }
    ::setenv("JACK_DEFAULT_SERVER", ("tamboro-no-server-" + std::to_string(::getpid())).c_str(), 1);
    ::testing::internal::CaptureStderr();
    const MidiPortListing listing = desktop::SystemMidiPorts().List();
    auto opened = desktop::OpenMidiKit("e-kit");
    const std::string printed = ::testing::internal::GetCapturedStderr();
    EXPECT_FALSE(listing.reachable);
    EXPECT_TRUE(listing.names.empty());
    EXPECT_EQ(printed, "");
    ASSERT_FALSE(opened);
    EXPECT_NE(opened.Error().find("no MIDI ports here"), std::string::npos) << opened.Error();

    PlayAlongApp app;
    app.OpenPlayAlong();
    PracticeSectionManager& section = OpenSettings(app);
    EXPECT_EQ(Shown(section), "No MIDI ports");
    TapPortStep(app, section, 1);
    EXPECT_EQ(Settings().Practice().midiInputPort, "");
    EXPECT_EQ(Shown(section), "No MIDI ports");

    // A kit stored earlier, on a machine that had one, is shown and kept.
    PracticeSettings practice = Settings().Practice();
    practice.midiInputPort = "e-kit";
    Settings().UpdatePractice(practice);
    section.Refresh();
    EXPECT_EQ(Shown(section), "e-kit (not connected)");
    TapPortStep(app, section, 1);
    EXPECT_EQ(Settings().Practice().midiInputPort, "e-kit");
}

} // namespace
} // namespace tamboro
