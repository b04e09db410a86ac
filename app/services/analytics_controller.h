#pragma once

#include "platform/tween.h"

#include <string>
#include <vector>

namespace tamboro {

/// Collects the main screen's actions as text and sends them as one select-item event each
/// time the player enters the play-along screen. Between two such presses the actions only
/// collect in memory; those collected when the app ends are lost. Main thread only.
class AnalyticsController : public platform::SingleInstance<AnalyticsController> {
public:
    /// Each press of the hear-it button, start or stop: "HEAR_IT_{time}".
    void HearItPressed();
    /// The reset button: "RESET_{time}".
    void ResetPressed();
    /// A spin sequence has ended on `combination`, the picker text such as "3|0|7|1":
    /// "SPIN_IT_{combination}_{time}".
    void SpinItPressed(const std::string& combination);
    /// The button that opens the play-along screen: "TAMBORO_{time}", then the whole list
    /// goes out as the items of one select-item event and a new list begins.
    void TamboroPressed();

    /// The actions collected since the last batch, in order.
    const std::vector<std::string>& Events() const { return events; }

    /// The engine time as the actions write it: a 32-bit float in its general form with up
    /// to seven significant digits, e.g. "12.34567" or "31.5".
    static std::string TimeText(double seconds);

protected:
    void OnRegistration() override;

private:
    void Append(const std::string& prefix);
    void SendBatch();

    std::vector<std::string> events;
};

} // namespace tamboro
