/*
 * Gives drums and strike kinds fixed message names, and strike kinds their velocity, through
 * switches without a default, so that a compiler's switch warnings can point out an enumerator
 * added without a case.
 */
#include "app/model/drum_hits.h"

namespace tamboro {

std::string_view DrumName(Drum drum) {
    switch (drum) {
    case Drum::hihat:
        return "hihat";
    case Drum::hihatOpen:
        return "hihatOpen";
    case Drum::hihatFoot:
        return "hihatFoot";
    case Drum::snare:
        return "snare";
    case Drum::crossStick:
        return "crossStick";
    case Drum::kick:
        return "kick";
    case Drum::ride:
        return "ride";
    case Drum::rideBell:
        return "rideBell";
    case Drum::crash:
        return "crash";
    case Drum::highTom:
        return "highTom";
    case Drum::midTom:
        return "midTom";
    case Drum::floorTom:
        return "floorTom";
    }
    // Reached only when `drum` holds a value outside the enumerators.
    return "unknown";
}

std::string_view HitName(Hit hit) {
    switch (hit) {
    case Hit::none:
        return "none";
    case Hit::normal:
        return "normal";
    case Hit::accent:
        return "accent";
    case Hit::ghost:
        return "ghost";
    }
    return "unknown";
}

// Spelled out per kind because the enumerators are not in order of loudness: ghost has the highest
// value but the lowest velocity of the three strokes.
float HitVelocity(Hit hit) {
    switch (hit) {
    case Hit::none:
        return 0.0F;
    case Hit::ghost:
        return 0.35F;
    case Hit::normal:
        return 0.8F;
    case Hit::accent:
        return 1.0F;
    }
    // A value outside the enumerators stays silent.
    return 0.0F;
}

} // namespace tamboro
