#pragma once

// A small SoundFont 2 file built field by field, so that a test can damage one field of its
// structure and see what the reader makes of it.

#include <cstdint>
#include <initializer_list>
#include <stdexcept>
#include <string>
#include <string_view>

namespace tamboro::test_support {

inline void PutWord(std::string& bytes, std::size_t at, std::uint16_t value) {
    bytes[at] = static_cast<char>(value & 0xFFU);
    bytes[at + 1] = static_cast<char>(value >> 8U);
}

inline void PutDoubleWord(std::string& bytes, std::size_t at, std::uint32_t value) {
    PutWord(bytes, at, static_cast<std::uint16_t>(value & 0xFFFFU));
    PutWord(bytes, at + 2, static_cast<std::uint16_t>(value >> 16U));
}

inline std::string Words(std::initializer_list<std::uint16_t> words) {
    std::string bytes(words.size() * 2, '\0');
    std::size_t at = 0;
    for (const std::uint16_t word : words) {
        PutWord(bytes, at, word);
        at += 2;
    }
    return bytes;
}

inline std::string RiffChunk(std::string_view id, const std::string& data) {
    std::string chunk(id);
    chunk.resize(8);
    PutDoubleWord(chunk, 4, static_cast<std::uint32_t>(data.size()));
    chunk += data;
    if (data.size() % 2 != 0) {
        chunk.push_back('\0');
    }
    return chunk;
}

inline std::string RiffList(std::string_view type, const std::string& chunks) {
    return RiffChunk("LIST", std::string(type) + chunks);
}

/// One drum kit preset (bank 128, preset 0) whose zone plays instrument 0 at note 36; the
/// instrument plays a stereo pair there: sample 0 (left, partner 1) and sample 1 (right,
/// partner 0), each of 100 data points and the 46 of silence after them.
inline std::string SmallSoundFont() {
    constexpr std::uint16_t kKeyRange = 43;
    constexpr std::uint16_t kInstrument = 41;
    constexpr std::uint16_t kSampleId = 53;
    constexpr std::uint16_t kNote36 = 36 | (36 << 8);
    const auto presetHeader = [](std::string_view name, std::uint16_t bank, std::uint16_t bag) {
        std::string record(name);
        record.resize(20);
        record += Words({0, bank, bag}) + std::string(12, '\0');
        return record;
    };
    const auto instrumentHeader = [](std::string_view name, std::uint16_t bag) {
        std::string record(name);
        record.resize(20);
        return record + Words({bag});
    };
    const auto sampleHeader = [](std::string_view name, std::uint32_t start, std::uint32_t end,
                                 std::uint16_t link, std::uint16_t type) {
        std::string record(name);
        record.resize(46);
        PutDoubleWord(record, 20, start);
        PutDoubleWord(record, 24, end);
        PutDoubleWord(record, 28, start);
        PutDoubleWord(record, 32, end);
        PutDoubleWord(record, 36, 48000);
        record[40] = 60;
        PutWord(record, 42, link);
        PutWord(record, 44, type);
        return record;
    };
    const std::string modulatorTerminal(10, '\0');
    const std::string pdta =
        RiffChunk("phdr", presetHeader("Kit", 128, 0) + presetHeader("EOP", 0, 1)) +
        RiffChunk("pbag", Words({0, 0, 2, 0})) + RiffChunk("pmod", modulatorTerminal) +
        RiffChunk("pgen", Words({kKeyRange, kNote36, kInstrument, 0, 0, 0})) +
        RiffChunk("inst", instrumentHeader("Kick", 0) + instrumentHeader("EOI", 2)) +
        RiffChunk("ibag", Words({0, 0, 2, 0, 4, 0})) + RiffChunk("imod", modulatorTerminal) +
        RiffChunk("igen", Words({kKeyRange, kNote36, kSampleId, 0, kKeyRange, kNote36, kSampleId, 1,
                                 0, 0})) +
        RiffChunk("shdr", sampleHeader("KickL", 0, 100, 1, 4) +
                              sampleHeader("KickR", 146, 246, 0, 2) +
                              sampleHeader("EOS", 0, 0, 0, 0));
    std::string samples(2 * (246 + 46), '\0');
    for (std::size_t i = 0; i < 100; ++i) {
        PutWord(samples, 2 * i, static_cast<std::uint16_t>(i * 300));
        PutWord(samples, 2 * (146 + i), static_cast<std::uint16_t>(i * 300));
    }
    const std::string info = RiffChunk("ifil", Words({2, 1})) + RiffChunk("INAM", "Small kit");
    const std::string body = std::string("sfbk") + RiffList("INFO", info) +
                             RiffList("sdta", RiffChunk("smpl", samples)) + RiffList("pdta", pdta);
    return RiffChunk("RIFF", body);
}

/// Where the data of the first chunk `id` starts in a RIFF file's bytes.
inline std::size_t ChunkData(const std::string& bytes, std::string_view id) {
    for (std::size_t at = 12; at + 8 <= bytes.size();) {
        const std::string_view found(bytes.data() + at, 4);
        const auto size = static_cast<std::size_t>(
            static_cast<unsigned char>(bytes[at + 4]) |
            (static_cast<unsigned char>(bytes[at + 5]) << 8U) |
            (static_cast<std::size_t>(static_cast<unsigned char>(bytes[at + 6])) << 16U) |
            (static_cast<std::size_t>(static_cast<unsigned char>(bytes[at + 7])) << 24U));
        if (found == id) {
            return at + 8;
        }
        // Into a list, past any other chunk.
        at += found == "LIST" || found == "RIFF" ? 12 : 8 + size + (size % 2);
    }
    throw std::runtime_error("no chunk " + std::string(id));
}

/// Sets the 16-bit field at `offset` of record `record` of the chunk `id`.
inline void SetRecordWord(std::string& bytes, std::string_view id, std::size_t recordSize,
                          std::size_t record, std::size_t offset, std::uint16_t value) {
    PutWord(bytes, ChunkData(bytes, id) + record * recordSize + offset, value);
}

} // namespace tamboro::test_support
