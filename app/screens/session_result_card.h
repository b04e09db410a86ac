#pragma once

#include "app/listen/stroke_judge.h"
#include "platform/component.h"
#include "platform/ui.h"

#include <array>
#include <string>
#include <vector>

namespace tamboro {

class PlayAlongListener;

/// After a play-along session, a card over the notation with its result: the session's
/// share on time, one row per drum (strokes hit of those asked for, mean offset and spread)
/// and a histogram of the offsets, 10 ms a bar from 60 ms early to 60 ms late. Hidden while
/// a session runs, before the first, and once dismissed (a tap on the card or its close
/// control) until the next session ends.
class SessionResultCard : public platform::Component {
public:
    static constexpr int VOICE_ROWS = 5;
    static constexpr int BINS = 13;
    static constexpr double BIN_MS = 10.0;

    platform::Ref<platform::SceneObject> card;
    platform::Ref<platform::Label> title;
    std::array<platform::Ref<platform::Label>, VOICE_ROWS> voiceRows;
    /// The histogram's bars, left (early) to right (late); each grows up from `barsBottom`
    /// (pixels from the card's top) to at most `barsHeight`.
    std::array<platform::Ref<platform::SpriteImage>, BINS> bars;
    float barsBottom = 0.0f;
    float barsHeight = 0.0f;

    /// The bin of an offset: 10 ms wide around 0, the outer ones holding everything beyond.
    static int BinOf(double offsetMs);
    /// How many played strokes fall in each bin.
    static std::array<int, BINS> Histogram(const StrokeJudge& judge);
    /// "hi-hat: 14 of 16 hit, +3 ± 8 ms", one per drum in the order first asked for.
    static std::vector<std::string> VoiceLines(const StrokeJudge& judge);

    /// Puts the card away until the next session's result.
    void Dismiss() { dismissed = true; }

protected:
    void Update() override;

private:
    void Show(const PlayAlongListener& listener);

    std::string shownHeading;
    std::size_t shownStrokes = 0;
    bool dismissed = false;
};

} // namespace tamboro
