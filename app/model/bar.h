#pragma once

#include "app/model/note_length.h"
#include "app/model/picker_settings.h"
#include "app/model/quarter_data.h"
#include "app/model/variation_data.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace tamboro {

inline constexpr std::size_t QUARTERS_PER_BAR = 4;
inline constexpr std::size_t SLOTS_PER_BAR = QUARTERS_PER_BAR * SLOTS_PER_QUARTER;

/// The two beat lists of a variation.
enum class BeatList : std::int32_t {
    even, // evenData: quarters 1 and 3
    odd,  // oddData: quarters 2 and 4
};

/// The list that quarter position `position` (0..3) reads: even positions the even list.
constexpr BeatList ListForPosition(std::size_t position) {
    return position % 2 == 0 ? BeatList::even : BeatList::odd;
}

/// `evenData` or `oddData` of `variation`.
const std::vector<QuarterData>& BeatsOf(const VariationData& variation, BeatList list);

/// Where the beat at one quarter position of a bar came from.
struct BarPosition {
    BeatList list = BeatList::even;
    std::int32_t index = 0;

    bool operator==(const BarPosition&) const = default;
};

/// One row of a bar: sixteen slots; slot s is entry s % 4 of the beat at position s / 4 (a
/// triplet beat leaves its fourth entry empty).
using BarRow = std::array<NoteLength, SLOTS_PER_BAR>;

/// How each slot of one drum is struck over a bar.
using BarHitRow = std::array<Hit, SLOTS_PER_BAR>;

/// One stroke of a bar: what a player is expected to play, and when.
struct BarStroke {
    std::size_t slot = 0; // 0..15: entry slot % 4 of the beat at position slot / 4
    Drum drum = Drum::snare;
    Hit hit = Hit::normal;
    double beat = 0.0;                    // where it falls in the bar, in quarter beats, as
                                          // written (before any swing)
    BeatGrid grid = BeatGrid::sixteenths; // of the beat it belongs to

    bool operator==(const BarStroke&) const = default;
};

/// One 4/4 bar assembled by BuildBar.
struct Bar {
    BarRow hihats{};
    BarRow hihatRests{};
    BarRow snare{};
    BarRow kick{};
    BarRow rest{};
    std::array<BarHitRow, DRUM_COUNT> hits{}; // every drum's strokes, by DrumIndex
    std::array<BarPosition, QUARTERS_PER_BAR> positions{};
    std::array<BeatGrid, QUARTERS_PER_BAR> grids{}; // of the beat at each position

    /// The grid of the beat that bar slot `slot` (0..15) belongs to.
    BeatGrid GridAt(std::size_t slot) const { return grids[slot / SLOTS_PER_QUARTER]; }

    /// Where bar slot `slot` falls, in quarter beats from the bar's start, as written: its
    /// position plus SlotFraction of its beat's grid (a triplet's second note at 1/3).
    double SlotBeat(std::size_t slot) const {
        return static_cast<double>(slot / SLOTS_PER_QUARTER) +
               SlotFraction(GridAt(slot), slot % SLOTS_PER_QUARTER);
    }

    /// The row of `voice`; empty for BeatType::none.
    std::span<const NoteLength> Row(BeatType voice) const { return VoiceRow(*this, voice); }

    /// How `drum` strikes each slot of the bar.
    const BarHitRow& Hits(Drum drum) const { return hits[DrumIndex(drum)]; }

    /// Every stroke of the bar, in slot order, and within a slot in the order of ALL_DRUMS.
    /// Ghost notes are strokes too. The one list that players, judges and exports read.
    std::vector<BarStroke> Strokes() const;

    bool operator==(const Bar&) const = default;
};

/// The bar rule, the one place that turns a variation and four picker indexes into a bar:
/// position 0 takes evenData[quarterOne], 1 oddData[quarterTwo], 2 evenData[quarterThree],
/// 3 oddData[quarterFour], and each row is the four beats' rows in position order. An index
/// outside its list logs an error and yields nothing; a bar is never built from it.
/// @code
///   if (const std::optional<Bar> bar = BuildBar(variation, PickerSettings(0, 0, 0, 0))) {
///       Play(bar->kick);
///   }
/// @endcode
std::optional<Bar> BuildBar(const VariationData& variation, const PickerSettings& pickers);

} // namespace tamboro
