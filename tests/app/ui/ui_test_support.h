#pragma once

#include "app/profile/server_controller.h"
#include "app/profile/settings_manager.h"
#include "app/ui/colour_controller.h"
#include "app/ui/tamboro_colours.h"
#include "platform/log.h"
#include "platform/ui.h"
#include "tests/platform/ui/canvas_test_support.h"

namespace tamboro::testing {

/// A canvas stage with the settings hub and the shipped palette, as the global-logic
/// window provides them to every control.
class ControlStage : public platform::testing::CanvasStage {
public:
    ControlStage() {
        const platform::LogCapture quiet; // the hub has no catalogue here
        const platform::Engine::BuildScope scope(engine);
        platform::SceneObject& logic = engine.CreateObject("GlobalLogic");
        auto& server = logic.AddComponent<ServerController>();
        colours = &logic.AddComponent<ColourController>();
        colours->tamboroColours = LoadTamboroColours(ShippedPalettePath());
        hub = &logic.AddComponent<SettingsManager>();
        hub->serverController = server.SelfRef<ServerController>();
        hub->colourController = colours->SelfRef<ColourController>();
    }

    glm::vec4 Colour(TamboroColour colour) const { return colours->ColourForEnum(colour); }

    ColourController* colours = nullptr;
    SettingsManager* hub = nullptr;
};

} // namespace tamboro::testing
