#pragma once

namespace tamboro {

namespace platform {
class SceneObject;
}
struct TamboroColours;

/// Adds the "Practice" section to the settings popup's rows: a heading, one stepper row per
/// practice setting and the practice log's summary, run by a PracticeSectionManager on
/// `panel`.
void BuildPracticeSection(platform::SceneObject& rows, platform::SceneObject& panel,
                          const TamboroColours& colours);

} // namespace tamboro
