#pragma once

#include "desktop/commands.h"
#include "desktop/script.h"
#include "platform/engine.h"

#include <filesystem>
#include <vector>

namespace tamboro::desktop {

/// Frames per second of the headless runner's clock.
inline constexpr int kScriptFramesPerSecond = 60;

struct ScriptRunOptions {
    std::filesystem::path out;             // folder for the shots, log and audio
    platform::ScreenSize size{1080, 1920}; // screen in pixels
    /// What the microphone hears, from the first frame on in step with the app's audio
    /// (its sample 0 sounds with the audio's); empty: no microphone.
    std::filesystem::path capture;
};

/// What a run did, for the caller's summary and the benchmark.
struct ScriptRunReport {
    int status = 0;           // the exit status
    std::uint64_t frames = 0; // engine frames run
    int shots = 0;
};

/// Runs the whole app headless (every window, through the same start-up as the window) on a
/// fixed 60 fps clock with offline audio in lockstep, driven by `steps`. Writes
/// out/NAME.png per shot, out/log.txt (every log line with its frame number), out/audio.wav
/// out/events.txt ("sample key velocity" per note start) and out/flashes.txt ("frame slot"
/// each time the play-along screen flashes the notes of a sixteenth slot; frame f is
/// computed when the audio has run (f − 1) / 60 s). The run stops early when the
/// app quits. Every file gets its name only when the whole run is written, and the
/// previous run's shots are removed then, so the folder holds one run; a run that fails
/// leaves the previous one as it was. The folder must be the user's own, and no link in it
/// is followed. Status 0; 1 when the app cannot start or an output cannot be written (one
/// line on stderr).
ScriptRunReport RunScript(const std::vector<ScriptStep>& steps, const ScriptRunOptions& options,
                          const SharedOptions& shared);

} // namespace tamboro::desktop
