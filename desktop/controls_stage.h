#pragma once

// The controls sheets staged on the headless engine as `tamboro snapshot controls` draws
// them: the settings hub with the palette, the sheet in its states, a finger held on each
// control shown pressed, and the frames that let every press and fade settle.

#include "app/scenes/controls_sheet.h"
#include "app/ui/tamboro_colours.h"
#include "platform/engine.h"
#include "platform/render/image.h"

#include <memory>
#include <string>

namespace tamboro::desktop {

class ControlsStage {
public:
    ControlsStage() = default;
    /// Stages sheet `sheetName` ("controls" or "art") on a screen of `screen` pixels; null
    /// with `error` set when the sheet does not start.
    static std::unique_ptr<ControlsStage> Create(const std::string& sheetName,
                                                 platform::ScreenSize screen, std::string& error);

    const art::ControlsSheet& Sheet() const { return sheet_; }
    platform::Engine& Engine() { return *engine_; }
    /// Draws the staged sheet into a new image of the screen's size.
    platform::Result<platform::Image> Draw();

private:
    TamboroColours palette_;
    std::unique_ptr<platform::Engine> engine_;
    art::ControlsSheet sheet_;
    platform::ScreenSize screen_;
};

} // namespace tamboro::desktop
