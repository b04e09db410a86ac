#pragma once

namespace tamboro {

// The sampler's key for each sound of the kit, shared by the sound player that plays them and
// the drum map that names the keys played back to it.
inline constexpr int KICK_KEY = 60;
inline constexpr int SNARE_KEY = 61;
inline constexpr int EVEN_HIHAT_KEY = 62; // odd sixteenth steps play ODD_HIHAT_KEY
inline constexpr int ODD_HIHAT_KEY = EVEN_HIHAT_KEY + 1;
inline constexpr int OPEN_HIHAT_KEY = 64;
inline constexpr int HIHAT_FOOT_KEY = 65;
inline constexpr int CROSS_STICK_KEY = 66;
inline constexpr int RIDE_KEY = 67;
inline constexpr int RIDE_BELL_KEY = 68;
inline constexpr int CRASH_KEY = 69;
inline constexpr int HIGH_TOM_KEY = 72; // 70 and 71 are the clicks
inline constexpr int MID_TOM_KEY = 73;
inline constexpr int FLOOR_TOM_KEY = 74;

} // namespace tamboro
