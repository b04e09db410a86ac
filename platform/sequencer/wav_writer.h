#pragma once

#include "platform/result.h"

#include <span>
#include <string>

namespace tamboro::platform {

enum class WavFormat {
    Pcm16,   ///< 16-bit integer, rounded to nearest without dither, limited to full scale
    Float32, ///< 32-bit float, bit for bit what the engine rendered
};

/// Writes interleaved samples as a WAV file, through a temporary file that gets its name
/// only once it is complete (see WavStream).
Result<void> WriteWav(const std::string& path, std::span<const float> interleaved, int channels,
                      int sampleRate, WavFormat format);

} // namespace tamboro::platform
