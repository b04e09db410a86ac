#pragma once

#include "platform/result.h"
#include "platform/sequencer/audio_device.h"

#include <memory>

namespace tamboro::platform {

/// Opens a float32 stereo playback stream on the PulseAudio server (PipeWire's too) that
/// asks for `blockFrames` frames at a time and keeps three blocks queued. The engine renders
/// on the stream's own thread when the server asks, about one wakeup per block (SDL2's
/// PulseAudio output takes six or seven). Letting the output go corks the stream: the
/// server mixes nothing, and uncorked it plays at once, where a stream opened anew can wait
/// for an idle sink's next wakeup (up to two seconds on a null sink). No server: an error.
Result<std::unique_ptr<AudioDevice>> OpenPulseAudioDevice(int sampleRate, int blockFrames);

} // namespace tamboro::platform
