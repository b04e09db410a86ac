#pragma once

namespace tamboro {

namespace platform {
class SceneObject;
}
struct TamboroColours;

/// Adds the practice tools to the play-along screen's canvas: the tap-tempo button under
/// the top bar, which sets the tempo spinner, and the status line of the count-in, the
/// speed trainer and the gap click between the slot labels and the play button.
void BuildPracticeStrip(platform::SceneObject& canvas, const TamboroColours& colours);

} // namespace tamboro
