/*
 * Turns the command-line options and a caller's session options into a running app.
 * LoadAppCatalogue runs first and its result is moved into AppSession::Start, which takes the
 * record lock, makes one audio output, builds the engine and finally opens the scenes. That order
 * matters: the lock must be held before a preference store opens the same file, and the scenes are
 * handed raw pointers to members that have to exist by then and outlive the engine. Each refusal
 * in Start comes before the engine is made, and dropping the half-built session releases what it
 * already holds.
 */
#include "desktop/app_session.h"

#include "app/scenes/app_scenes.h"
#include "app/scenes/global_logic_scene.h"
#include "desktop/command_support.h"
#include "desktop/folder_bar_exporter.h"
#include "platform/files.h"
#include "platform/log.h"
#include "platform/prefs.h"

#include <cstdio>

namespace tamboro::desktop {
namespace {

// The preference file the session keeps the player record in; none for a private store.
std::optional<std::filesystem::path> RecordFile(const SharedOptions& shared,
                                                PreferenceChoice choice) {
    if (choice == PreferenceChoice::Private) {
        return std::nullopt;
    }
    if (!shared.prefsPath.empty()) {
        return shared.prefsPath;
    }
    if (choice == PreferenceChoice::UserFile) {
        return platform::DefaultPreferencePath();
    }
    // Only PrivateUnlessNamed without a named file gets here.
    return std::nullopt;
}

// Takes the path that Start has locked instead of working it out again, so the locked file and the
// stored file cannot differ.
std::unique_ptr<platform::PreferenceStore>
OpenPreferences(const std::optional<std::filesystem::path>& record) {
    if (record) {
        return std::make_unique<platform::FilePreferenceStore>(*record);
    }
    return std::make_unique<platform::MemoryPreferenceStore>();
}

platform::AudioSettings AudioSettingsFor(const SharedOptions& shared,
                                         const AppSessionOptions& options) {
    platform::AudioSettings settings;
    // An empty path leaves the default sound font of AudioSettings in place.
    if (!shared.soundfontPath.empty()) {
        settings.soundFontPath = shared.soundfontPath;
    }
    settings.sampleRate = options.sampleRate;
    // The caller's block size counts only for real-time output. At 48000 samples per second an
    // offline block of 1024 frames lasts about 21 ms, a real-time one of 256 about 5 ms.
    settings.blockFrames =
        options.audio == AudioOutput::Offline ? OFFLINE_BLOCK_FRAMES : options.realtimeBlockFrames;
    settings.driver = options.driver;
    settings.suspendAfterSeconds = options.letAudioGoSeconds;
    return settings;
}

// The export button's writer: this very program run as `tamboro export`, into the user's
// music folder, unless the options name others. None when either is unknown.
std::unique_ptr<BarExporter> MakeExporter(const SharedOptions& shared,
                                          const AppSessionOptions& options) {
    // Stays clear when the options name a program, since only reading the link can set it.
    std::error_code error;
    const std::filesystem::path program =
        options.exportProgram.empty() ? std::filesystem::read_symlink("/proc/self/exe", error)
                                      : options.exportProgram;
    const std::optional<std::filesystem::path> folder =
        options.exportFolder.empty() ? DefaultExportFolder() : options.exportFolder;
    // A null exporter does not stop the start; OpenScenes passes the null on to the scenes.
    if (error || !folder) {
        return nullptr;
    }
    return std::make_unique<FolderBarExporter>(program, *folder, shared);
}

} // namespace

CatalogueLoadResult LoadAppCatalogue(const SharedOptions& shared, const std::string& command) {
    CatalogueLoadResult catalogue = LoadSharedCatalogue(shared);
    // The faulty result is still returned, so the caller has to check Ok() before starting a
    // session with it.
    if (!catalogue.Ok()) {
        PrintFaults(catalogue);
        std::fprintf(stderr, "%s: the catalogue has faults; not starting\n", command.c_str());
    }
    return catalogue;
}

std::unique_ptr<AppSession> AppSession::Start(CatalogueLoadResult catalogue,
                                              const SharedOptions& shared,
                                              const AppSessionOptions& options,
                                              const std::string& command) {
    auto session = std::make_unique<AppSession>(Key{});
    // One app at a time on a player record: two would each save over the other's changes.
    const std::optional<std::filesystem::path> record = RecordFile(shared, options.preferences);
    // Without a record file there is nothing to share, so private sessions can run side by side.
    if (record) {
        platform::FileLock::Attempt attempt = platform::FileLock::Acquire(*record);
        if (attempt.heldElsewhere) {
            std::fprintf(stderr,
                         "%s: the player record \"%s\" is already open in another Tamboro; "
                         "close that one first, or name another record with --prefs FILE\n",
                         command.c_str(), record->c_str());
            return nullptr;
        }
        // Failing to lock is not the same as finding the record in use: the app still starts, only
        // without protection against a second one.
        if (attempt.fault) {
            platform::Log::Warning("cannot lock the player record (" + attempt.fault->Describe() +
                                   "); another window on it would not be noticed");
        }
        // Kept in the session from here on, so a later return for failed audio gives the lock up
        // too.
        session->recordLock_ = std::move(attempt.lock);
    }
    session->catalogue_ = std::move(catalogue);
    const platform::AudioSettings settings = AudioSettingsFor(shared, options);
    // Exactly one of offline_ and realtime_ is set once this succeeds; Audio() relies on that.
    if (options.audio == AudioOutput::Offline) {
        auto created = platform::OfflineAudio::Create(settings);
        if (!created) {
            std::fprintf(stderr, "%s: %s\n", command.c_str(), created.Error().c_str());
            return nullptr;
        }
        session->offline_ = std::move(created.Value());
    } else {
        auto opened = platform::RealtimeAudio::Open(settings, options.deviceFallback);
        if (!opened) {
            std::fprintf(stderr, "%s: %s\n", command.c_str(), opened.Error().c_str());
            return nullptr;
        }
        session->realtime_ = std::move(opened.Value());
    }

    platform::Engine::Options engineOptions;
    engineOptions.platform = options.platform;
    engineOptions.screen = options.screen;
    engineOptions.randomSeed = options.randomSeed;
    engineOptions.preferences = OpenPreferences(record);
    session->engine_ = std::make_unique<platform::Engine>(std::move(engineOptions));
    // Last, because registering scenes uses both the engine and Audio().
    session->OpenScenes(shared, options);
    return session;
}

void AppSession::OpenScenes(const SharedOptions& shared, const AppSessionOptions& options) {
    switch (options.scenes) {
    case SessionScenes::WholeApp:
        // Made before the scenes are registered, because the context below copies the bare
        // pointer.
        exporter_ = MakeExporter(shared, options);
        // The app window records into the user's practice log; a headless run only into a
        // log it names.
        if (!shared.practiceLogPath.empty()) {
            practiceLog_ = std::make_unique<PracticeLog>(shared.practiceLogPath);
        } else if (options.preferences == PreferenceChoice::UserFile) {
            // Depends on the preference choice, not on whether a record is named: a
            // PrivateUnlessNamed run with --prefs but no log path keeps no practice log.
            if (const auto path = PracticeLog::DefaultPath()) {
                practiceLog_ = std::make_unique<PracticeLog>(*path);
            }
        }
        RegisterAppScenes(*engine_, AppContext{catalogue_.settings.get(), &Audio(), exporter_.get(),
                                               practiceLog_.get(), &midiPorts_});
        StartApp(*engine_);
        return;
    case SessionScenes::GlobalLogic:
        RegisterGlobalLogicScene(*engine_, AppContext{catalogue_.settings.get(), &Audio()});
        engine_->LoadSceneNow("GlobalLogic");
        return;
    case SessionScenes::Groove: {
        GrooveSettings groove = options.groove;
        // Replaces whatever output the caller's settings carried; the copy is needed because the
        // options are const.
        groove.output = &Audio();
        RegisterGrooveScene(*engine_, groove);
        engine_->LoadSceneNow(std::string(GROOVE_SCENE_NAME));
        return;
    }
    }
}

// Must not be called before Start has made an output: with offline_ null, realtime_ is
// dereferenced unchecked.
platform::AudioSystem& AppSession::Audio() {
    return offline_ != nullptr ? offline_->System() : realtime_->System();
}

} // namespace tamboro::desktop
