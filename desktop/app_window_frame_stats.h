#pragma once

// `tamboro --frame-stats FILE`: one tab-separated line per frame the window draws.

#include <cstdio>
#include <memory>
#include <string>

namespace tamboro::desktop {

/// What made a frame necessary.
enum class FrameCause {
    Input,     ///< an event arrived (a touch, a key, the window, a posted wake-up)
    Beat,      ///< the audio plays, and the screen follows its beat
    Animation, ///< the picture moved by itself (a tween, an animation, a routine)
};

struct FrameRecord {
    double time = 0.0; ///< steady clock seconds (CLOCK_MONOTONIC) when the frame began
    FrameCause cause = FrameCause::Animation;
    double tickMilliseconds = 0.0;    ///< the engine's frame (logic, animation)
    double buildMilliseconds = 0.0;   ///< drawing the picture
    double presentMilliseconds = 0.0; ///< finding the changed rectangle, upload, present
    bool late = false;                ///< it took longer than one refresh
};

/// The file of frame records, with a header line naming the columns.
class FrameStatsFile {
public:
    /// Opens (replaces) `path`; null with the reason in `error` when it cannot be written.
    static std::unique_ptr<FrameStatsFile> Open(const std::string& path, std::string& error);
    /// Takes `file`, open for writing, and closes it when destroyed.
    explicit FrameStatsFile(std::FILE* file) : file_(file) {}
    ~FrameStatsFile();
    FrameStatsFile(const FrameStatsFile&) = delete;
    FrameStatsFile& operator=(const FrameStatsFile&) = delete;

    void Write(const FrameRecord& record);

private:
    std::FILE* file_;
};

const char* CauseName(FrameCause cause);

} // namespace tamboro::desktop
