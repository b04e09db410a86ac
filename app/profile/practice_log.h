#pragma once

#include "app/profile/practice_session.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace tamboro {

/// What the practice log adds up to: minutes today and this week (from Monday, local
/// time) and the highest tempo played of each variation, in name order.
struct PracticeSummary {
    double todayMinutes = 0.0;
    double weekMinutes = 0.0;
    std::vector<std::pair<std::string, std::int32_t>> highestTempo;
    /// The best on-time share of each variation at each tempo (the tempo a session ended
    /// at), in name and tempo order; sessions without judged strokes are left out.
    struct BestAccuracy {
        std::string variation;
        std::int32_t tempo = 0;
        double onTimePercent = 0.0;
    };
    std::vector<BestAccuracy> bestAccuracy;
};

/// The practice log: JSON lines under the XDG state folder, one per play-along session of
/// more than ten seconds. A write that would take the file past the cap first moves it to
/// "<name>.1" (replacing an older one), so the log never holds more than twice the cap.
/// Only whole lines are appended: a line that could not be written in full is taken back,
/// and one follows a last line that lacks its newline on a line of its own. The file is
/// created 0600 (its folder 0700) and only a regular file of bounded size is read or
/// written, so a pipe or a device at the path never blocks or floods the app.
class PracticeLog {
public:
    static constexpr std::uintmax_t DEFAULT_ROTATE_BYTES = 1024 * 1024;
    static constexpr double MIN_SESSION_SECONDS = 10.0;

    explicit PracticeLog(std::filesystem::path path,
                         std::uintmax_t rotateBytes = DEFAULT_ROTATE_BYTES);

    /// $XDG_STATE_HOME/tamboro/practice.jsonl, else ~/.local/state/...; none without a home.
    static std::optional<std::filesystem::path> DefaultPath();

    const std::filesystem::path& Path() const { return path; }
    /// Appends one line; false when it could not be written (logged once per run).
    bool Append(const PracticeSession& session);
    /// Every session of the file and of the rotated one before it, oldest first. Lines that
    /// do not parse are left where they are and skipped, with one warning for them all.
    std::vector<PracticeSession> Read() const;

    /// Adds up `sessions` as seen at `now` (seconds since 1970, UTC).
    static PracticeSummary Summarise(const std::vector<PracticeSession>& sessions, double now);
    /// The summary as the "Practice" popup and `tamboro practice-log` show it.
    static std::string SummaryText(const PracticeSummary& summary);
    /// The best accuracies as `tamboro practice-log` lists them after the summary; empty
    /// when none was judged.
    static std::string AccuracyText(const PracticeSummary& summary);
    /// Local time of `epochSeconds` as "YYYY-MM-DDTHH:MM:SS".
    static std::string LocalDate(double epochSeconds);

private:
    std::filesystem::path path;
    std::uintmax_t rotateBytes;
    bool failureReported = false;
};

} // namespace tamboro
