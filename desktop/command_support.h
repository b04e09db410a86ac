#pragma once

#include "app/model/catalogue_loader.h"
#include "app/model/picker_settings.h"
#include "desktop/commands.h"
#include "platform/log.h"

#include <optional>
#include <string>

namespace tamboro::desktop {

/// The catalogue named by --catalogue, else the shipped one.
CatalogueLoadResult LoadSharedCatalogue(const SharedOptions& shared);

/// Writes each fault of a failed load on its own line to stderr.
void PrintFaults(const CatalogueLoadResult& result);

/// Four comma-separated integers, like "0,1,0,1"; nothing for any other text.
std::optional<PickerSettings> ParsePickers(const std::string& text);

/// Sends the usage events of the app to the usage file (DefaultUsagePath), or nowhere
/// with --no-usage-events. Commands that do not run the app as the player uses it (render,
/// snapshot) never call this, so they write nothing.
void UseUsageEventFile(const SharedOptions& shared);

/// Keeps the app's informational lines (analytics, start-up) off a command's output while
/// it lives; warnings and errors still reach stderr.
class InfoLinesMuted {
public:
    InfoLinesMuted();
    ~InfoLinesMuted();
    InfoLinesMuted(const InfoLinesMuted&) = delete;
    InfoLinesMuted& operator=(const InfoLinesMuted&) = delete;

private:
    platform::LogSink previous_;
};

} // namespace tamboro::desktop
