#pragma once

#include "app/model/quarter_data.h"
#include "app/model/settings_data.h"
#include "app/model/spinner_type.h"

#include <string>
#include <string_view>
#include <vector>

namespace tamboro {

/// How long each voice of a beat lasts as a face of `kind` draws it, in sixteenths. A
/// note's value is read from what its glyph shows, as a drummer reads it: the beams that
/// reach its stem on its beam line and its flags give an eighth or a sixteenth (none a
/// quarter), and a dot adds half. A rest's value comes from its rest symbols and dot.
/// Notes of one voice in one slot are one chord, counted once with the shortest value any
/// of them shows.
struct DrawnLengths {
    double upper = 0.0; // the hi-hat's notes and rests
    double lower = 0.0; // the snare's and kick's notes and the rest row

    bool operator==(const DrawnLengths&) const = default;
};

DrawnLengths DrawnLengthsOf(const QuarterData& beat, SpinnerType kind);

/// One line for each voice of each beat of the catalogue that does not add up to one
/// quarter as its variation's face draws it, in the catalogue loader's fault format:
/// "<name>: packs[0].variations[1].even[2]: expected the lower voice to add up to one
/// quarter (4 sixteenths) as drawn, got 6".
std::vector<std::string> DrawnRhythmFaults(const SettingsData& settings, std::string_view name);

} // namespace tamboro
