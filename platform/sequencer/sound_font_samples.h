#pragma once

#include "platform/result.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace tamboro::platform {

/// Bytes [begin, end) of a file.
struct ByteRange {
    std::int64_t begin = 0;
    std::int64_t end = 0;

    bool operator==(const ByteRange&) const = default;
};

/// Which of a SoundFont's sample data a kit needs: the file's sample chunks (16-bit "smpl"
/// and the optional 24-bit "sm24"), and within them the bytes of every sample that some
/// zone of some preset plays at one of the kit's notes (at any velocity), each with the 46
/// points of silence that follow it. Everything outside the sample chunks is header data,
/// always needed.
struct KitSampleData {
    std::vector<ByteRange> chunks; ///< ascending
    std::vector<ByteRange> needed; ///< ascending, disjoint, inside the chunks
};

/// Reads the SoundFont's structure (not its sample data) and finds what the General MIDI
/// `notes` need. An unreadable or malformed file is an error naming the file.
Result<KitSampleData> FindKitSampleData(const std::string& path, std::span<const int> notes);

} // namespace tamboro::platform
