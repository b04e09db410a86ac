#pragma once

namespace tamboro {

class BarExporter;
class MidiPorts;
class PracticeLog;
struct SettingsData;

namespace platform {
class AudioSystem;
}

/// What the window builders need from the program that runs them: the loaded catalogue,
/// the audio system whose sequencers the sound player drives and what writes the bar's
/// files for the export button (none: the button is left out) and the practice log. All outlive the
/// engine.
struct AppContext {
    const SettingsData* catalogue = nullptr;
    platform::AudioSystem* audio = nullptr;
    BarExporter* exporter = nullptr;
    /// Where play-along sessions are recorded (none: they are not).
    PracticeLog* practiceLog = nullptr;
    /// What lists the MIDI input ports the settings offer (none: no ports).
    MidiPorts* midiPorts = nullptr;
};

} // namespace tamboro
