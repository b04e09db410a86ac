#pragma once

#include "desktop/shared_options.h"

// The command-line library stays out of this header: only the files that build options
// include it.
namespace CLI {
class App;
}

namespace tamboro::desktop {

/// The whole command line of `tamboro`: its description, version, shared options and every
/// sub-command. The program parses it, and the manual page is written from it, so --help
/// and the manual always list the same options.
void DefineCommandLine(CLI::App& app, SharedOptions& shared, int& exitCode);

/// Adds every sub-command to `app`. Each sub-command stores its exit code in `exitCode`
/// when it runs.
void RegisterCommands(CLI::App& app, const SharedOptions& shared, int& exitCode);

/// `check-catalogue FILE [--dump]`: validates a catalogue file (check_catalogue_command.cpp).
void RegisterCheckCatalogueCommand(CLI::App& app, int& exitCode);

/// `render`: offline audio of a bar through the real sound player (render_command.cpp).
void RegisterRenderCommand(CLI::App& app, const SharedOptions& shared, int& exitCode);

/// `export`: the bar as MIDI, MusicXML, PNG, SVG or WAV (export_command.cpp).
void RegisterExportCommand(CLI::App& app, const SharedOptions& shared, int& exitCode);

/// `audio-check`: real-time output timing check (audio_check_command.cpp).
void RegisterAudioCheckCommand(CLI::App& app, const SharedOptions& shared, int& exitCode);

/// `script FILE --out DIR [--size WxH]`: the whole app headless (script_command.cpp).
void RegisterScriptCommand(CLI::App& app, const SharedOptions& shared, int& exitCode);

/// `score`: judges a recorded take against a bar (score_command.cpp).
void RegisterScoreCommand(CLI::App& app, const SharedOptions& shared, int& exitCode);

/// `tamboro practice-log`: the practice log's minutes and highest tempos as text.
void RegisterPracticeLogCommand(CLI::App& app, const SharedOptions& shared, int& exitCode);

/// `snapshot face|bar`: beat faces drawn to a PNG file (snapshot_command.cpp).
void RegisterSnapshotCommand(CLI::App& app, const SharedOptions& shared, int& exitCode);

/// `snapshot controls`: the sheets of the canvas controls.
void AddControlsSnapshot(CLI::App& snapshot, int& exitCode);

/// Runs the windowed app (no sub-command given).
int RunApp(const SharedOptions& shared);

} // namespace tamboro::desktop
