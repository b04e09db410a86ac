#include "desktop/command_support.h"

#include "platform/analytics.h"

#include <cstdio>
#include <sstream>
#include <vector>

namespace tamboro::desktop {

CatalogueLoadResult LoadSharedCatalogue(const SharedOptions& shared) {
    return shared.cataloguePath.empty() ? LoadCatalogueFile(ShippedCataloguePath())
                                        : LoadCatalogueFile(shared.cataloguePath);
}

void PrintFaults(const CatalogueLoadResult& result) {
    for (const std::string& fault : result.faults) {
        std::fprintf(stderr, "%s\n", fault.c_str());
    }
}

std::optional<PickerSettings> ParsePickers(const std::string& text) {
    std::vector<std::int32_t> values;
    std::stringstream stream(text);
    std::string part;
    while (std::getline(stream, part, ',')) {
        try {
            std::size_t used = 0;
            const int value = std::stoi(part, &used);
            if (used != part.size()) {
                return std::nullopt;
            }
            values.push_back(value);
        } catch (const std::exception&) {
            return std::nullopt;
        }
    }
    if (values.size() != 4) {
        return std::nullopt;
    }
    return PickerSettings(values);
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

InfoLinesMuted::InfoLinesMuted()
    : previous_(platform::Log::SetSink([](platform::LogLevel level, std::string_view text) {
          if (level != platform::LogLevel::Info) {
              std::fprintf(stderr, "[%s] %.*s\n", platform::LogLevelName(level).data(),
                           static_cast<int>(text.size()), text.data());
          }
      })) {}

InfoLinesMuted::~InfoLinesMuted() {
    platform::Log::SetSink(std::move(previous_));
}

} // namespace tamboro::desktop
