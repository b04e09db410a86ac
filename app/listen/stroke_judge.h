#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tamboro {

/// Where a hit came from; each input has its own latency.
enum class HitInput { keyboard, midi, microphone };
inline constexpr std::size_t HIT_INPUTS = 3;

/// The voice name that matches every stroke (a microphone hears strokes, not drums).
inline constexpr const char* ANY_VOICE = "any";

/// One stroke the bar expects, at the time it sounds on the audio clock.
struct ExpectedStroke {
    std::string voice;    ///< "kick", "snare", "hihat", ... or ANY_VOICE
    double seconds = 0.0; ///< audio-clock seconds (the stroke's sample / sample rate)
    std::int64_t bar = 0; ///< the bar it belongs to, 0 = the first after any count-in
};

/// One hit of the player, at the time it was heard on the audio clock.
struct PlayedHit {
    std::string voice;
    double seconds = 0.0; ///< audio-clock seconds, before the input's latency is taken off
    int velocity = 100;   ///< MIDI velocity 1..127 (keyboard and microphone: 100)
    HitInput input = HitInput::keyboard;
};

enum class Grade { perfect, good, early, late, missed };

/// How one expected stroke was played.
struct Judgement {
    Grade grade = Grade::missed;
    double offsetMs = 0.0;          ///< hit minus stroke, after latency; 0 when missed
    std::optional<std::size_t> hit; ///< index of the hit that played it (order of AddHit)
    bool judged = false;            ///< false while its window is still open and unplayed
};

/// What a run of strokes adds up to.
struct JudgeSummary {
    std::size_t strokes = 0;
    std::size_t perfect = 0;
    std::size_t good = 0;
    std::size_t early = 0;
    std::size_t late = 0;
    std::size_t missed = 0;
    std::size_t extras = 0;     ///< hits that played no stroke (whole session only)
    double onTimePercent = 0.0; ///< perfect and good, of all strokes
    double meanOffsetMs = 0.0;  ///< of the strokes played (perfect, good, early, late)
    double spreadMs = 0.0;      ///< standard deviation of those offsets
    std::size_t Played() const { return perfect + good + early + late; }
};

/// Matches each expected stroke to the nearest hit of its voice (a hit of ANY_VOICE plays
/// the nearest stroke of any voice; strokes of ANY_VOICE take hits of every voice). A stroke's
/// window reaches halfway to its neighbours of the same voice, at most MATCH_WINDOW_MS either side,
/// so a hit belongs to one stroke at most: within PERFECT_MS it is perfect, within GOOD_MS good,
/// else early or late; a stroke whose window closes unplayed is missed. A second hit in a
/// window takes the stroke only when it is closer; the other becomes an extra, as does a
/// hit outside every window. Works as hits arrive (the play-along screen) or on a whole
/// take at once (`tamboro score`): the same rules either way.
/// @code
///   StrokeJudge judge;
///   judge.AddStroke({"snare", 1.0, 0});
///   judge.AddHit({"snare", 1.012, 100, HitInput::midi}); // perfect, +12 ms
///   judge.Finish();
/// @endcode
class StrokeJudge {
public:
    static constexpr double PERFECT_MS = 20.0;
    static constexpr double GOOD_MS = 40.0;
    static constexpr double MATCH_WINDOW_MS = 150.0;

    /// Latency of each input in milliseconds: a hit is taken as played that much earlier.
    void SetLatencyMs(HitInput input, double ms);
    double LatencyMs(HitInput input) const;

    /// Adds a stroke; strokes come in time order and their bars never go back (a stroke
    /// earlier than the last, or of an earlier bar, is refused: returns false), as does a
    /// second stroke of one voice within a millisecond.
    bool AddStroke(ExpectedStroke stroke);
    /// Judges a hit at once; returns the stroke it played, if any.
    std::optional<std::size_t> AddHit(const PlayedHit& hit);
    /// Marks missed every unplayed stroke whose window has closed by `seconds`; returns how
    /// many were judged by this call.
    std::size_t CloseUntil(double seconds);
    /// Closes every window (the end of a take or a session).
    void Finish();

    const std::vector<ExpectedStroke>& Strokes() const { return strokes; }
    const std::vector<Judgement>& Judgements() const { return judgements; }
    const std::vector<PlayedHit>& Hits() const { return hits; }
    std::size_t Extras() const;
    /// Whether hit `hit` (order of AddHit) plays a stroke now.
    bool PlaysAStroke(std::size_t hit) const { return hit < hitPlays.size() && hitPlays[hit]; }

    /// Every stroke judged so far.
    JudgeSummary Summary() const;
    /// The judged strokes of one voice (extras are not split by voice).
    JudgeSummary VoiceSummary(const std::string& voice) const;
    /// The judged strokes of one bar.
    JudgeSummary BarSummary(std::int64_t bar) const;
    /// On-time strokes in a row up to the last judged stroke (in stroke order).
    std::size_t Streak() const;
    std::size_t BestStreak() const;

    static Grade GradeOf(double offsetMs);
    static bool OnTime(Grade grade) { return grade == Grade::perfect || grade == Grade::good; }

private:
    struct VoiceStrokes {
        std::string voice;
        std::vector<std::size_t> strokes; ///< indices into strokes, in time order
    };
    VoiceStrokes* FindVoice(const std::string& voice);
    const VoiceStrokes* FindVoice(const std::string& voice) const;
    /// The stroke of `voice` whose window holds `at` (seconds), if any.
    std::optional<std::size_t> InWindow(const VoiceStrokes& voice, double at) const;
    /// The window of the `place`-th stroke of `voice`, in seconds.
    std::pair<double, double> Window(const VoiceStrokes& voice, std::size_t place) const;
    template <class Pick>
    JudgeSummary SummaryOf(Pick pick, std::size_t from, std::size_t to) const;

    std::array<double, HIT_INPUTS> latencyMs{};
    std::vector<ExpectedStroke> strokes;
    std::vector<Judgement> judgements;
    std::vector<PlayedHit> hits;
    std::vector<bool> hitPlays; ///< per hit: it plays a stroke now
    std::vector<VoiceStrokes> voices;
    std::size_t firstOpen = 0;     ///< strokes before it are judged for good
    std::size_t settledStreak = 0; ///< the streak at the end of those strokes
    std::size_t settledBest = 0;
};

} // namespace tamboro
