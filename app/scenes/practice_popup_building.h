#pragma once

namespace tamboro {

namespace platform {
class SceneObject;
}
struct TamboroColours;
class PracticePopupController;

/// Fills the "Practice" popup's rows (`width` wide): today's and this week's time, a bar
/// chart of the minutes of the last seven days and the highest tempo of each groove, run by a
/// PracticePopupController on `popup`.
PracticePopupController& BuildPracticeContent(platform::SceneObject& rows,
                                              platform::SceneObject& popup, float width,
                                              const TamboroColours& colours);

} // namespace tamboro
