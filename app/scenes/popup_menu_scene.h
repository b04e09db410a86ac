#pragma once

#include "platform/engine_fwd.h"

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace tamboro {

class MidiPorts;

/// One paragraph of the help text; headings start their section.
struct HelpParagraph {
    bool isHeading = false;
    std::string text;
};

/// The help text's paragraphs: a line "# Title" is a heading, every other non-empty line
/// one paragraph.
std::vector<HelpParagraph> ParseHelpText(std::string_view text);

/// assets/help.txt of the shipped assets.
std::filesystem::path ShippedHelpPath();

/// Registers the popup menu window ("PopupMenu") with the settings, help and view popups.
/// The help text is read from `helpPath` when the window is built; a file that cannot be
/// read is logged and the popup says so. `midiPorts` (which outlives the engine) lists the
/// ports of the settings' MIDI kit row; none: the row has no ports to offer.
void RegisterPopupMenuScene(platform::Engine& engine,
                            std::filesystem::path helpPath = ShippedHelpPath(),
                            MidiPorts* midiPorts = nullptr);

} // namespace tamboro
