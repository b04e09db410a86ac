#pragma once

#include "platform/sequencer/audio_device.h"

#include <memory>

namespace tamboro::platform {

/// A device without sound: a thread that renders one block into a scratch buffer every
/// block's worth of wall time, so the beat time and the counters run as with a real device.
std::unique_ptr<AudioDevice> MakeNullAudioDevice(int sampleRate, int blockFrames);

} // namespace tamboro::platform
