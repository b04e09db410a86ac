#pragma once

namespace tamboro {

namespace platform {
class SceneObject;
}
struct TamboroColours;

/// Adds the feedback on the player's strokes to the play-along screen's canvas: a mark under
/// each sixteenth slot of the bar and a line with the bar's summary and the streak (after a
/// session, its result), under the practice status line.
void BuildHitFeedback(platform::SceneObject& canvas, const TamboroColours& colours);

} // namespace tamboro
