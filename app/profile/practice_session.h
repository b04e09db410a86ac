#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tamboro {

/// One play-along session as the practice log keeps it, one JSON line each. The fields
/// are, in this order, the members of the line.
struct PracticeSession {
    std::string variation;
    std::vector<std::int32_t> picks;
    std::int32_t tempoStart = 0;
    std::int32_t tempoEnd = 0;
    std::int32_t seconds = 0;
    /// Local time at the start, "2026-12-24T08:15:00", for reading.
    std::string date;
    /// Seconds since 1970 (UTC) at the start, for counting days and weeks.
    double startedAt = 0.0;
    /// Strokes played on time (perfect or good), percent of the strokes judged; -1 when no
    /// stroke was judged (no input played, or a line written before judging existed).
    double onTimePercent = -1.0;
    std::int32_t strokesJudged = 0;

    template <class Visitor>
    void VisitFields(Visitor& visit) {
        visit("variation", variation);
        visit("picks", picks);
        visit("tempoStart", tempoStart);
        visit("tempoEnd", tempoEnd);
        visit("seconds", seconds);
        visit("date", date);
        visit("startedAt", startedAt);
        visit("onTimePercent", onTimePercent);
        visit("strokesJudged", strokesJudged);
    }
};

} // namespace tamboro
