#pragma once

// The export button's files: the bar written by `tamboro export`, run once per format as a
// program of its own (it sets up engines and a settings hub of its own, which must not meet
// the running app's), into the user's music folder.

#include "app/export/bar_exporter.h"
#include "desktop/commands.h"

#include <filesystem>
#include <optional>
#include <string>

namespace tamboro::desktop {

/// "Tamboro" in the user's music folder: "$XDG_MUSIC_DIR/Tamboro" when that variable holds
/// an absolute path, else "~/Music/Tamboro"; nothing when no home is known.
std::optional<std::filesystem::path> DefaultExportFolder();

/// The name of a bar's files without the extension: the variation's SKU made safe for a
/// file name (anything but letters, digits, '-' and '_' becomes '_') and the four face
/// numbers (index + 1), like "RFV01_1-2-1-2".
std::string ExportStem(const std::string& sku, const PickerSettings& pickers);

/// `folder` as the user reads it: the home folder (`home`) at its start written "~".
std::string FolderForReading(const std::filesystem::path& folder,
                             const std::filesystem::path& home);

class FolderBarExporter : public BarExporter {
public:
    /// `program` is the tamboro program itself; `folder` where the files go (created when
    /// missing).
    FolderBarExporter(std::filesystem::path program, std::filesystem::path folder,
                      const SharedOptions& shared);

    Said ExportBar(const VariationData& variation, const PickerSettings& pickers,
                   const Feel& feel) override;

private:
    std::filesystem::path program_;
    std::filesystem::path folder_;
    SharedOptions shared_;
};

} // namespace tamboro::desktop
