#pragma once

// `tamboro render` as a function, for the commands that write what it renders (export).

#include "app/model/picker_settings.h"
#include "app/model/variation_data.h"
#include "app/profile/practice_settings.h"
#include "desktop/commands.h"
#include "platform/files.h"

#include <optional>
#include <string>

namespace tamboro {
class GlobalLogicActivator;
class SettingsManager;
} // namespace tamboro

namespace tamboro::desktop {

/// The options of `tamboro render`.
struct RenderOptions {
    std::string variation;
    std::string pickers = "0,0,0,0";
    std::string mode = "hear";
    std::optional<int> bpm;
    int rate = 0;
    std::string drums = "on";
    std::string click = "on";
    int bars = 2;
    int sampleRate = 48000;
    bool events = false;
    std::string out;
    /// What becomes of a file at `out`: render replaces it, export without --force keeps
    /// it, even one that appears while the bar renders.
    platform::ExistingFile existing = platform::ExistingFile::Replace;
    // Practice tools (play mode).
    int countIn = 0;
    std::optional<int> swing;     ///< percent; turns "Swing Beat" on
    std::string gap;              ///< "N,M": N bars played, M muted
    std::optional<int> gapChance; ///< percent of bars muted at random
    bool gapDrums = false;        ///< the gap mutes the drums too
    std::string trainer;          ///< "START,STEP,BARS,TARGET"
    bool trainerRestart = false;
};

/// A fault when `pickers` name faces the variation does not have.
std::optional<std::string> CheckPickers(const VariationData& variation,
                                        const PickerSettings& pickers);

/// The practice settings the options ask for; a fault when a list does not parse.
std::optional<std::string> PracticeFromOptions(const RenderOptions& options,
                                               PracticeSettings& practice);

/// Sets the hub and starts the playback `options.mode` asks for, as the screens would.
void StartPlayback(const RenderOptions& options, const VariationData& variation,
                   const PickerSettings& pickers, SettingsManager& hub,
                   GlobalLogicActivator& globalLogic);

/// Renders as `tamboro render` does with these options and returns its exit status; a
/// failure has written one line to stderr.
int RunRender(const RenderOptions& options, const SharedOptions& shared);

} // namespace tamboro::desktop
