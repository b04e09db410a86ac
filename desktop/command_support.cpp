/*
 * Gives the commands their common ground: loading the catalogue, parsing argument text, writing
 * output whose loss is noticed, and routing log lines and usage events. The parsers print nothing
 * and signal bad text through an empty result or false, which leaves the message to the caller.
 * Standard output is used both through the stdio buffer and by direct writes, so the buffer is
 * flushed before a direct write to keep the text in order. The log and usage sinks are shared
 * state: setting one affects whatever logs or records afterwards.
 */
#include "desktop/command_support.h"

#include "platform/analytics.h"
#include "platform/files.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fmt/format.h>
#include <unistd.h>
#include <vector>

namespace tamboro::desktop {

// A value means failure: it holds the message to show, and nullopt means the folder was found.
std::optional<std::string> MissingAssets() {
    const platform::AssetsFolder assets = platform::FindAssetsFolder();
    if (assets.found) {
        return std::nullopt;
    }
    return fmt::format("tamboro: no assets folder; looked in {}", assets.SearchedText());
}

// A path given by the user skips the assets check, so that catalogue can load without an assets
// folder. A missing folder is returned as an ordinary fault, so callers need to check only Ok().
CatalogueLoadResult LoadSharedCatalogue(const SharedOptions& shared) {
    if (!shared.cataloguePath.empty()) {
        return LoadCatalogueFile(shared.cataloguePath);
    }
    if (std::optional<std::string> missing = MissingAssets()) {
        CatalogueLoadResult result;
        result.faults.push_back(std::move(*missing));
        return result;
    }
    return LoadCatalogueFile(ShippedCataloguePath());
}

void PrintFaults(const CatalogueLoadResult& result) {
    for (const std::string& line : FaultReport(result)) {
        std::fprintf(stderr, "%s\n", line.c_str());
    }
}

// The whole text must be a number: "+5", " 5", "5a" and a lone "-" are refused, and so is
// 2147483648, which overflows a 32-bit int.
std::optional<int> ParseDecimalInteger(std::string_view text) {
    const std::string_view digits = text.starts_with('-') ? text.substr(1) : text;
    if (digits.empty() ||
        !std::ranges::all_of(digits, [](char c) { return c >= '0' && c <= '9'; })) {
        return std::nullopt;
    }
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) {
        return std::nullopt;
    }
    return value;
}

bool ParseSize(const std::string& text, platform::ScreenSize& size) {
    int width = 0;
    int height = 0;
    char separator = 0;
    char rest = 0;
    // The fourth conversion is there to catch trailing text: "640x480" converts three items,
    // "640x480p" four. `size` is left untouched on failure.
    if (std::sscanf(text.c_str(), "%d%c%d%c", &width, &separator, &height, &rest) != 3 ||
        separator != 'x' || width < 16 || height < 16 || width > 8192 || height > 8192) {
        return false;
    }
    size = {width, height};
    return true;
}

std::optional<PickerSettings> ParsePickers(const std::string& text) {
    constexpr std::size_t kQuarters = 4;
    std::vector<std::int32_t> values;
    std::string_view rest = text;
    // Reads up to one value more than needed, so that "1,2,3,4,5" ends with five values and is
    // refused instead of being cut to four. A trailing comma leaves an empty last item, which
    // fails to parse.
    while (values.size() <= kQuarters) {
        const std::size_t comma = rest.find(',');
        const std::optional<int> value = ParseDecimalInteger(rest.substr(0, comma));
        if (!value) {
            return std::nullopt;
        }
        values.push_back(*value);
        if (comma == std::string_view::npos) {
            break;
        }
        rest.remove_prefix(comma + 1);
    }
    if (values.size() != kQuarters) {
        return std::nullopt;
    }
    return PickerSettings(values);
}

std::optional<std::string> StandardOutputFault() {
    std::optional<std::string> fault;
    errno = 0;
    // Flushing comes first because a write error may show only when the buffer is emptied. The
    // stream's error flag then reveals a failure from before a flush that itself succeeded.
    if (std::fflush(stdout) != 0) {
        fault = std::strerror(errno);
    } else if (std::ferror(stdout) != 0) {
        fault = "an earlier write to it failed"; // the buffer's write did not keep its reason
    }
    std::clearerr(stdout); // reported once
    return fault;
}

std::optional<std::string> WriteStandardOutput(std::string_view text) {
    if (std::optional<std::string> fault = StandardOutputFault()) {
        return fault;
    }
    while (!text.empty()) {
        const ssize_t written = ::write(STDOUT_FILENO, text.data(), text.size());
        if (written < 0 && errno == EINTR) {
            continue;
        }
        // A write of 0 bytes sets no errno, so it is reported as EIO; carrying on could loop
        // forever. A short write is normal and continues with the remaining text.
        if (written <= 0) {
            return std::strerror(written < 0 ? errno : EIO);
        }
        text.remove_prefix(static_cast<std::size_t>(written));
    }
    return std::nullopt;
}

// Makes a line fit to print: control bytes become escapes, so a newline shows as \x0a, and an
// overlong word is cut and followed by its full size in bytes. Only a space ends a word, and the
// limit counts input bytes, not the longer escapes.
std::string ShownLine(std::string_view line) {
    std::string shown;
    std::size_t wordBytes = 0; // of the word being copied
    std::size_t at = 0;
    while (at < line.size()) {
        const auto byte = static_cast<unsigned char>(line[at]);
        if (byte == ' ') {
            wordBytes = 0;
        } else if (++wordBytes > MOST_SHOWN_WORD_BYTES &&
                   (byte & 0xC0U) != 0x80U) { // a cut never splits a UTF-8 character
            const std::size_t end = std::min(line.find(' ', at), line.size());
            // Walks back to the start of the word so that the size shown covers the whole word,
            // including the part already copied.
            std::size_t start = at;
            while (start > 0 && line[start - 1] != ' ') {
                --start;
            }
            shown += fmt::format("... ({} bytes)", end - start);
            at = end;
            wordBytes = 0;
            continue;
        }
        if (byte < 0x20U || byte == 0x7FU) {
            shown += fmt::format("\\x{:02x}", byte);
        } else {
            shown.push_back(line[at]);
        }
        ++at;
    }
    return shown;
}

void UseUsageEventFile(const SharedOptions& shared) {
    namespace analytics = platform::analytics;
    if (!shared.usageEvents) {
        analytics::UseSink(nullptr);
        return;
    }
    const auto path = analytics::DefaultUsagePath();
    if (!path) {
        platform::Log::Warning("no home folder is known (HOME is not set); usage events are off");
        analytics::UseSink(nullptr);
        return;
    }
    analytics::UseSink(std::make_shared<analytics::FileEventSink>(*path));
}

// Treats the samples as interleaved pairs and returns the length up to the last audible frame,
// leading silence included. If the last loud sample is at index 7, that is 7 / 2 + 1 = 4 frames;
// silent or empty audio gives 0.
std::size_t AudibleFrames(std::span<const float> audio) {
    constexpr float kSilence = 1.0e-4f;
    std::size_t last = 0;
    for (std::size_t i = 0; i < audio.size(); ++i) {
        if (std::fabs(audio[i]) > kSilence) {
            last = i / 2 + 1;
        }
    }
    return last;
}

InfoLinesMuted::InfoLinesMuted()
    : previous_(platform::Log::SetSink([](platform::LogLevel level, std::string_view text) {
          if (level != platform::LogLevel::Info) {
              std::fprintf(stderr, "[%s] %.*s\n", platform::LogLevelName(level).data(),
                           static_cast<int>(text.size()), text.data());
          }
      })) {}

// Puts back the sink that was active at construction, so nested instances must end in reverse
// order.
InfoLinesMuted::~InfoLinesMuted() {
    platform::Log::SetSink(std::move(previous_));
}

} // namespace tamboro::desktop
