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
    /// The eighths' swing in percent of the beat (50 straight); a swung score says "Swing"
    /// above its first measure.
    int swingPercent = 50;
};

/// A MusicXML 4.0 partwise score of one percussion part on a five-line staff, in the common
/// percussion key: the cymbals in voice 1 (stems up) as x heads, the hi-hat on the space
/// above the staff ("o" over an open one, "+" over a closed one after an open), the ride on
/// the top line (its bell a diamond), the crash on the ledger line above; the drums and feet
/// in voice 2 (stems down): high and mid tom on the top space and fourth line, snare on the
/// third space (a cross-stick as a circled x), floor tom on the second space, kick on the
/// first, the hi-hat foot as an x below the staff; a chord where several strike. Accents
/// stand above voice 1 and below voice 2, ghost notes have parenthesised heads. Within a quarter a
/// note lasts until its voice's next stroke and a rest fills the gap before the first one; notes
/// shorter than a quarter are beamed by the quarter, a lone one is flagged. The last measure closes
/// with a final barline.
std::string DrumScoreXml(const Bar& bar, const ScoreHeading& heading);

} // namespace tamboro
