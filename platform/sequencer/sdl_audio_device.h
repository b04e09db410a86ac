#pragma once

#include "platform/result.h"
#include "platform/sequencer/audio_device.h"

#include <memory>
#include <string>

namespace tamboro::platform {

/// Opens the default SDL2 output as float32 stereo with `blockFrames` frames per callback,
/// paused until Start(). `driver` picks an SDL audio driver ("dummy" renders without
/// hardware); empty leaves the choice to SDL. Without an output device: a clear error.
Result<std::unique_ptr<AudioDevice>> OpenSdlAudioDevice(int sampleRate, int blockFrames,
                                                        const std::string& driver);

} // namespace tamboro::platform
