#pragma once

#include "platform/engine.h"
#include "platform/graphics.h"

#include <string>

namespace tamboro {

/// What the practice log says now: today's and this week's minutes and the highest tempo per
/// variation, or that this run keeps no log.
std::string CurrentPracticeSummary();

/// Sits on the "Practice" popup: each time it opens, its text is the log's summary as it
/// stands, so a session that just ended shows.
class PracticePopupController : public platform::Component {
public:
    platform::Ref<platform::Label> summary; ///< authored: the summary's label

protected:
    void OnEnable() override;
};

} // namespace tamboro
