#include "app/screens/tempo_text.h"

#include <fmt/format.h>

namespace tamboro {
namespace {

constexpr std::string_view QUARTER_NOTE = "\u2669";
constexpr std::string_view EIGHTH_NOTE = "\u266a";
// No common font draws a lone sixteenth note; the beamed pair names sixteenths.
constexpr std::string_view SIXTEENTH_NOTES = "\u266c";

int ClicksPerQuarter(int rate) {
    switch (rate) {
    case 1:
        return 2;
    case 2:
        return 4;
    default:
        return 1;
    }
}

} // namespace

std::string_view ClickNoteGlyph(int rate) {
    switch (rate) {
    case 1:
        return EIGHTH_NOTE;
    case 2:
        return SIXTEENTH_NOTES;
    default:
        return QUARTER_NOTE;
    }
}

std::string ClickTempoText(int clicksPerMinute, int rate) {
    return fmt::format("{} = {}", ClickNoteGlyph(rate), clicksPerMinute);
}

std::string QuarterTempoText(int clicksPerMinute, int rate) {
    const int perQuarter = ClicksPerQuarter(rate);
    if (perQuarter == 1) {
        return {};
    }
    // Quarters of a click are exact in two decimals; trailing zeros are dropped.
    std::string tempo = fmt::format("{:.2f}", static_cast<double>(clicksPerMinute) / perQuarter);
    while (tempo.back() == '0') {
        tempo.pop_back();
    }
    if (tempo.back() == '.') {
        tempo.pop_back();
    }
    return fmt::format("{} = {}", QUARTER_NOTE, tempo);
}

} // namespace tamboro
