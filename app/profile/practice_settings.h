#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tamboro {

/// How the gap click silences bars.
enum class GapMode : std::int32_t {
    off = 0,
    pattern = 1, ///< play `gapPlayBars`, mute `gapMuteBars`, over and over
    random = 2,  ///< each bar muted with a chance of `gapChancePercent`
};

/// The practice tools' settings, kept apart from the player record so that its stored
/// members stay as they are. The defaults leave play-along as it was before these tools.
/// The fields are, in this order, the members of the stored JSON object.
struct PracticeSettings {
    static constexpr std::int32_t MAX_COUNT_IN_BARS = 2;
    static constexpr std::int32_t STRAIGHT_SWING = 50;
    static constexpr std::int32_t TRIPLET_SWING = 66;
    static constexpr std::int32_t DOTTED_SWING = 75;
    static constexpr std::int32_t MAX_LATENCY_MS = 150;

    std::int32_t countInBars = 0;
    /// Where the off-beat eighth falls, in percent of the beat (used while "Swing Beat" is
    /// on); 66 stands for the triplet's exact two thirds.
    std::int32_t swingPercent = TRIPLET_SWING;
    std::int32_t gapMode = static_cast<std::int32_t>(GapMode::off);
    std::int32_t gapPlayBars = 2;
    std::int32_t gapMuteBars = 1;
    std::int32_t gapChancePercent = 30;
    bool gapMutesDrums = false;
    bool trainerEnabled = false;
    std::int32_t trainerStartTempo = 80;
    std::int32_t trainerStep = 5;
    std::int32_t trainerEveryBars = 2;
    /// When above 0, the trainer steps every this many minutes instead of every N bars.
    std::int32_t trainerEveryMinutes = 0;
    std::int32_t trainerTargetTempo = 120;
    /// At the target: false holds it, true starts over from the start tempo.
    bool trainerStartsOver = false;
    /// When above 0 (by bars), only bars played at least this share on time (percent)
    /// count toward the next step.
    std::int32_t trainerMinOnTimePercent = 0;
    /// Moves what the screen shows against what is heard; positive shows it later.
    std::int32_t latencyOffsetMs = 0;
    /// The MIDI kit to listen to: the first ALSA input port whose name holds this text;
    /// empty listens to none.
    std::string midiInputPort;
    /// How late the kit's strokes arrive, taken off each one before it is judged.
    std::int32_t midiLatencyMs = 0;
    /// Whether the microphone listens for strokes (any stroke: it hears no drum apart).
    bool microphoneOn = false;
    /// Gain on the microphone's audio before strokes are looked for, in dB.
    std::int32_t microphoneGainDb = 0;
    /// How sure the onset detector must be that a stroke started, in percent: higher hears
    /// fewer, louder strokes.
    std::int32_t microphoneThresholdPercent = 30;
    /// How late the microphone's strokes arrive, taken off each one before it is judged.
    std::int32_t microphoneLatencyMs = 0;

    template <class Visitor>
    void VisitFields(Visitor& visit) {
        visit("countInBars", countInBars);
        visit("swingPercent", swingPercent);
        visit("gapMode", gapMode);
        visit("gapPlayBars", gapPlayBars);
        visit("gapMuteBars", gapMuteBars);
        visit("gapChancePercent", gapChancePercent);
        visit("gapMutesDrums", gapMutesDrums);
        visit("trainerEnabled", trainerEnabled);
        visit("trainerStartTempo", trainerStartTempo);
        visit("trainerStep", trainerStep);
        visit("trainerEveryBars", trainerEveryBars);
        visit("trainerEveryMinutes", trainerEveryMinutes);
        visit("trainerTargetTempo", trainerTargetTempo);
        visit("trainerStartsOver", trainerStartsOver);
        visit("trainerMinOnTimePercent", trainerMinOnTimePercent);
        visit("latencyOffsetMs", latencyOffsetMs);
        visit("midiInputPort", midiInputPort);
        visit("midiLatencyMs", midiLatencyMs);
        visit("microphoneOn", microphoneOn);
        visit("microphoneGainDb", microphoneGainDb);
        visit("microphoneThresholdPercent", microphoneThresholdPercent);
        visit("microphoneLatencyMs", microphoneLatencyMs);
    }

    GapMode Gap() const { return static_cast<GapMode>(gapMode); }
    /// The off-beat eighth's place in the beat, 0.5..0.75 (66 % reads as 2/3).
    double SwingFraction() const;

    /// Brings every field into its range; returns one text per field that was changed.
    std::vector<std::string> Normalise();
};

} // namespace tamboro
