#pragma once

#include "app/profile/settings_links.h"
#include "app/tutorial/ftue_data.h"
#include "platform/component.h"

#include <cstdint>
#include <filesystem>
#include <string_view>
#include <vector>

namespace tamboro {

/// The tutorial's step list, owned by the settings hub, which hands the steps out one by
/// one. When it is created it numbers the steps (1..n of n); which step comes next lives
/// in memory only, so a tour left half-way starts again at step 1 on the next run.
/// @code
///   auto& steps = object.AddComponent<FTUEManager>();
///   steps.ftueSteps = LoadFtueSteps(FtueStepsPath());
/// @endcode
class FTUEManager : public platform::Component, public TutorialStepSource {
public:
    /// The steps in tutorial order (authored).
    std::vector<FTUEData> ftueSteps;
    /// The index of the next step to hand out.
    std::int32_t currentStep = 0;

    /// The next step, advancing past it; null once every step has been handed out.
    const FTUEData* NextFtueStep() override;

protected:
    void Awake() override;
};

/// The shipped step list, "tutorial_steps.json" in the assets folder.
std::filesystem::path FtueStepsPath();

/// Reads a step list: a JSON object with "steps", a list of {"text": ..., "type": ...}
/// where the type is one of "None", "SpinIt", "Spinners", "Locks", "HearIt", "Tamboro".
/// Faults are logged naming `source` and the place; a faulty step is left out.
std::vector<FTUEData> ReadFtueSteps(std::string_view text, std::string_view source);

/// ReadFtueSteps of the file at `path`; a missing or unreadable file is logged and gives
/// no steps (the tutorial then shows nothing).
std::vector<FTUEData> LoadFtueSteps(const std::filesystem::path& path);

} // namespace tamboro
