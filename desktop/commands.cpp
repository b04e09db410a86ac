#include "desktop/commands.h"

namespace tamboro::desktop {

void RegisterCommands(CLI::App& app, const SharedOptions& shared, int& exitCode) {
    RegisterCheckCatalogueCommand(app, exitCode);
    RegisterRenderCommand(app, shared, exitCode);
    RegisterSnapshotCommand(app, shared, exitCode);
    RegisterExportCommand(app, shared, exitCode);
    RegisterAudioCheckCommand(app, shared, exitCode);
    RegisterScriptCommand(app, shared, exitCode);
}

} // namespace tamboro::desktop
