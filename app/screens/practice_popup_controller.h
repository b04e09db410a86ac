#pragma once

#include "app/profile/practice_log.h"
#include "platform/component.h"
#include "platform/graphics.h"

#include <array>
#include <functional>
#include <string>
#include <vector>

namespace tamboro::platform {
class RectTransform;
} // namespace tamboro::platform

namespace tamboro {

/// What the practice log says now: today's and this week's minutes and the highest tempo per
/// variation, or that this run keeps no log.
std::string CurrentPracticeSummary();

inline constexpr std::size_t PRACTICE_CHART_DAYS = 7;

/// A length of practice as a player reads it: "45 s", "3 min 12 s", "12 min".
std::string MinutesAndSeconds(double seconds);

/// One day of the chart: its short weekday name ("Mon") and its minutes played.
struct PracticeDay {
    std::string weekday;
    double minutes = 0.0;
};

/// The minutes of each of the seven local days ending with the day of `now`, oldest first.
std::array<PracticeDay, PRACTICE_CHART_DAYS>
PracticeWeek(const std::vector<PracticeSession>& sessions, double now);

/// One line per variation practised, "Eighth-Note Rock  90 BPM", named by `nameOf` (a SKU
/// that names nothing stands as itself).
std::string HighestTempoText(const PracticeSummary& summary,
                             const std::function<std::string(const std::string& sku)>& nameOf);

/// Sits on the "Practice" popup: each time it opens, it shows the log as it stands (so a
/// session that just ended shows): today's and this week's time, a bar of minutes for each
/// of the last seven days, and the highest tempo of each groove by name.
class PracticePopupController : public platform::Component {
public:
    // Authored references.
    platform::Ref<platform::Label> todayLabel;
    platform::Ref<platform::Label> weekLabel;
    platform::Ref<platform::Label> tempoLabel; ///< the highest tempos, or why there are none
    std::array<platform::Ref<platform::RectTransform>, PRACTICE_CHART_DAYS> bars;
    std::array<platform::Ref<platform::Label>, PRACTICE_CHART_DAYS> dayLabels;
    std::array<platform::Ref<platform::Label>, PRACTICE_CHART_DAYS> valueLabels;
    float barWidth = 0.0f;
    float chartHeight = 0.0f; ///< the tallest bar's height, for the day with the most minutes
    float minimumBar = 0.0f;  ///< a day without practice still shows a sliver

protected:
    void OnEnable() override;

private:
    void ShowWeek(const std::array<PracticeDay, PRACTICE_CHART_DAYS>& week);
};

} // namespace tamboro
