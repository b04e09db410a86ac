#pragma once

#include "app/model/bar.h"
#include "app/model/onset_codes.h"

#include <array>
#include <string>

namespace tamboro::test_support {

/// A bar of four beats written as onset strings per quarter, e.g. {"x-x-", ...}, a quarter
/// of three-letter strings ("xxx") on the triplet grid; rows coded as the catalogue loader
/// codes them.
inline Bar BarFromOnsets(const std::array<std::string, 4>& hihat,
                         const std::array<std::string, 4>& snare,
                         const std::array<std::string, 4>& kick) {
    Bar bar;
    const auto onsets = [](const std::string& text) {
        return *ParseOnsets(text.size() == TRIPLET_SLOTS ? text + "-" : text);
    };
    for (std::size_t quarter = 0; quarter < 4; ++quarter) {
        const BeatGrid grid =
            hihat[quarter].size() == TRIPLET_SLOTS ? BeatGrid::triplets : BeatGrid::sixteenths;
        bar.grids[quarter] = grid;
        const QuarterData beat = QuarterFromOnsets(onsets(hihat[quarter]), onsets(snare[quarter]),
                                                   onsets(kick[quarter]), grid);
        for (std::size_t slot = 0; slot < 4; ++slot) {
            const std::size_t s = quarter * 4 + slot;
            bar.hihats[s] = beat.hihats[slot];
            bar.hihatRests[s] = beat.hihatRests[slot];
            bar.snare[s] = beat.snare[slot];
            bar.kick[s] = beat.kick[slot];
            bar.rest[s] = beat.rest[slot];
            for (const Drum drum : ALL_DRUMS) {
                bar.hits[DrumIndex(drum)][s] = beat.Hits(drum)[slot];
            }
        }
    }
    return bar;
}

} // namespace tamboro::test_support
