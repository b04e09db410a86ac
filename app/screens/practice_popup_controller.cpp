/*
 * Fills the practice popup's label with a text summary of the practice log whenever the component
 * is enabled.
 */
#include "app/screens/practice_popup_controller.h"

#include "app/audio/sound_player.h"
#include "app/profile/practice_log.h"
#include "app/shell/global_logic_activator.h"

#include <chrono>

namespace tamboro {

std::string CurrentPracticeSummary() {
    const GlobalLogicActivator* global = GlobalLogicActivator::Instance();
    const PracticeLog* log = global != nullptr && global->soundPlayer != nullptr
                                 ? global->soundPlayer->practiceLog
                                 : nullptr;
    // Covers a missing activator, sound player or log alike.
    if (log == nullptr) {
        return "This run keeps no practice log.";
    }
    // Wall-clock seconds since the epoch, with fractions. A steady clock would not do, as its zero
    // point has no tie to calendar days.
    const double now =
        std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
    return PracticeLog::SummaryText(PracticeLog::Summarise(log->Read(), now));
}

void PracticePopupController::OnEnable() {
    if (platform::Label* label = summary.Get()) {
        label->SetText(CurrentPracticeSummary());
    }
}

} // namespace tamboro
