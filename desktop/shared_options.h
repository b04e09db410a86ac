#pragma once

#include <string>

namespace tamboro::desktop {

/// Options shared by the app and every sub-command.
struct SharedOptions {
    std::string prefsPath;       // empty: the default preference file
    std::string cataloguePath;   // empty: the shipped catalogue
    std::string soundfontPath;   // empty: the default SoundFont
    bool usageEvents = true;     // false: --no-usage-events
    std::string practiceLogPath; // empty: the default practice log (the app window only)
    std::string frameStatsPath;  // empty: no frame stats (the app window only)
};

} // namespace tamboro::desktop
