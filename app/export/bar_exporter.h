#pragma once

#include "app/model/picker_settings.h"
#include "app/model/variation_data.h"

#include <string>

namespace tamboro {

/// What the play-along screen's export button asks of the program that runs the app: the
/// bar written in every format the export command knows.
class BarExporter {
public:
    virtual ~BarExporter() = default;

    /// Writes the bar of `variation` and `pickers` at `bpm` quarter notes per minute as MIDI,
    /// MusicXML, PNG, SVG and WAV under one free name of the export folder, and returns the
    /// line the screen shows: where the files went, or why they did not.
    virtual std::string ExportBar(const VariationData& variation, const PickerSettings& pickers,
                                  int bpm) = 0;
};

} // namespace tamboro
