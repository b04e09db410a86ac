#pragma once

#include "desktop/commands.h"

#include <optional>
#include <string>

namespace tamboro::desktop {

/// What `render --mode groove` takes from the render command's options.
struct GrooveRenderOptions {
    int bars = 2;           ///< clock beats to play (one bar of the groove each)
    std::optional<int> bpm; ///< clock beats per minute; the scene's own when not given
    int sampleRate = 48000;
    bool events = false; ///< print "sample key volume" per stroke on stdout
    std::string out;
};

/// Plays the frame-clock groove (beat clock, sound bank, fixed groove) on the headless
/// engine at 60 frames per second in lockstep with the offline audio, and writes it to a
/// WAV file. Returns the exit status; a failure has written one line to stderr.
int RunGrooveRender(const GrooveRenderOptions& options, const SharedOptions& shared);

} // namespace tamboro::desktop
