#pragma once

// The bar as a MusicXML score, for notation programs.

#include "app/model/bar.h"

#include <string>

namespace tamboro {

/// What goes into the score besides the bar.
struct ScoreHeading {
    std::string title;  ///< the work title: the variation's name
    double bpm = 120.0; ///< quarter notes per minute, shown as a metronome mark
    int bars = 1;       ///< measures, each the same bar
};

/// A MusicXML 4.0 partwise score of one percussion part on a five-line staff, drawn as the
/// app draws the bar: the hi-hat as x heads on the space above the staff (voice 1, stems up),
/// snare on the third space and kick on the first (voice 2, stems down, a chord where both
/// strike). Within a quarter a note lasts until its voice's next stroke and a rest fills the
/// gap before the first one; notes shorter than a quarter are beamed by the quarter, a lone
/// one is flagged. The last measure closes with a final barline.
std::string DrumScoreXml(const Bar& bar, const ScoreHeading& heading);

} // namespace tamboro
