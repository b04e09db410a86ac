#pragma once

#include "app/model/picker_settings.h"
#include "app/model/variation_data.h"

#include <string>

namespace tamboro {

/// What the play-along screen's export button asks of the program that runs the app: the
/// bar written in every format the export command knows.
class BarExporter {
public:
    /// How the bar is played besides its notes.
    struct Feel {
        int bpm = 120;   ///< quarter notes per minute
        int swing = 0;   ///< the off-beat eighth's place in the beat, percent; 0: straight
        int countIn = 0; ///< bars of clicks before the drums of the WAV
    };

    virtual ~BarExporter() = default;

    /// What the screen says after an export: `line` followed by `path`, the folder the files
    /// went to (home written "~"), which the screen may shorten in its middle to fit. A
    /// failure says why in `line` and has no path.
    struct Said {
        std::string line;
        std::string path;
        std::string Text() const { return line + path; }
    };

    /// Writes the bar of `variation` and `pickers`, played with `feel`, as MIDI, MusicXML,
    /// PNG, SVG and WAV under one free name of the export folder, and says where the files
    /// went, or why they did not.
    virtual Said ExportBar(const VariationData& variation, const PickerSettings& pickers,
                           const Feel& feel) = 0;
};

} // namespace tamboro
