#pragma once

#include "app/listen/drum_note_map.h"
#include "app/listen/stroke_judge.h"
#include "platform/component.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace tamboro {

class SettingsManager;
class SoundPlayer;

/// Listens while play-along plays: the strokes of each bar as the sound player plays them
/// are expected, and the player's drum strokes of the frame (keyboard, MIDI, microphone:
/// the engine's pad hits) are judged against them on the clock the player hears. A session
/// runs from play-along's start to its stop; its result stays until the next one starts.
class PlayAlongListener : public platform::Component {
public:
    /// Authored reference (the global-logic window's builder sets it).
    SoundPlayer* soundPlayer = nullptr;
    /// The settings hub; when not set (or gone), SettingsManager::Instance() is asked.
    platform::Ref<SettingsManager> settings;
    /// Which voice each drum note plays.
    DrumNoteMap noteMap = DrumNoteMap::GeneralMidi();

    /// Whether a session is being judged now.
    bool Listening() const { return listening; }
    /// The session under way, or the last one; null before the first.
    const StrokeJudge* Judge() const { return judge ? &*judge : nullptr; }
    /// The engine frame in which stroke `stroke` of Judge() was judged (0: not yet).
    std::uint64_t JudgedFrame(std::size_t stroke) const;
    /// The engine frame in which hit `hit` of Judge() arrived.
    std::uint64_t HitFrame(std::size_t hit) const;
    /// The notation slot (0..15) of stroke `stroke` of Judge().
    int StrokeSlot(std::size_t stroke) const;
    /// The session's summary so far (a tempo change by hand restarts the judging; the parts
    /// add up here).
    JudgeSummary SessionSummary() const;
    /// The last bar every stroke of which has been judged, counted from the first bar after
    /// the count-in; nullopt before the first.
    std::optional<std::int64_t> LastJudgedBar() const;

protected:
    void Update() override;

private:
    void BeginSession();
    void EndSession();
    void RestartJudging();
    void PlanBarsUpTo(std::int64_t clockBar);
    double SecondsAt(double beat) const;
    void MarkJudged();
    SettingsManager* Hub() const;

    bool listening = false;
    bool anyStroke = false;   ///< the microphone listens: its hits play any drum's stroke
    double lastSeconds = 0.0; ///< the judging clock at the last frame
    std::optional<StrokeJudge> judge;
    std::vector<int> slots;                 ///< per stroke of judge
    std::vector<std::uint64_t> judgedAt;    ///< per stroke of judge: frame, 0 not yet
    std::vector<std::uint64_t> hitFrames;   ///< per hit of judge: the frame it arrived in
    std::size_t unmarked = 0;               ///< strokes before it all have a frame
    std::vector<JudgeSummary> earlierParts; ///< judged before a restart this session
    // The clock's bars planned so far: where each starts (seconds since the clock's beat 0
    // of the judging part) and the tempo it plays at.
    std::int64_t firstClockBar = 0;
    std::vector<double> barSeconds;
    std::vector<double> barTempo;
};

/// `a` and `b` together, as if their strokes had been judged as one run.
JudgeSummary CombineSummaries(const JudgeSummary& a, const JudgeSummary& b);

} // namespace tamboro
