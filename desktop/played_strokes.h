#pragma once

// The strokes of a bar as the real sound player plays them, taken from the audio engine's
// own note log, for judging a recorded take against them.

#include "app/listen/stroke_judge.h"
#include "desktop/commands.h"
#include "desktop/render_command.h"

#include <string>
#include <variant>
#include <vector>

namespace tamboro::desktop {

/// Every drum stroke the sound player plays from the first beat of its first bar (the
/// count-in's first click when there is one) up to `seconds` later, in audio-clock seconds
/// from that beat. Count-in bars hold no strokes; gap bars hold theirs (the player keeps
/// playing through the silence).
struct PlayedStrokes {
    std::vector<ExpectedStroke> strokes;
    double startTempo = 0.0; ///< quarter beats per minute of the first bar
};

/// Plays `options` (play mode; drums, click and gaps as judging needs them) through the
/// headless engine; a fault line when the bar cannot be played.
std::variant<PlayedStrokes, std::string> PlayStrokes(const RenderOptions& options,
                                                     const SharedOptions& shared, double seconds);

} // namespace tamboro::desktop
