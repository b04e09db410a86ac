/*
 * Shows how the last play-along session went, polled from the listener on each update. Update
 * finds the listener through the global logic, decides whether the card is up and, while it is,
 * calls Show. The drum rows and the histogram are both worked out from the listener's StrokeJudge,
 * while the heading uses the listener's own session summary.
 */
#include "app/screens/session_result_card.h"

#include "app/listen/play_along_listener.h"
#include "app/shell/global_logic_activator.h"

#include <algorithm>
#include <cmath>
#include <fmt/format.h>

namespace tamboro {
namespace {

std::string DrumName(const std::string& voice) {
    if (voice == ANY_VOICE) {
        return "strokes";
    }
    return voice == "hihat" ? "hi-hat" : voice;
}

} // namespace

int SessionResultCard::BinOf(double offsetMs) {
    // Rounds to the nearest bin and shifts by 6, so bin 6 is centred on 0: -14 ms gives -1 + 6 =
    // 5, 25 ms rounds away from zero to 3 and gives 9, and 200 ms gives 26, clamped to 12.
    const auto bin = static_cast<int>(std::lround(offsetMs / BIN_MS)) + BINS / 2;
    return std::clamp(bin, 0, BINS - 1);
}

std::array<int, SessionResultCard::BINS> SessionResultCard::Histogram(const StrokeJudge& judge) {
    std::array<int, BINS> counts{};
    for (const Judgement& judgement : judge.Judgements()) {
        // Missed and unjudged strokes stay out, so the bins add up to the judged hits, not to the
        // strokes asked for.
        if (judgement.judged && judgement.hit) {
            ++counts[static_cast<std::size_t>(BinOf(judgement.offsetMs))];
        }
    }
    return counts;
}

std::vector<std::string> SessionResultCard::VoiceLines(const StrokeJudge& judge) {
    std::vector<std::string> voices;
    for (const ExpectedStroke& stroke : judge.Strokes()) {
        if (std::find(voices.begin(), voices.end(), stroke.voice) == voices.end()) {
            voices.push_back(stroke.voice);
        }
    }
    std::vector<std::string> lines;
    for (const std::string& voice : voices) {
        const JudgeSummary summary = judge.VoiceSummary(voice);
        if (summary.strokes == 0) {
            continue;
        }
        std::string line =
            fmt::format("{}: {} of {} hit", DrumName(voice), summary.Played(), summary.strokes);
        // A drum without a hit has no offset to report, so its line ends after "0 of 16 hit".
        if (summary.Played() > 0) {
            line +=
                fmt::format(", {:+.0f} \u00B1 {:.0f} ms", summary.meanOffsetMs, summary.spreadMs);
        }
        lines.push_back(line);
    }
    return lines;
}

void SessionResultCard::Show(const PlayAlongListener& listener) {
    const StrokeJudge& judge = *listener.Judge();
    const JudgeSummary session = listener.SessionSummary();
    const std::string heading =
        fmt::format("Result: {:.0f} % on time, {:+.0f} \u00B1 {:.0f} ms", session.onTimePercent,
                    session.meanOffsetMs, session.spreadMs);
    // The card changes only when a session ends: it is filled once for each.
    if (heading == shownHeading && judge.Strokes().size() == shownStrokes) {
        return;
    }
    shownHeading = heading;
    shownStrokes = judge.Strokes().size();
    if (platform::Label* label = title.Get()) {
        label->SetText(heading);
    }
    const std::vector<std::string> lines = VoiceLines(judge);
    for (std::size_t row = 0; row < voiceRows.size(); ++row) {
        if (platform::Label* label = voiceRows[row].Get()) {
            // Rows past the last line are blanked, so a session with fewer drums leaves no old
            // text; lines past the fifth are dropped.
            label->SetText(row < lines.size() ? lines[row] : "");
        }
    }
    const std::array<int, BINS> counts = Histogram(judge);
    // The floor of 1 avoids dividing by zero when nothing was hit. The fullest bin reaches
    // barsHeight: at 60 pixels and 12 hits there, a bin of 3 gets 15.
    const int most = std::max(1, *std::max_element(counts.begin(), counts.end()));
    for (std::size_t bin = 0; bin < bars.size(); ++bin) {
        platform::SpriteImage* bar = bars[bin].Get();
        auto* rect =
            bar != nullptr ? bar->Object().GetComponent<platform::RectTransform>() : nullptr;
        if (rect == nullptr) {
            continue;
        }
        // An empty bin keeps a sliver, so the axis reads as one line.
        const float height =
            std::max(4.0f, barsHeight * static_cast<float>(counts[bin]) / static_cast<float>(most));
        const glm::vec2 min = rect->OffsetMin();
        const glm::vec2 max = rect->OffsetMax();
        // Keeps the bar's left and right offsets; with barsBottom 100 and height 30 it spans -100
        // to -70.
        rect->SetOffsets({min.x, -barsBottom}, {max.x, -barsBottom + height});
    }
}

void SessionResultCard::Update() {
    const GlobalLogicActivator* globalLogic = GlobalLogicActivator::Instance();
    const PlayAlongListener* listener = globalLogic != nullptr ? globalLogic->listener : nullptr;
    const StrokeJudge* judge = listener != nullptr ? listener->Judge() : nullptr;
    if (listener != nullptr && listener->Listening()) {
        dismissed = false; // a new session brings its own card
    }
    // A judge is only ever obtained through a listener, so a non-null judge also vouches for the
    // listener used here and passed to Show.
    const bool shown =
        judge != nullptr && !listener->Listening() && judge->Summary().strokes > 0 && !dismissed;
    platform::SceneObject* object = card.Get();
    if (object == nullptr) {
        return;
    }
    if (object->ActiveSelf() != shown) {
        object->SetActive(shown);
    }
    if (shown) {
        Show(*listener);
    }
}

} // namespace tamboro
