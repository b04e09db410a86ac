#pragma once

#include "app/model/catalogue_loader.h"
#include "app/model/picker_settings.h"
#include "desktop/shared_options.h"
#include "platform/engine.h"
#include "platform/log.h"

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace tamboro::desktop {

/// The one line that says where the assets folder was looked for, when it was not found.
std::optional<std::string> MissingAssets();

/// The catalogue named by --catalogue, else the shipped one; a missing assets folder is one
/// fault naming where it was looked for.
CatalogueLoadResult LoadSharedCatalogue(const SharedOptions& shared);

/// Writes each fault of a failed load on its own line to stderr.
void PrintFaults(const CatalogueLoadResult& result);

/// A whole decimal integer, "-" allowed: "12", "-1"; nothing for "0x10", "1e3", " 5", "+5",
/// "" or a value outside int.
std::optional<int> ParseDecimalInteger(std::string_view text);

/// Four comma-separated decimal integers, like "0,1,0,1"; nothing for any other text (an
/// empty field, as in "0,0,0,0,", included).
std::optional<PickerSettings> ParsePickers(const std::string& text);

/// A pixel size written WIDTHxHEIGHT, like "405x720", each side 16 to 8192; false otherwise.
bool ParseSize(const std::string& text, platform::ScreenSize& size);

/// Flushes stdout; the OS reason when anything written to it was lost (a full disk, a closed
/// pipe), so that a command does not report success for output nobody got. A loss is
/// reported once.
std::optional<std::string> StandardOutputFault();

/// Writes `text` to stdout (after what is buffered there), every write checked; the OS
/// reason when it could not be written whole.
std::optional<std::string> WriteStandardOutput(std::string_view text);

/// The longest word of an error line shown whole.
inline constexpr std::size_t MOST_SHOWN_WORD_BYTES = 256;

/// An error line as a command prints it: control bytes escaped ("\x1b"), so that input
/// echoed in it never acts on the terminal, and every word longer than
/// MOST_SHOWN_WORD_BYTES cut, saying how long it was.
std::string ShownLine(std::string_view line);

/// Sends the usage events of the app to the usage file (DefaultUsagePath), or nowhere
/// with --no-usage-events. The app window and `script` call it; commands that do not run
/// the app as the player uses it (render, snapshot) never do, so they write nothing.
void UseUsageEventFile(const SharedOptions& shared);

/// Frames of interleaved stereo `audio` up to and including its last audible sample (above
/// -80 dBFS); 0 when none is. Renders trim their trailing silence with it.
std::size_t AudibleFrames(std::span<const float> audio);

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
