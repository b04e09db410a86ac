#pragma once

#include "platform/component.h"
#include "platform/ui.h"

#include <string>

namespace tamboro {

class SoundPlayer;

/// The play-along screen's line about the practice tools while they run: the lead-in beat
/// of every start ("count-in 4", the beat before the bar's first) and the count-in bars
/// ("count-in 1 2 3"), the speed trainer (tempo in clicks of the clicking note, target,
/// bars to the next step) and the gap click (whether this bar or the next is muted), one
/// line each; empty when none is on.
class PracticeStatusController : public platform::Component {
public:
    platform::Ref<platform::Label> label;

    /// The line for the sound player's state now.
    static std::string StatusText(const SoundPlayer& player);

protected:
    void Update() override;

private:
    /// Turns the tempo spinner to the trainer's tempo while it runs, and back to the saved
    /// tempo when it ends.
    void FollowTrainer(const SoundPlayer& player);

    bool followingTrainer = false;
};

} // namespace tamboro
