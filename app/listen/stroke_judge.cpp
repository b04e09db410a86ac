/*
 * Grades played hits against expected strokes and adds the grades up. Strokes go in first, in time
 * order, and each voice keeps a list of indices into the shared stroke vector, from which the time
 * windows are worked out. A hit is judged the moment it is added, while closing up to a time turns
 * unplayed strokes whose windows have passed into misses. Judgements run parallel to strokes and
 * play flags parallel to hits, so an index into one holds for the other. Summaries and streaks are
 * computed on request from those vectors.
 */
#include "app/listen/stroke_judge.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace tamboro {
namespace {

constexpr double MS_PER_SECOND = 1000.0;
// Two strokes of one voice this close are one stroke.
constexpr double SAME_STROKE_SECONDS = 0.001;
// Offsets computed from seconds carry rounding; a window's edge belongs to it.
constexpr double EDGE_MS = 1e-6;

} // namespace

void StrokeJudge::SetLatencyMs(HitInput input, double ms) {
    // The enumerator is the array index, so its values must stay below HIT_INPUTS. A new latency
    // applies to hits added afterwards; offsets already judged are not recomputed.
    latencyMs[static_cast<std::size_t>(input)] = ms;
}

double StrokeJudge::LatencyMs(HitInput input) const {
    return latencyMs[static_cast<std::size_t>(input)];
}

Grade StrokeJudge::GradeOf(double offsetMs) {
    // The tolerance keeps edge hits inside: 1.02 s against 1.0 s may come out a hair above 20 ms
    // and is still perfect. The sign is looked at only beyond GOOD_MS, so -45 is early and +45
    // late.
    const double size = std::fabs(offsetMs) - EDGE_MS;
    if (size <= PERFECT_MS) {
        return Grade::perfect;
    }
    if (size <= GOOD_MS) {
        return Grade::good;
    }
    return offsetMs < 0.0 ? Grade::early : Grade::late;
}

StrokeJudge::VoiceStrokes* StrokeJudge::FindVoice(const std::string& voice) {
    // The pointer returned points into the voices vector and holds only until another voice is
    // added.
    const auto found = std::find_if(voices.begin(), voices.end(),
                                    [&voice](const VoiceStrokes& v) { return v.voice == voice; });
    return found != voices.end() ? &*found : nullptr;
}

const StrokeJudge::VoiceStrokes* StrokeJudge::FindVoice(const std::string& voice) const {
    return const_cast<StrokeJudge*>(this)->FindVoice(voice);
}

bool StrokeJudge::AddStroke(ExpectedStroke stroke) {
    // The binary searches by time and by bar rely on this order. Equal times pass, so a kick and a
    // snare can share one moment.
    if (!strokes.empty() &&
        (stroke.seconds < strokes.back().seconds || stroke.bar < strokes.back().bar)) {
        return false;
    }
    VoiceStrokes* voice = FindVoice(stroke.voice);
    if (voice == nullptr) {
        voices.push_back({stroke.voice, {}});
        // The pointer is taken after the push, which may have moved the elements.
        voice = &voices.back();
    } else if (!voice->strokes.empty() &&
               stroke.seconds - strokes[voice->strokes.back()].seconds < SAME_STROKE_SECONDS) {
        return false;
    }
    // The size before the push is the index the new stroke is about to get.
    voice->strokes.push_back(strokes.size());
    strokes.push_back(std::move(stroke));
    judgements.emplace_back();
    return true;
}

// Strokes of one voice at 1.0 and 1.1 s share the edge 1.05 s, while a lone one at 1.0 s reaches
// from 0.85 to 1.15 s. The latest stroke of a voice has full reach until its successor is added,
// so adding a stroke can shorten the window before it.
std::pair<double, double> StrokeJudge::Window(const VoiceStrokes& voice, std::size_t place) const {
    const double reach = MATCH_WINDOW_MS / MS_PER_SECOND;
    const double at = strokes[voice.strokes[place]].seconds;
    double before = reach;
    double after = reach;
    if (place > 0) {
        before = std::min(before, (at - strokes[voice.strokes[place - 1]].seconds) / 2.0);
    }
    if (place + 1 < voice.strokes.size()) {
        after = std::min(after, (strokes[voice.strokes[place + 1]].seconds - at) / 2.0);
    }
    return {at - before, at + after};
}

std::optional<std::size_t> StrokeJudge::InWindow(const VoiceStrokes& voice, double at) const {
    // Finds the first stroke at or after the time. Windows stop halfway to their neighbours, so
    // only that stroke and the one before it can hold the time; on a shared edge the earlier one
    // wins.
    const auto after = std::lower_bound(
        voice.strokes.begin(), voice.strokes.end(), at,
        [this](std::size_t stroke, double time) { return strokes[stroke].seconds < time; });
    const auto place = static_cast<std::size_t>(after - voice.strokes.begin());
    for (std::size_t candidate : {place - 1, place}) {
        if (candidate >= voice.strokes.size()) {
            continue; // place - 1 wrapped below zero, or past the last stroke
        }
        const auto [from, to] = Window(voice, candidate);
        if (at >= from && at <= to) {
            return voice.strokes[candidate];
        }
    }
    return std::nullopt;
}

std::optional<std::size_t> StrokeJudge::AddHit(const PlayedHit& hit) {
    const std::size_t hitIndex = hits.size();
    // Every hit is stored, even one that plays nothing, so indices follow the order of the calls.
    // The stored time keeps its latency; only the local time has it taken off: 1.030 s with 18 ms
    // of latency is judged at 1.012 s.
    hits.push_back(hit);
    hitPlays.push_back(false);
    const double at = hit.seconds - LatencyMs(hit.input) / MS_PER_SECOND;
    std::optional<std::size_t> chosen;
    if (const VoiceStrokes* any = FindVoice(ANY_VOICE)) {
        chosen = InWindow(*any, at); // strokes planned as any stroke take every hit
    } else if (hit.voice == ANY_VOICE) {
        // A hit of no drum in particular plays the nearest stroke of whichever drum.
        for (const VoiceStrokes& voice : voices) {
            const std::optional<std::size_t> candidate = InWindow(voice, at);
            // The comparison is strict, so at equal distance the voice added first keeps the hit.
            if (candidate && (!chosen || std::fabs(strokes[*candidate].seconds - at) <
                                             std::fabs(strokes[*chosen].seconds - at))) {
                chosen = candidate;
            }
        }
    } else if (const VoiceStrokes* own = FindVoice(hit.voice)) {
        chosen = InWindow(*own, at);
    }
    if (!chosen) {
        return std::nullopt;
    }
    Judgement& judgement = judgements[*chosen];
    const double offsetMs = (at - strokes[*chosen].seconds) * MS_PER_SECOND;
    // A tie keeps the hit that came first. With offsets of +30 and then -10 ms the second takes
    // the stroke, and the first is not offered to another. A stroke marked missed holds no hit, so
    // a hit that arrives late can still take it.
    if (judgement.hit && std::fabs(judgement.offsetMs) <= std::fabs(offsetMs)) {
        return std::nullopt; // the stroke keeps its closer hit; this one is an extra
    }
    if (judgement.hit) {
        hitPlays[*judgement.hit] = false;
    }
    judgement = Judgement{GradeOf(offsetMs), offsetMs, hitIndex, true};
    hitPlays[hitIndex] = true;
    return chosen;
}

std::size_t StrokeJudge::CloseUntil(double seconds) {
    std::size_t closed = 0;
    // Time order lets the loop stop at the first stroke not yet reached.
    for (std::size_t i = firstOpen; i < strokes.size() && strokes[i].seconds < seconds; ++i) {
        if (judgements[i].judged) {
            continue;
        }
        const VoiceStrokes& voice = *FindVoice(strokes[i].voice);
        // A voice's indices ascend, so the search lands exactly on this stroke's place in its
        // list.
        const auto place = static_cast<std::size_t>(
            std::lower_bound(voice.strokes.begin(), voice.strokes.end(), i) -
            voice.strokes.begin());
        // Strictly less, because a hit exactly on the window's edge still counts. A lone stroke at
        // 2.0 s is missed once the time passes 2.15 s.
        if (Window(voice, place).second < seconds) {
            judgements[i] = Judgement{Grade::missed, 0.0, std::nullopt, true};
            ++closed;
        }
    }
    // Strokes whose every possible window has closed are settled for good.
    const double settled = seconds - MATCH_WINDOW_MS / MS_PER_SECOND;
    // A played stroke waits here too, since a closer hit may still change its grade. An unjudged
    // stroke holds back all those after it, which keeps the streak in stroke order.
    while (firstOpen < strokes.size() && judgements[firstOpen].judged &&
           strokes[firstOpen].seconds < settled) {
        settledStreak = OnTime(judgements[firstOpen].grade) ? settledStreak + 1 : 0;
        settledBest = std::max(settledBest, settledStreak);
        ++firstOpen;
    }
    return closed;
}

void StrokeJudge::Finish() {
    CloseUntil(std::numeric_limits<double>::infinity());
}

// Recounted on each call, because a hit that played a stroke can later lose it to a closer one.
std::size_t StrokeJudge::Extras() const {
    return static_cast<std::size_t>(std::count(hitPlays.begin(), hitPlays.end(), false));
}

// Covers strokes from `from` up to but not including `to`, skipping unjudged ones. Extras stay 0,
// as hits outside every window belong to no stroke.
template <class Pick>
JudgeSummary StrokeJudge::SummaryOf(Pick pick, std::size_t from, std::size_t to) const {
    JudgeSummary summary;
    double sum = 0.0;
    double squares = 0.0;
    for (std::size_t i = from; i < to; ++i) {
        const Judgement& judgement = judgements[i];
        if (!judgement.judged || !pick(strokes[i])) {
            continue;
        }
        ++summary.strokes;
        switch (judgement.grade) {
        case Grade::perfect:
            ++summary.perfect;
            break;
        case Grade::good:
            ++summary.good;
            break;
        case Grade::early:
            ++summary.early;
            break;
        case Grade::late:
            ++summary.late;
            break;
        case Grade::missed:
            ++summary.missed;
            // Goes on to the next stroke, so a miss's offset of 0 does not pull the mean towards
            // zero.
            continue;
        }
        sum += judgement.offsetMs;
        squares += judgement.offsetMs * judgement.offsetMs;
    }
    if (summary.strokes > 0) {
        summary.onTimePercent = 100.0 * static_cast<double>(summary.perfect + summary.good) /
                                static_cast<double>(summary.strokes);
    }
    if (const std::size_t played = summary.Played(); played > 0) {
        const auto count = static_cast<double>(played);
        summary.meanOffsetMs = sum / count;
        // Mean of the squares minus square of the mean: offsets 10 and 30 give 500 - 400 = 100, a
        // spread of 10 ms. Rounding can push the difference just below zero, which would make the
        // root NaN.
        summary.spreadMs =
            std::sqrt(std::max(0.0, squares / count - summary.meanOffsetMs * summary.meanOffsetMs));
    }
    return summary;
}

JudgeSummary StrokeJudge::Summary() const {
    JudgeSummary summary = SummaryOf([](const ExpectedStroke&) { return true; }, 0, strokes.size());
    summary.extras = Extras();
    return summary;
}

JudgeSummary StrokeJudge::VoiceSummary(const std::string& voice) const {
    return SummaryOf([&voice](const ExpectedStroke& stroke) { return stroke.voice == voice; }, 0,
                     strokes.size());
}

JudgeSummary StrokeJudge::BarSummary(std::int64_t bar) const {
    // Bars never go back from stroke to stroke, so a bar's strokes lie together.
    const auto first =
        std::partition_point(strokes.begin(), strokes.end(),
                             [bar](const ExpectedStroke& stroke) { return stroke.bar < bar; });
    // For bars 0, 0, 1, 1, 1, bar 1 is the range 2 to 5. A bar without strokes gives an empty
    // range and a summary of zeros.
    const auto last = std::partition_point(
        first, strokes.end(), [bar](const ExpectedStroke& stroke) { return stroke.bar == bar; });
    return SummaryOf([](const ExpectedStroke&) { return true; },
                     static_cast<std::size_t>(first - strokes.begin()),
                     static_cast<std::size_t>(last - strokes.begin()));
}

// Continues from the settled streak and replays the strokes whose grades may still change.
// Unjudged strokes neither extend nor break it: 5 settled, then perfect, missed, good gives 1.
std::size_t StrokeJudge::Streak() const {
    std::size_t streak = settledStreak;
    for (std::size_t i = firstOpen; i < strokes.size(); ++i) {
        if (!judgements[i].judged) {
            continue;
        }
        streak = OnTime(judgements[i].grade) ? streak + 1 : 0;
    }
    return streak;
}

std::size_t StrokeJudge::BestStreak() const {
    // Starting from the settled streak lets a run cross the border: 4 settled and 2 more on time
    // count as 6.
    std::size_t streak = settledStreak;
    std::size_t best = settledBest;
    for (std::size_t i = firstOpen; i < strokes.size(); ++i) {
        if (!judgements[i].judged) {
            continue;
        }
        streak = OnTime(judgements[i].grade) ? streak + 1 : 0;
        best = std::max(best, streak);
    }
    return best;
}

} // namespace tamboro
