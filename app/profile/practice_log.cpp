/*
 * Stores practice sessions as one JSON record per line and turns them into totals and display
 * text. Append writes a line, and Read collects the sessions from the `.1` file and the current
 * one. Summarise reduces such a list to a PracticeSummary, which SummaryText and AccuracyText
 * format; these three work on their arguments alone and touch no file.
 */
#include "app/profile/practice_log.h"

#include "platform/files.h"
#include "platform/json_record.h"
#include "platform/log.h"

#include <algorithm>
#include <cmath>
#include <ctime>
#include <fmt/format.h>
#include <map>
#include <sstream>

namespace tamboro {
namespace {

namespace fs = std::filesystem;

std::tm LocalTime(double epochSeconds) {
    // Rounding down keeps times before 1970 in the right second: -0.5 becomes -1, where a plain
    // cast would give 0.
    const auto seconds = static_cast<std::time_t>(std::floor(epochSeconds));
    std::tm local{};
    localtime_r(&seconds, &local);
    return local;
}

// Seconds since 1970 of local midnight starting the day of `now`, and of the Monday
// starting its week.
std::pair<double, double> DayAndWeekStart(double now) {
    std::tm day = LocalTime(now);
    day.tm_hour = 0;
    day.tm_min = 0;
    day.tm_sec = 0;
    // With -1, mktime works out for itself whether summer time holds at that midnight. Keeping the
    // flag of `now` could shift the result by an hour on a day the clocks change. Monday's copy is
    // taken afterwards and inherits the -1.
    day.tm_isdst = -1;
    std::tm monday = day;
    // tm_wday counts from Sunday as 0, so this steps back 0 days on a Monday, 2 on a Wednesday and
    // 6 on a Sunday. The day may fall below 1: Wednesday the 1st gives -1, which mktime turns into
    // the second-last day of the month before.
    monday.tm_mday -= (day.tm_wday + 6) % 7;
    return {static_cast<double>(std::mktime(&day)), static_cast<double>(std::mktime(&monday))};
}

// Reads one file of the log; a missing file has no sessions, and one that is not a regular
// file or is far larger than the log ever grows is reported and not read.
void ReadLines(const fs::path& path, std::size_t maxBytes, std::vector<PracticeSession>& sessions,
               int& unreadable) {
    const platform::FileContent content = platform::ReadWholeFile(path, maxBytes);
    if (content.kind == platform::FileContent::Kind::Failed) {
        platform::Log::Warning("The practice log cannot be read (" + content.fault->Describe() +
                               "); its sessions are not counted");
        return;
    }
    std::istringstream in(content.bytes);
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty()) {
            continue;
        }
        // A fresh record for each line keeps fields that a line leaves out from carrying over from
        // the line before.
        PracticeSession session;
        const platform::JsonReadResult result = platform::OverwriteJsonRecord(line, session);
        // A record without a variation name is refused too, since the summary is keyed by that
        // name. A bad line is only counted, and reading goes on with the next.
        if (!result.IsClean() || session.variation.empty()) {
            ++unreadable;
            continue;
        }
        sessions.push_back(std::move(session));
    }
}

} // namespace

PracticeLog::PracticeLog(std::filesystem::path file, std::uintmax_t rotateAtBytes)
    : path(std::move(file)), rotateBytes(rotateAtBytes) {}

std::optional<fs::path> PracticeLog::DefaultPath() {
    return platform::UserStateFile("practice.jsonl");
}

bool PracticeLog::Append(const PracticeSession& session) {
    const std::optional<platform::FileFault> fault =
        platform::AppendLineToLog(path, platform::WriteJsonRecord(session) + "\n", rotateBytes);
    if (!fault) {
        return true;
    }
    // The warning is logged once per PracticeLog object, while each failed call still returns
    // false.
    if (!failureReported) {
        failureReported = true;
        platform::Log::Warning("The practice log cannot be written (" + fault->Describe() +
                               "); this session is not recorded");
    }
    return false;
}

std::vector<PracticeSession> PracticeLog::Read() const {
    std::vector<PracticeSession> sessions;
    int unreadable = 0;
    // The log stays under the rotation size; a file far larger is not ours to read.
    const std::size_t maxBytes =
        std::max<std::size_t>(platform::MAX_TEXT_FILE_BYTES, 2 * rotateBytes);
    // Sessions of the `.1` file come first in the result, and one count of unreadable lines covers
    // both files.
    ReadLines(path.string() + ".1", maxBytes, sessions, unreadable);
    ReadLines(path, maxBytes, sessions, unreadable);
    if (unreadable > 0) {
        platform::Log::Warning(fmt::format(
            "The practice log \"{}\" has {} line{} that could not be read; they are left in "
            "the file and not counted",
            path.string(), unreadable, unreadable == 1 ? "" : "s"));
    }
    return sessions;
}

PracticeSummary PracticeLog::Summarise(const std::vector<PracticeSession>& sessions, double now) {
    const auto [dayStart, weekStart] = DayAndWeekStart(now);
    PracticeSummary summary;
    std::map<std::string, std::int32_t> highest;
    std::map<std::pair<std::string, std::int32_t>, double> accuracy;
    for (const PracticeSession& session : sessions) {
        // Sessions without a judged stroke or with a negative percentage are kept out, so they
        // don't create an entry at 0 %.
        if (session.strokesJudged > 0 && session.onTimePercent >= 0.0) {
            // The best is kept per variation and end tempo: 80 % and then 92 % at 100 bpm leave
            // 92, while a session ending at 110 has its own entry.
            double& best =
                accuracy.try_emplace({session.variation, session.tempoEnd}, 0.0).first->second;
            best = std::max(best, session.onTimePercent);
        }
        const double minutes = session.seconds / 60.0;
        // A session belongs wholly to the day it started: ten minutes begun at 23:55 add nothing
        // to the next day. One that starts after `now` adds no minutes, yet still counts for the
        // tempo and accuracy records.
        if (session.startedAt >= dayStart && session.startedAt <= now) {
            summary.todayMinutes += minutes;
        }
        if (session.startedAt >= weekStart && session.startedAt <= now) {
            summary.weekMinutes += minutes;
        }
        std::int32_t& best = highest[session.variation];
        // Both ends are compared because a session may slow down: 120 to 100 counts as 120. A new
        // entry starts at 0.
        best = std::max({best, session.tempoStart, session.tempoEnd});
    }
    // Maps keep their keys sorted, so the tempos come out by variation name and the accuracies by
    // name, then tempo.
    summary.highestTempo.assign(highest.begin(), highest.end());
    for (const auto& [key, percent] : accuracy) {
        summary.bestAccuracy.push_back({key.first, key.second, percent});
    }
    return summary;
}

std::string PracticeLog::SummaryText(const PracticeSummary& summary) {
    std::string text = fmt::format("Today: {:.1f} min\nThis week: {:.1f} min\n",
                                   summary.todayMinutes, summary.weekMinutes);
    // Summarise adds a tempo entry for every session, so an empty list here means that there were
    // none.
    if (summary.highestTempo.empty()) {
        return text + "No sessions yet\n";
    }
    text += "Highest tempo:\n";
    for (const auto& [variation, tempo] : summary.highestTempo) {
        text += fmt::format("  {} {}\n", variation, tempo);
    }
    return text;
}

std::string PracticeLog::AccuracyText(const PracticeSummary& summary) {
    if (summary.bestAccuracy.empty()) {
        return {};
    }
    std::string text = "Best on time:\n";
    for (const PracticeSummary::BestAccuracy& best : summary.bestAccuracy) {
        text += fmt::format("  {} at {} bpm: {:.1f} %\n", best.variation, best.tempo,
                            best.onTimePercent);
    }
    return text;
}

std::string PracticeLog::LocalDate(double epochSeconds) {
    const std::tm local = LocalTime(epochSeconds);
    // tm_year counts from 1900 and tm_mon from 0, so 124 and 0 print as 2024-01. The text is local
    // time and carries no zone offset.
    return fmt::format("{:04}-{:02}-{:02}T{:02}:{:02}:{:02}", local.tm_year + 1900,
                       local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec);
}

} // namespace tamboro
