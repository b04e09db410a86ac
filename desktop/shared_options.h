#pragma once

#include <string>

namespace tamboro::desktop {

/// Options shared by the app and every sub-command.
struct SharedOptions {
    std::string prefsPath;          // empty: the default preference file
    std::string cataloguePath;      // empty: the shipped catalogue
    std::string soundfontPath;      // empty: the default SoundFont
    bool usageEvents = true;        // false: --no-usage-events
    std::string practiceLogPath;    // empty: the default practice log (the app window only)
    std::string frameStatsPath;     // empty: no frame stats (the app window only)
    int audioBlockFrames = 256;     // frames per real-time audio block (the app window only)
    double letAudioGoSeconds = 1.0; // silence before the output is let go; 0: never (window)
};

} // namespace tamboro::desktop
