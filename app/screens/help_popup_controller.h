#pragma once

#include "platform/component.h"
#include "platform/scroll_view.h"

namespace tamboro {

/// Sits on the help popup: each time the popup opens, its text starts at the top.
class HelpPopupController : public platform::Component {
public:
    platform::Ref<platform::ScrollView> scrollRect; ///< authored: the help text's scroll view

protected:
    void OnEnable() override;
};

} // namespace tamboro
