#pragma once

#include <string>
#include <string_view>

namespace tamboro {

/// The note that clicks at a click rate (0 quarter, 1 eighth, 2 sixteenth notes; others as
/// 0): the tempo the player sets counts these notes per minute.
std::string_view ClickNoteGlyph(int rate);

/// "♪ = 84" style: the clicking note and `clicksPerMinute`.
std::string ClickTempoText(int clicksPerMinute, int rate);

/// The quarter-note tempo of `clicksPerMinute` clicks at `rate` as "♩ = 42" ("♩ = 21.25"
/// when it is not whole); empty at the quarter rate, where it is the click tempo itself.
std::string QuarterTempoText(int clicksPerMinute, int rate);

} // namespace tamboro
