/*
 * Turns the practice log into the labels and bars of a popup. OnEnable takes one reading of the
 * clock and of the log, then feeds both to the summary labels and to PracticeWeek, so the totals
 * and the chart describe the same moment. ShowWeek scales the days against the longest of them.
 * CurrentPracticeSummary offers the same log as a single text to other callers. Where no log can
 * be reached, both paths show fixed texts instead.
 */
#include "app/screens/practice_popup_controller.h"

#include "app/audio/sound_player.h"
#include "app/profile/settings_manager.h"
#include "app/shell/global_logic_activator.h"
#include "platform/canvas.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <ctime>
#include <fmt/format.h>

namespace tamboro {
namespace {

// Null as soon as one link from the global object to the log is absent, so callers test the result
// before reading.
const PracticeLog* CurrentLog() {
    const GlobalLogicActivator* global = GlobalLogicActivator::Instance();
    return global != nullptr && global->soundPlayer != nullptr ? global->soundPlayer->practiceLog
                                                               : nullptr;
}

double Now() {
    return std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// Local midnight `daysBack` days before the day of `now`, and the weekday it starts.
std::pair<double, int> LocalDayStart(double now, int daysBack) {
    const auto seconds = static_cast<std::time_t>(std::floor(now));
    std::tm day{};
    localtime_r(&seconds, &day);
    // May go to zero or below, or past the month's end; mktime carries it into the neighbouring
    // month. Six days back from the 3rd gives -3, which is the 27th of a 30-day month.
    day.tm_mday -= daysBack;
    day.tm_hour = 0;
    day.tm_min = 0;
    day.tm_sec = 0;
    // Makes mktime work out whether daylight saving holds on that day. Keeping the flag of `now`
    // would put midnight an hour off across a clock change.
    day.tm_isdst = -1;
    const double start = static_cast<double>(std::mktime(&day));
    // The weekday is right only after mktime, which normalises `day` in place and refills this
    // field.
    return {start, day.tm_wday};
}

// Searches the packs in order and takes the first match. Without a hub or a match the SKU itself
// comes back, so a line of text still has a name.
std::string VariationName(const std::string& sku) {
    if (const SettingsManager* hub = SettingsManager::Instance()) {
        for (const PackData& pack : hub->AllPacks()) {
            for (const VariationData& variation : pack.variations) {
                if (variation.SKU == sku) {
                    return variation.variationName;
                }
            }
        }
    }
    return sku;
}

void SetText(const platform::Ref<platform::Label>& label, const std::string& text) {
    if (platform::Label* shown = label.Get()) {
        shown->SetText(text);
    }
}

// The figure over a day's bar: seconds under a minute, else whole minutes ("40 s", "12 min").
std::string ChartValue(double minutes) {
    if (minutes <= 0.0) {
        return "";
    }
    // The unit is chosen from the rounded seconds: 0.995 minutes is 59.7 s, rounds to 60 and reads
    // "1 min" instead of "60 s".
    const long long seconds = std::llround(minutes * 60.0);
    return seconds < 60 ? fmt::format("{} s", seconds)
                        : fmt::format("{} min", std::llround(minutes));
}

} // namespace

std::string CurrentPracticeSummary() {
    const PracticeLog* log = CurrentLog();
    if (log == nullptr) {
        return "This run keeps no practice log.";
    }
    return PracticeLog::SummaryText(PracticeLog::Summarise(log->Read(), Now()));
}

std::string MinutesAndSeconds(double seconds) {
    // Rounds before splitting, so 119.6 becomes 120 and reads "2 min", not "1 min 60 s". Negative
    // lengths count as zero and read "0 s".
    const auto whole = static_cast<long long>(std::lround(std::max(seconds, 0.0)));
    const long long minutes = whole / 60;
    const long long rest = whole % 60;
    if (minutes == 0) {
        return fmt::format("{} s", rest);
    }
    return rest == 0 ? fmt::format("{} min", minutes) : fmt::format("{} min {} s", minutes, rest);
}

std::array<PracticeDay, PRACTICE_CHART_DAYS>
PracticeWeek(const std::vector<PracticeSession>& sessions, double now) {
    static constexpr std::array<const char*, 7> WEEKDAYS = {"Sun", "Mon", "Tue", "Wed",
                                                            "Thu", "Fri", "Sat"};
    std::array<PracticeDay, PRACTICE_CHART_DAYS> week;
    // One boundary more than there are days, so the last day also has an end at `starts[i + 1]`.
    std::array<double, PRACTICE_CHART_DAYS + 1> starts{};
    for (std::size_t i = 0; i < PRACTICE_CHART_DAYS; ++i) {
        const auto [start, weekday] =
            LocalDayStart(now, static_cast<int>(PRACTICE_CHART_DAYS - 1 - i));
        starts[i] = start;
        week[i].weekday = WEEKDAYS.at(static_cast<std::size_t>(weekday));
    }
    // Minus one day back is the coming midnight. The boundaries come from the calendar because a
    // local day can last 23 or 25 hours.
    starts[PRACTICE_CHART_DAYS] = LocalDayStart(now, -1).first;
    for (const PracticeSession& session : sessions) {
        for (std::size_t i = 0; i < PRACTICE_CHART_DAYS; ++i) {
            // The start is inclusive and the end exclusive, so a session begun exactly at midnight
            // counts once. Its whole length goes to the day it began, even if it ran past
            // midnight; sessions dated after `now` are left out.
            if (session.startedAt >= starts[i] && session.startedAt < starts[i + 1] &&
                session.startedAt <= now) {
                week[i].minutes += session.seconds / 60.0;
            }
        }
    }
    return week;
}

std::string HighestTempoText(const PracticeSummary& summary,
                             const std::function<std::string(const std::string& sku)>& nameOf) {
    if (summary.highestTempo.empty()) {
        return "No sessions yet: play along for more than ten seconds and they show here.";
    }
    std::string text;
    for (const auto& [sku, tempo] : summary.highestTempo) {
        text += fmt::format("{}{}  {} BPM", text.empty() ? "" : "\n", nameOf(sku), tempo);
    }
    return text;
}

void PracticePopupController::OnEnable() {
    const PracticeLog* log = CurrentLog();
    if (log == nullptr) {
        SetText(todayLabel, "Today: no log");
        SetText(weekLabel, "This week: no log");
        SetText(tempoLabel, "This run keeps no practice log.");
        // An empty week blanks the day and value labels and drops the bars to their minimum,
        // clearing what an earlier opening left.
        ShowWeek({});
        return;
    }
    const double now = Now();
    const std::vector<PracticeSession> sessions = log->Read();
    const PracticeSummary summary = PracticeLog::Summarise(sessions, now);
    SetText(todayLabel, MinutesAndSeconds(summary.todayMinutes * 60.0));
    SetText(weekLabel, MinutesAndSeconds(summary.weekMinutes * 60.0));
    SetText(tempoLabel, HighestTempoText(summary, VariationName));
    ShowWeek(PracticeWeek(sessions, now));
}

void PracticePopupController::ShowWeek(const std::array<PracticeDay, PRACTICE_CHART_DAYS>& week) {
    double most = 0.0;
    for (const PracticeDay& day : week) {
        most = std::max(most, day.minutes);
    }
    for (std::size_t i = 0; i < PRACTICE_CHART_DAYS; ++i) {
        const PracticeDay& day = week.at(i);
        if (platform::RectTransform* bar = bars.at(i).Get()) {
            // Heights are relative to the longest day: 30 minutes against a longest of 40 gives
            // 0.75 of `chartHeight`. The test avoids dividing zero by zero in a week without
            // practice.
            const float share = most > 0.0 ? static_cast<float>(day.minutes / most) : 0.0f;
            bar->SetSizeDelta({barWidth, std::max(minimumBar, share * chartHeight)});
        }
        SetText(dayLabels.at(i), day.weekday);
        SetText(valueLabels.at(i), ChartValue(day.minutes));
    }
}

} // namespace tamboro
