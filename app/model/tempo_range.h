#pragma once

#include "platform/tempo_range.h"

#include <cstdint>

namespace tamboro {

using platform::MAX_TEMPO;
using platform::MIN_TEMPO;

/// Whether `tempo` is a finite tempo from MIN_TEMPO to MAX_TEMPO.
constexpr bool IsTempoInRange(double tempo) {
    return tempo >= MIN_TEMPO && tempo <= MAX_TEMPO; // false for NaN
}

/// `tempo` truncated toward zero to a whole tempo and brought into MIN_TEMPO..MAX_TEMPO
/// (NaN gives MIN_TEMPO). Clamped before the conversion, so no value is out of the integer
/// range.
constexpr std::int32_t ClampedTempo(double tempo) {
    if (!(tempo >= MIN_TEMPO)) {
        return MIN_TEMPO;
    }
    if (tempo > MAX_TEMPO) {
        return MAX_TEMPO;
    }
    return static_cast<std::int32_t>(tempo);
}

} // namespace tamboro
