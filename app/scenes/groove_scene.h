#pragma once

#include "platform/engine_fwd.h"

#include <string_view>

namespace tamboro {

namespace platform {
class AudioSystem;
}

/// Name of the scene that holds the frame-clock groove player.
inline constexpr std::string_view GROOVE_SCENE_NAME = "Groove";

/// The groove player's authored values.
struct GrooveSettings {
    float bpm = 30.0f; ///< clock beats per minute; one clock beat holds one bar
    int bankSize = 4;  ///< audio sources made up front
    platform::AudioSystem* output = nullptr;
};

/// Registers the "Groove" scene: a BpmClock, a SoundManager and the PlaySounds that plays
/// hi-hat, snare and kick of the kit through it, in that order, so the groove reads the
/// clock's ticks of the same frame.
void RegisterGrooveScene(platform::Engine& engine, const GrooveSettings& settings);

} // namespace tamboro
