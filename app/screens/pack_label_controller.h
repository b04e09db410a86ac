#pragma once

#include "platform/component.h"

namespace tamboro::platform {
class Label;
} // namespace tamboro::platform

namespace tamboro {

/// The main screen's label of the current pack and variation.
class PackLabelController : public platform::Component {
public:
    // Authored references.
    platform::Ref<platform::Label> packName;
    platform::Ref<platform::Label> variationName;
    /// The tempo hear it plays the bar at, under the name.
    platform::Ref<platform::Label> tempo;

    /// Writes the current variation's name, its pack's title (in capitals, as the caption
    /// above the name is set; empty for a variation in no pack) and its tempo.
    void UpdateLabels();

protected:
    /// The engine creates the labels when their window is first shown: they show the
    /// current names from that frame on.
    void Awake() override { UpdateLabels(); }
};

} // namespace tamboro
