#pragma once

// The one way the app starts, shared by the window, the headless runner, render, the
// groove render and audio-check so that they cannot drift apart: the checked catalogue,
// the audio output with its settings, the engine with its preference store, and the
// scenes it opens.

#include "app/export/bar_exporter.h"
#include "app/model/catalogue_loader.h"
#include "app/profile/practice_log.h"
#include "app/scenes/groove_scene.h"
#include "desktop/commands.h"
#include "desktop/system_midi_ports.h"
#include "platform/engine.h"
#include "platform/files.h"
#include "platform/sequencer.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

namespace tamboro::desktop {

/// Where the sound goes.
enum class AudioOutput {
    Realtime, ///< the SDL output (a silent device when there is none), paced by the device
    Offline,  ///< rendered into memory by the caller, in lockstep with the frame clock
};

/// Which preference store the app keeps the player record in.
enum class PreferenceChoice {
    UserFile,           ///< --prefs FILE, else the user's default preference file
    PrivateUnlessNamed, ///< --prefs FILE, else a private in-memory store
    Private,            ///< a private in-memory store, whatever --prefs says
};

/// What the session opens on its engine.
enum class SessionScenes {
    WholeApp,    ///< every scene of the app, from the first one on, with export and practice log
    GlobalLogic, ///< only the global-logic window (the sound player), loaded at once
    Groove,      ///< only the sound bank's groove scene, loaded at once
};

/// Frames per block of the offline output: about a frame's worth of audio, so a frame
/// renders in one or two blocks with the same sample-exact starts.
inline constexpr int OFFLINE_BLOCK_FRAMES = 1024;

struct AppSessionOptions {
    platform::RuntimePlatform platform = platform::RuntimePlatform::Desktop;
    platform::ScreenSize screen;
    AudioOutput audio = AudioOutput::Offline;
    PreferenceChoice preferences = PreferenceChoice::PrivateUnlessNamed;
    std::uint32_t randomSeed = 5489u;
    SessionScenes scenes = SessionScenes::WholeApp;
    /// The groove's tempo and bank (SessionScenes::Groove); its output is the session's.
    GrooveSettings groove;
    /// Samples per second of the audio output.
    int sampleRate = 48000;
    /// Frames per callback of the real-time output (the offline one renders
    /// OFFLINE_BLOCK_FRAMES).
    int realtimeBlockFrames = 256;
    /// Seconds of silence before the real-time output is let go (one that resumes at
    /// once only); 0: never.
    double letAudioGoSeconds = 1.0;
    /// SDL audio driver of the real-time output; empty: SDL's choice.
    std::string driver;
    /// What the real-time output does when no device opens.
    platform::DeviceFallback deviceFallback = platform::DeviceFallback::Silent;
    /// The tamboro program the export button runs; empty: this very program.
    std::filesystem::path exportProgram;
    /// Where the export button writes; empty: DefaultExportFolder().
    std::filesystem::path exportFolder;
};

/// Loads the catalogue named by the shared options (else the shipped one). A catalogue
/// with faults is refused: every fault is printed on its own line to stderr, then
/// "<command>: the catalogue has faults; not starting", and the result holds no records.
CatalogueLoadResult LoadAppCatalogue(const SharedOptions& shared, const std::string& command);

/// A running app: owns the catalogue, the audio output and the engine, and tears them down
/// in the right order (engine first, the catalogue last).
class AppSession {
public:
    /// Locks the player record of a preference file (another app holding it is refused),
    /// opens the audio output, makes the engine, registers the scenes `options.scenes` asks
    /// for and opens the first one. Nothing, after one line on stderr starting with
    /// `command`, when the record is open elsewhere or the audio output cannot be made.
    /// `catalogue` must have loaded, except for the groove, which reads none.
    static std::unique_ptr<AppSession> Start(CatalogueLoadResult catalogue,
                                             const SharedOptions& shared,
                                             const AppSessionOptions& options,
                                             const std::string& command);

    /// Only Start makes sessions.
    class Key {
        friend class AppSession;
        Key() = default;
    };
    explicit AppSession(Key) {}
    AppSession(const AppSession&) = delete;
    AppSession& operator=(const AppSession&) = delete;

    platform::Engine& Engine() { return *engine_; }
    platform::AudioSystem& Audio();
    /// The offline renderer, or null for real-time output.
    platform::OfflineAudio* Offline() { return offline_.get(); }
    /// The real-time output, or null for offline output.
    platform::RealtimeAudio* Realtime() { return realtime_.get(); }
    const SettingsData& Catalogue() const { return *catalogue_.settings; }

private:
    void OpenScenes(const SharedOptions& shared, const AppSessionOptions& options);

    std::optional<platform::FileLock> recordLock_; // first: released after everything else
    CatalogueLoadResult catalogue_;
    std::unique_ptr<platform::OfflineAudio> offline_;
    std::unique_ptr<platform::RealtimeAudio> realtime_;
    std::unique_ptr<BarExporter> exporter_;    // the play-along screen's export button
    std::unique_ptr<PracticeLog> practiceLog_; // none while the run keeps no settings
    SystemMidiPorts midiPorts_;                // what the settings' MIDI kit row lists
    std::unique_ptr<platform::Engine> engine_; // declared last: the app's objects go before
                                               // the audio they drive
};

} // namespace tamboro::desktop
