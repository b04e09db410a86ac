#pragma once

#include "app/model/picker_settings.h"

#include <glm/vec4.hpp>

namespace tamboro {

struct FTUEData;

/// The sound player as the settings hub sees it: the hub forwards setting changes and
/// reads the playing state and the tick counters.
class PlaybackControl {
public:
    virtual ~PlaybackControl() = default;
    virtual void UpdateTempo(float tempo) = 0;
    virtual void UpdateBpmRate(int rate, bool forced) = 0;
    virtual void MuteClick(bool mute) = 0;
    virtual void MuteDrums(bool mute) = 0;
    virtual bool IsPlaying() const = 0;
    virtual bool IsTamboroPlaying() const = 0;
    virtual int BpmTickCounter() const = 0;
    virtual int BpmNoteCounter() const = 0;
    /// The click subdivision in use: 0 quarter, 1 eighth, 2 sixteenth notes.
    virtual int CurrentRate() const = 0;
};

/// The global-logic window's way to load a bar into the sound player.
class BeatLoading {
public:
    virtual ~BeatLoading() = default;
    virtual void LoadBeat(const PickerSettings& data) = 0;
};

/// The play-along screen's labels that follow the settings.
class PlayAlongLabels {
public:
    virtual ~PlayAlongLabels() = default;
    virtual void UpdateBpmRateLabel(int style) = 0;
    virtual void SetupLineLabels() = 0;
};

/// The palette lookup (by the number of a named palette colour).
class ColourSource {
public:
    virtual ~ColourSource() = default;
    virtual glm::vec4 ColourForEnum(int colour) const = 0;
};

/// The source of tutorial steps.
class TutorialStepSource {
public:
    virtual ~TutorialStepSource() = default;
    /// The next step, or nothing when the tour has no further step.
    virtual const FTUEData* NextFtueStep() = 0;
};

} // namespace tamboro
