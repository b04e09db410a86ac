#pragma once

#include <functional>

namespace tamboro {

/// The start-up sequence's calls into windows that load after the loading window. Their
/// activators do not exist yet when the loading window is built, so each call looks its
/// window up when it runs. An empty call is skipped.
struct StartUpCalls {
    /// Restores the pattern spinners from the stored picker indexes (the spinner window's
    /// `SetupSpinners`).
    std::function<void()> setupSpinners;
    /// Shows the first tutorial step (the main window's `StartFtueSequence`).
    std::function<void()> startFtueSequence;
};

} // namespace tamboro
