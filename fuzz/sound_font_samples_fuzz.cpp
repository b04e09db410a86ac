// Feeds arbitrary bytes to the SoundFont structure reader as the content of a SoundFont.
// It must never crash nor read outside what it was given, and must give either a clean
// error naming the file or byte ranges that lie inside the file's sample chunks.
#include "platform/sequencer/sound_font_samples.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <sys/mman.h>
#include <unistd.h>

namespace {

void Check(bool condition) {
    if (!condition) {
        __builtin_trap();
    }
}

// The General MIDI drum notes the shipped kit plays.
constexpr std::array<int, 6> kNotes{35, 36, 38, 42, 44, 46};

void CheckRanges(const tamboro::platform::KitSampleData& data, std::int64_t fileSize) {
    for (std::size_t i = 0; i < data.chunks.size(); ++i) {
        Check(0 <= data.chunks[i].begin && data.chunks[i].begin <= data.chunks[i].end &&
              data.chunks[i].end <= fileSize);
        Check(i == 0 || data.chunks[i - 1].begin <= data.chunks[i].begin);
    }
    for (std::size_t i = 0; i < data.needed.size(); ++i) {
        const tamboro::platform::ByteRange& needed = data.needed[i];
        Check(needed.begin < needed.end);
        Check(i == 0 || data.needed[i - 1].end < needed.begin);
        bool inside = false;
        for (const tamboro::platform::ByteRange& chunk : data.chunks) {
            inside = inside || (chunk.begin <= needed.begin && needed.end <= chunk.end);
        }
        Check(inside);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // The reader takes a path: the bytes go to a file in memory.
    const int descriptor = memfd_create("soundfont", MFD_CLOEXEC);
    Check(descriptor >= 0);
    Check(write(descriptor, data, size) == static_cast<ssize_t>(size));
    const std::string path = "/proc/self/fd/" + std::to_string(descriptor);
    const tamboro::platform::Result<tamboro::platform::KitSampleData> found =
        tamboro::platform::FindKitSampleData(path, kNotes);
    close(descriptor);
    if (found) {
        CheckRanges(found.Value(), static_cast<std::int64_t>(size));
    } else {
        Check(found.Error().starts_with(path + ": "));
    }
    return 0;
}
