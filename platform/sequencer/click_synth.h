#pragma once

#include "platform/sequencer/kit_map.h"

#include <vector>

namespace tamboro::platform {

/// Synthesises one metronome click (see ClickTone) as mono PCM at `sampleRate`, from its
/// full-level attack at frame 0 until it has decayed by 72 dB or `maxSeconds` have passed,
/// whichever comes first. The level is not yet normalised.
std::vector<float> SynthesizeClick(const ClickTone& tone, double maxSeconds, int sampleRate);

} // namespace tamboro::platform
