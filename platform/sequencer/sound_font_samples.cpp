#include "platform/sequencer/sound_font_samples.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <fmt/format.h>
#include <fstream>
#include <map>
#include <set>

namespace tamboro::platform {
namespace {

// Generator numbers and record sizes of the SoundFont 2.01 format.
constexpr std::uint16_t kKeyRange = 43;
constexpr std::uint16_t kInstrument = 41;
constexpr std::uint16_t kSampleId = 53;
constexpr std::size_t kPresetHeaderSize = 38;
constexpr std::size_t kBagSize = 4;
constexpr std::size_t kGeneratorSize = 4;
constexpr std::size_t kInstrumentHeaderSize = 22;
constexpr std::size_t kSampleHeaderSize = 46;
constexpr std::int64_t kSilenceAfterSample = 46; // data points, part of every sample

// Says only what was expected; the path is added where it is caught.
struct Problem {
    std::string what;
};

// Builds a little-endian value byte by byte, so neither host byte order nor alignment matters. The
// unsigned casts stop bytes from 0x80 up from extending their sign into the high bits. The caller
// must keep at + 1 inside the data.
std::uint16_t Word(const std::string& data, std::size_t at) {
    return static_cast<std::uint16_t>(static_cast<unsigned char>(data[at]) |
                                      (static_cast<unsigned char>(data[at + 1]) << 8));
}

std::uint32_t DoubleWord(const std::string& data, std::size_t at) {
    return static_cast<std::uint32_t>(Word(data, at)) |
           (static_cast<std::uint32_t>(Word(data, at + 2)) << 16);
}

struct Chunk {
    std::string id;
    std::int64_t offset = 0; ///< of its data in the file
    std::int64_t size = 0;
};

// Keeps the file open and reads just the ranges asked for, so large sample chunks are located but
// not loaded.
class RiffReader {
public:
    explicit RiffReader(const std::string& path) : file_(path, std::ios::binary) {
        if (!file_) {
            throw Problem{"expected a readable SoundFont 2 file"};
        }
        file_.seekg(0, std::ios::end);
        size_ = static_cast<std::int64_t>(file_.tellg());
    }

    std::string Read(std::int64_t offset, std::int64_t count) {
        // Checked before the string is allocated, so a wrong size field cannot ask for more memory
        // than the file is long.
        if (offset < 0 || count < 0 || offset + count > size_) {
            throw Problem{"expected chunks inside the file"};
        }
        std::string bytes(static_cast<std::size_t>(count), '\0');
        file_.seekg(offset);
        file_.read(bytes.data(), count);
        if (!file_) {
            throw Problem{"expected a readable SoundFont 2 file"};
        }
        return bytes;
    }

    /// The chunks in [begin, end), in file order.
    std::vector<Chunk> Chunks(std::int64_t begin, std::int64_t end) {
        std::vector<Chunk> chunks;
        // Fewer than 8 bytes left cannot hold a chunk header and are ignored.
        for (std::int64_t at = begin; at + 8 <= end;) {
            const std::string header = Read(at, 8);
            Chunk chunk{header.substr(0, 4), at + 8, DoubleWord(header, 4)};
            // Tested without the pad byte, so a last chunk of odd size may end exactly at the end
            // of its list.
            if (chunk.offset + chunk.size > end) {
                throw Problem{fmt::format("expected chunk \"{}\" inside its list", chunk.id)};
            }
            chunks.push_back(chunk);
            // Chunks start at even distances: a header at 12 with size 5 has its data in 20..25,
            // and the next header is at 26.
            at = chunk.offset + chunk.size + (chunk.size & 1);
        }
        return chunks;
    }

    std::int64_t Size() const { return size_; }

private:
    std::ifstream file_;
    std::int64_t size_ = 0;
};

/// One zone's generators: the key range (whole keyboard when absent) and its target (the
/// instrument of a preset zone, the sample of an instrument zone), -1 for a global zone.
struct Zone {
    int lowKey = 0;
    int highKey = 127;
    int target = -1;
};

/// The zones of record `index` of a header list whose records point at their first bag.
/// Every index read from the file is checked: a record's bags, and a bag's generators, run
/// from its own first index up to the next record's, inside their chunk (so a file cannot
/// make one record read past a chunk, nor make the records overlap and cost more than one
/// pass over the chunks).
std::vector<Zone> ZonesOf(const std::string& headers, std::size_t headerSize, std::size_t bagOffset,
                          std::size_t index, const std::string& bags, const std::string& generators,
                          std::uint16_t targetGenerator) {
    const std::size_t firstBag = Word(headers, index * headerSize + bagOffset);
    const std::size_t endBag = Word(headers, (index + 1) * headerSize + bagOffset);
    if (endBag < firstBag || endBag * kBagSize + kBagSize > bags.size()) {
        throw Problem{"expected zone records inside their chunk, in ascending order"};
    }
    std::vector<Zone> zones;
    for (std::size_t bag = firstBag; bag < endBag; ++bag) {
        const std::size_t firstGenerator = Word(bags, bag * kBagSize);
        const std::size_t endGenerator = Word(bags, (bag + 1) * kBagSize);
        if (endGenerator < firstGenerator || endGenerator * kGeneratorSize > generators.size()) {
            throw Problem{"expected generator records inside their chunk, in ascending order"};
        }
        Zone zone;
        for (std::size_t g = firstGenerator; g < endGenerator; ++g) {
            const std::uint16_t kind = Word(generators, g * kGeneratorSize);
            const std::size_t amount = g * kGeneratorSize + 2;
            if (kind == kKeyRange) {
                zone.lowKey = static_cast<unsigned char>(generators[amount]);
                zone.highKey = static_cast<unsigned char>(generators[amount + 1]);
            } else if (kind == targetGenerator) {
                zone.target = Word(generators, amount);
            }
        }
        zones.push_back(zone);
    }
    return zones;
}

// Both ends of the range count. With no notes, no zone plays and nothing is selected.
bool Plays(const Zone& zone, std::span<const int> notes) {
    return std::any_of(notes.begin(), notes.end(),
                       [&zone](int note) { return zone.lowKey <= note && note <= zone.highKey; });
}

std::map<std::string, std::string> ReadHydra(RiffReader& riff, const Chunk& list) {
    std::map<std::string, std::string> hydra;
    // The first 4 bytes of a list's data are its type; its chunks follow.
    for (const Chunk& chunk : riff.Chunks(list.offset + 4, list.offset + list.size)) {
        hydra[chunk.id] = riff.Read(chunk.offset, chunk.size);
    }
    // After this check the lookups by these names in SamplesFor find real entries instead of
    // inserting empty ones.
    for (const char* id : {"phdr", "pbag", "pgen", "inst", "ibag", "igen", "shdr"}) {
        if (!hydra.contains(id)) {
            throw Problem{fmt::format("expected a \"{}\" chunk", id)};
        }
    }
    return hydra;
}

/// Indexes of the samples that the zones of any preset play at `notes`, with their
/// stereo partners.
std::set<std::size_t> SamplesFor(std::map<std::string, std::string>& hydra,
                                 std::span<const int> notes) {
    const std::string& presets = hydra["phdr"];
    const std::string& instruments = hydra["inst"];
    const std::string& samples = hydra["shdr"];
    const std::size_t presetCount = presets.size() / kPresetHeaderSize;
    const std::size_t instrumentCount = instruments.size() / kInstrumentHeaderSize;
    const std::size_t sampleCount = samples.size() / kSampleHeaderSize;
    std::set<std::size_t> instrumentsPlayed;
    // The last record of each header list is its terminal, not a preset.
    for (std::size_t p = 0; p + 1 < presetCount; ++p) {
        for (const Zone& zone : ZonesOf(presets, kPresetHeaderSize, 24, p, hydra["pbag"],
                                        hydra["pgen"], kInstrument)) {
            if (zone.target >= 0 && Plays(zone, notes)) {
                instrumentsPlayed.insert(static_cast<std::size_t>(zone.target));
            }
        }
    }
    std::set<std::size_t> played;
    for (const std::size_t i : instrumentsPlayed) {
        if (i + 1 >= instrumentCount) {
            throw Problem{"expected preset zones to name existing instruments"};
        }
        for (const Zone& zone : ZonesOf(instruments, kInstrumentHeaderSize, 20, i, hydra["ibag"],
                                        hydra["igen"], kSampleId)) {
            if (zone.target >= 0 && Plays(zone, notes)) {
                played.insert(static_cast<std::size_t>(zone.target));
            }
        }
    }
    std::set<std::size_t> withPartners = played;
    for (const std::size_t s : played) {
        if (s + 1 >= sampleCount) {
            throw Problem{"expected instrument zones to name existing samples"};
        }
        const std::uint16_t type = Word(samples, s * kSampleHeaderSize + 44);
        // The right or left half of a stereo pair brings its partner along. A link to no
        // sample names nothing to load: the synthesiser plays the half on its own.
        const std::size_t partner = Word(samples, s * kSampleHeaderSize + 42);
        if ((type & 0x6) != 0 && partner + 1 < sampleCount) {
            withPartners.insert(partner);
        }
    }
    return withPartners;
}

// Sorting first means each range needs comparing only with the last merged one. Overlapping or
// touching ranges join: 10..20, 15..30 and 30..40 become 10..40. Empty or reversed ranges add
// nothing.
std::vector<ByteRange> Merge(std::vector<ByteRange> ranges) {
    std::sort(ranges.begin(), ranges.end(),
              [](const ByteRange& a, const ByteRange& b) { return a.begin < b.begin; });
    std::vector<ByteRange> merged;
    for (const ByteRange& range : ranges) {
        if (!merged.empty() && range.begin <= merged.back().end) {
            merged.back().end = std::max(merged.back().end, range.end);
        } else if (range.begin < range.end) {
            merged.push_back(range);
        }
    }
    return merged;
}

KitSampleData Find(const std::string& path, std::span<const int> notes) {
    RiffReader riff(path);
    const std::string header = riff.Read(0, 12);
    if (header.compare(0, 4, "RIFF") != 0 || header.compare(8, 4, "sfbk") != 0) {
        throw Problem{"expected a SoundFont 2 file (RIFF \"sfbk\" header)"};
    }
    // The size field counts from byte 8, so a value of 1000 ends the form at 1008. The smaller
    // limit ignores bytes after the form and stops at the real end of a shorter file.
    const std::int64_t end = std::min<std::int64_t>(riff.Size(), 8 + DoubleWord(header, 4));
    std::map<std::string, Chunk> lists;
    for (const Chunk& chunk : riff.Chunks(12, end)) {
        if (chunk.id == "LIST" && chunk.size >= 4) {
            // Lists are keyed by their type; if a type occurs twice, the later list wins.
            lists[riff.Read(chunk.offset, 4)] = chunk;
        }
    }
    if (!lists.contains("sdta") || !lists.contains("pdta")) {
        throw Problem{"expected the \"sdta\" and \"pdta\" lists"};
    }
    KitSampleData data;
    std::map<std::string, Chunk> sampleChunks;
    for (const Chunk& chunk :
         riff.Chunks(lists["sdta"].offset + 4, lists["sdta"].offset + lists["sdta"].size)) {
        sampleChunks[chunk.id] = chunk;
        // Every chunk of the list is recorded, whatever its id; the kit reader skips the bytes in
        // these chunks that no needed range covers.
        data.chunks.push_back(ByteRange{chunk.offset, chunk.offset + chunk.size});
    }
    std::map<std::string, std::string> hydra = ReadHydra(riff, lists["pdta"]);
    const std::string& samples = hydra["shdr"];
    std::vector<ByteRange> needed;
    for (const std::size_t s : SamplesFor(hydra, notes)) {
        // Start and end are counted in data points from the start of the chunk, not in bytes.
        const std::int64_t first = DoubleWord(samples, s * kSampleHeaderSize + 20);
        const std::int64_t last = DoubleWord(samples, s * kSampleHeaderSize + 24);
        // Bytes per data point: two in "smpl", one in "sm24".
        for (const auto& [id, bytes] : {std::pair{"smpl", 2}, std::pair{"sm24", 1}}) {
            if (const auto chunk = sampleChunks.find(id); chunk != sampleChunks.end()) {
                const Chunk& c = chunk->second;
                // Points 100..1100 become bytes 200..2292 of "smpl" and 100..1146 of "sm24",
                // silence included. The limits hold the range inside the chunk; one that starts
                // past its end comes out empty and Merge drops it.
                needed.push_back(
                    ByteRange{c.offset + std::min(first * bytes, c.size),
                              c.offset + std::min((last + kSilenceAfterSample) * bytes, c.size)});
            }
        }
    }
    // The kit reader walks the chunks forwards and stops at the first one beyond its request, so
    // they must ascend.
    std::sort(data.chunks.begin(), data.chunks.end(),
              [](const ByteRange& a, const ByteRange& b) { return a.begin < b.begin; });
    data.needed = Merge(std::move(needed));
    return data;
}

} // namespace

Result<KitSampleData> FindKitSampleData(const std::string& path, std::span<const int> notes) {
    try {
        return Find(path, notes);
    } catch (const Problem& problem) {
        return Error{fmt::format("{}: {}", path, problem.what)};
    }
}

} // namespace tamboro::platform
