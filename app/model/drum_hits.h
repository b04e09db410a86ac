#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

namespace tamboro {

/// Every instrument of the kit a beat can strike. A hi-hat stroke is one of three kinds
/// (closed and open by a stick, or the foot's "chick"), and the ride one of two (bow, bell),
/// so that each value plays one sample and draws one head.
enum class Drum : std::uint8_t {
    hihat,      // closed, by a stick
    hihatOpen,  // open, by a stick; rings until the next closed or foot stroke
    hihatFoot,  // closed by the foot
    snare,      // the head
    crossStick, // the stick across the rim, on the snare
    kick,
    ride,     // the bow
    rideBell, // the bell
    crash,
    highTom,
    midTom,
    floorTom,
};

inline constexpr std::size_t DRUM_COUNT = 12;

/// The drums in declaration order, for walking every row.
inline constexpr std::array<Drum, DRUM_COUNT> ALL_DRUMS = {
    Drum::hihat, Drum::hihatOpen, Drum::hihatFoot, Drum::snare,   Drum::crossStick, Drum::kick,
    Drum::ride,  Drum::rideBell,  Drum::crash,     Drum::highTom, Drum::midTom,     Drum::floorTom,
};

constexpr std::size_t DrumIndex(Drum drum) {
    return static_cast<std::size_t>(drum);
}

/// How a slot of one drum is struck. Playback turns it into a velocity through one curve
/// (HitVelocity); the notation draws a ">" for an accent and parentheses for a ghost note.
enum class Hit : std::uint8_t {
    none,
    normal,
    accent,
    ghost,
};

constexpr bool IsHit(Hit hit) {
    return hit != Hit::none;
}

/// The notated voices: the upper one (stems up) holds the cymbals struck by the hands, the
/// lower one (stems down) the drums and the feet, and each voice shares its beams and rests.
enum class NotatedVoice : std::uint8_t {
    upper,
    lower,
};

constexpr NotatedVoice VoiceOf(Drum drum) {
    switch (drum) {
    case Drum::hihat:
    case Drum::hihatOpen:
    case Drum::ride:
    case Drum::rideBell:
    case Drum::crash:
        return NotatedVoice::upper;
    default:
        return NotatedVoice::lower;
    }
}

/// True for the strokes of the feet (kick, hi-hat foot); every other one takes a hand.
constexpr bool IsFootDrum(Drum drum) {
    return drum == Drum::kick || drum == Drum::hihatFoot;
}

/// True for the three hi-hat kinds.
constexpr bool IsHihatDrum(Drum drum) {
    return drum == Drum::hihat || drum == Drum::hihatOpen || drum == Drum::hihatFoot;
}

/// A short name for messages and dumps: "hihat", "hihatOpen", "crossStick", "floorTom" ...
std::string_view DrumName(Drum drum);

/// "normal", "accent" or "ghost" ("none" for no stroke).
std::string_view HitName(Hit hit);

/// The velocity (0..1) of a stroke on the one curve of the kit: a ghost note well below a
/// normal stroke, an accent above it; none is 0. The sampler's level follows velocity
/// squared (VelocityGain), so a ghost sounds about 14 dB below a normal stroke and an accent
/// about 4 dB above it, each with the timbre of the nearest velocity layer the kit rendered
/// (ghost the soft layer near 45, normal the one near 95, accent the hardest). An accent
/// plays as loud as every stroke did before strokes had articulations, so the loudest bar
/// stays below the limiter; plain strokes sit 4 dB under it.
/// | hit | velocity |
/// |---|---|
/// | ghost | 0.35 |
/// | normal | 0.8 |
/// | accent | 1.0 |
float HitVelocity(Hit hit);

} // namespace tamboro
