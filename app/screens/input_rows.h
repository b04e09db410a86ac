#pragma once

#include "app/screens/practice_section_manager.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tamboro {

/// The "Inputs" rows of the practice section, after the others: the microphone (on or off,
/// gain, threshold, its live level, latency), the MIDI kit's port and latency and the keyboard's
/// drum keys. The level and the keys rows only show; their steps change nothing.
const std::vector<PracticeSectionManager::Row>& InputRows();
inline constexpr std::string_view FIRST_INPUT_ROW = "Microphone";
inline constexpr std::string_view MICROPHONE_LEVEL_ROW = "MicrophoneLevel";
/// Steps through the MIDI input ports by name ("None" first).
inline constexpr std::string_view MIDI_PORT_ROW = "MidiPort";

/// The level meter: six dots, one filled per 10 dB above -60 dBFS, and "heard" while a
/// stroke loud enough for the threshold was just found; "Off" while no microphone listens.
std::string LevelMeterText(std::optional<double> levelDb, bool strokeHeard = false);

} // namespace tamboro
