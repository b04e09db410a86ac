#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

namespace tamboro {

namespace platform {
class SceneObject;
}
struct TamboroColours;
class PracticeSectionManager;

/// The manager of the settings popup's practice rows, on `panel`; its rows are added by the
/// functions below, wherever the panel's groups place them.
PracticeSectionManager& AttachPracticeSection(platform::SceneObject& panel);

/// A group's sub-header in the settings popup's rows ("Click", "Display" ...).
platform::SceneObject& AddSettingsHeading(platform::SceneObject& rows, const std::string& name,
                                          const std::string& title, const TamboroColours& colours);

/// The practice rows named (PracticeSectionManager::Rows() names), in the order given: a
/// stepper or a switch each, folded rows set in under the row they depend on.
void AddPracticeRows(platform::SceneObject& rows, PracticeSectionManager& manager,
                     std::initializer_list<std::string_view> names, const TamboroColours& colours);

/// The latency calibration row: its note and the CALIBRATE pill.
void AddCalibrateRow(platform::SceneObject& rows, PracticeSectionManager& manager,
                     const TamboroColours& colours);

/// The practice log's summary.
void AddPracticeLogRow(platform::SceneObject& rows, PracticeSectionManager& manager,
                       const TamboroColours& colours);

} // namespace tamboro
