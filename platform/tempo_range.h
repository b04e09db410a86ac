#pragma once

// The one tempo range of the app. The catalogue's tempos, the player's stored tempo, the
// tempo spinner's rows and the tempo clock all keep to it.

namespace tamboro::platform {

/// The slowest and fastest tempo, in quarter-note beats per minute for a variation's own
/// tempo and in clicks per minute for the player's metronome tempo.
inline constexpr int MIN_TEMPO = 20;
inline constexpr int MAX_TEMPO = 400;

/// Clicks per quarter-note beat of the finest click subdivision (sixteenths).
inline constexpr int MAX_CLICKS_PER_BEAT = 4;

/// The tempo clock's range, in quarter-note beats per minute. The clock runs at the click
/// tempo divided by the clicks per beat, so its slowest tempo is that of the slowest click
/// tempo at sixteenth clicks.
inline constexpr double MIN_CLOCK_TEMPO = static_cast<double>(MIN_TEMPO) / MAX_CLICKS_PER_BEAT;
inline constexpr double MAX_CLOCK_TEMPO = MAX_TEMPO;

} // namespace tamboro::platform
