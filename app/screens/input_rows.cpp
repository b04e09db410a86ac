/*
 * Holds the input rows as data: a row ties a label and its numbers to functions that read a
 * PracticeSettings, write it and turn the value into text. Rows with no number of their own here
 * use Nothing and Keep with a fixed text, and LevelMeterText supplies the meter string for a live
 * level.
 */
#include "app/screens/input_rows.h"

#include <algorithm>
#include <cmath>
#include <fmt/format.h>

namespace tamboro {
namespace {

using P = PracticeSettings;

constexpr int METER_DOTS = 6;
constexpr double METER_FLOOR_DB = -60.0;

std::string OnOff(std::int32_t value) {
    return value != 0 ? "On" : "Off";
}
std::string Decibels(std::int32_t value) {
    // The sign is written for zero too: "+0 dB".
    return fmt::format("{:+} dB", value);
}
std::string Percent(std::int32_t value) {
    return fmt::format("{} %", value);
}
std::string Milliseconds(std::int32_t value) {
    return fmt::format("{:+} ms", value);
}
// Goes through LevelMeterText so that the row's first text matches what the meter says without a
// level.
std::string NoLevelYet(std::int32_t) {
    return LevelMeterText(std::nullopt);
}
std::string NoPortYet(std::int32_t) {
    return "None";
}
std::string DrumKeys(std::int32_t) {
    return "F J K";
}
std::int32_t Nothing(const P&) {
    return 0;
}
// Drops the value, so stepping such a row leaves the settings as they were.
void Keep(P&, std::int32_t) {}

} // namespace

std::string LevelMeterText(std::optional<double> levelDb, bool strokeHeard) {
    if (!levelDb) {
        return "Off";
    }
    // Each dot stands for 60 / 6 = 10 dB. At -34 dB, 26 / 10 = 2.6 floors to two filled dots;
    // below -60 dB the negative result clamps to none, and above 0 dB it clamps to six.
    const double filled = (*levelDb - METER_FLOOR_DB) / (-METER_FLOOR_DB / METER_DOTS);
    const int dots = std::clamp(static_cast<int>(std::floor(filled)), 0, METER_DOTS);
    std::string meter;
    for (int i = 0; i < METER_DOTS; ++i) {
        meter += i < dots ? "\u25CF" : "\u25CB";
    }
    return strokeHeard ? meter + " heard" : meter;
}

const std::vector<PracticeSectionManager::Row>& InputRows() {
    // Built on the first call and shared by later ones. The lambdas capture nothing and act only
    // on the settings passed in, so one table serves any PracticeSettings object.
    static const std::vector<PracticeSectionManager::Row> rows = {
        {FIRST_INPUT_ROW, "Microphone", "", 0, 1, 1,
         [](const P& p) { return static_cast<std::int32_t>(p.microphoneOn); },
         [](P& p, std::int32_t v) { p.microphoneOn = v != 0; }, OnOff,
         PracticeSectionManager::Control::toggle},
        {"MicrophoneGain", "Mic gain", "", -20, 40, 2,
         [](const P& p) { return p.microphoneGainDb; },
         [](P& p, std::int32_t v) { p.microphoneGainDb = v; }, Decibels},
        {"MicrophoneThreshold", "Mic threshold", "", 5, 100, 5,
         [](const P& p) { return p.microphoneThresholdPercent; },
         [](P& p, std::int32_t v) { p.microphoneThresholdPercent = v; }, Percent},
        {MICROPHONE_LEVEL_ROW, "Mic level", "", 0, 0, 0, Nothing, Keep, NoLevelYet},
        {"MicrophoneLatency", "Mic latency", "", -P::MAX_LATENCY_MS, P::MAX_LATENCY_MS, 5,
         [](const P& p) { return p.microphoneLatencyMs; },
         [](P& p, std::int32_t v) { p.microphoneLatencyMs = v; }, Milliseconds},
        {MIDI_PORT_ROW, "MIDI kit", "", 0, 1, 1, Nothing, Keep, NoPortYet,
         PracticeSectionManager::Control::midiPort},
        {"MidiLatency", "MIDI kit latency", "", -P::MAX_LATENCY_MS, P::MAX_LATENCY_MS, 5,
         [](const P& p) { return p.midiLatencyMs; },
         [](P& p, std::int32_t v) { p.midiLatencyMs = v; }, Milliseconds},
        {"DrumKeys", "Kick, snare, hi-hat", "", 0, 0, 0, Nothing, Keep, DrumKeys},
    };
    return rows;
}

} // namespace tamboro
