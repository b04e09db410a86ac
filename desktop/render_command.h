#pragma once

// `tamboro render` as a function, for the commands that write what it renders (export).

#include "desktop/commands.h"

#include <optional>
#include <string>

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
};

/// Renders as `tamboro render` does with these options and returns its exit status; a
/// failure has written one line to stderr.
int RunRender(const RenderOptions& options, const SharedOptions& shared);

} // namespace tamboro::desktop
