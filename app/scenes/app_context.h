#pragma once

namespace tamboro {

struct SettingsData;

namespace platform {
class AudioSystem;
}

/// What the window builders need from the program that runs them: the loaded catalogue
/// and the audio system whose sequencers the sound player drives. Both outlive the engine.
struct AppContext {
    const SettingsData* catalogue = nullptr;
    platform::AudioSystem* audio = nullptr;
};

} // namespace tamboro
