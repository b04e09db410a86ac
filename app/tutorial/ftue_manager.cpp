/*
 * Reads the tutorial's steps from a JSON file and hands them out one at a time. LoadFtueSteps
 * fetches the file, ReadFtueSteps walks its list and ReadStep checks each entry, so one bad entry
 * costs only itself. Faults go to the log and show to the caller as a shorter or empty list. The
 * manager's Awake numbers the steps, so the list has to be filled by then, and NextFtueStep moves
 * through it with currentStep.
 */
#include "app/tutorial/ftue_manager.h"

#include "platform/files.h"
#include "platform/json_document.h"
#include "platform/log.h"

#include <array>
#include <fmt/format.h>
#include <optional>
#include <utility>

namespace tamboro {
namespace {

// The names as the file spells them. A new type also needs a larger array size here, its name in
// ReadStep's error text and a wider range in KnownStepType.
constexpr std::array<std::pair<std::string_view, FTUEStepType>, 6> TYPE_NAMES = {{
    {"None", FTUEStepType::None},
    {"SpinIt", FTUEStepType::SpinIt},
    {"Spinners", FTUEStepType::Spinners},
    {"Locks", FTUEStepType::Locks},
    {"HearIt", FTUEStepType::HearIt},
    {"Tamboro", FTUEStepType::Tamboro},
}};

// The match is exact, so "spinit" is not found. An unknown name gives nullopt, which differs from
// the valid name "None".
std::optional<FTUEStepType> StepTypeNamed(std::string_view name) {
    for (const auto& [typeName, type] : TYPE_NAMES) {
        if (typeName == name) {
            return type;
        }
    }
    return std::nullopt;
}

void LogFault(std::string_view source, const std::string& place, std::string_view what) {
    platform::Log::Error(fmt::format("{}: {}: {}", source, place, what));
}

std::optional<FTUEData> ReadStep(const platform::Json& value, std::string_view source,
                                 const std::string& place) {
    if (!value.is_object()) {
        LogFault(source, place, "expected a step {\"text\": ..., \"type\": ...}; left out");
        return std::nullopt;
    }
    const auto text = value.find("text");
    // The order matters: the text is read only once it is known to exist and to be a string. An
    // empty text is refused as well.
    if (text == value.end() || !text->is_string() || text->get<std::string>().empty()) {
        LogFault(source, platform::MemberPath(place, "text"),
                 "expected the hint's text; the step is left out");
        return std::nullopt;
    }
    const auto type = value.find("type");
    // A missing type, a type that is not a string and an unknown name all end as nullopt and share
    // one error.
    const std::optional<FTUEStepType> stepType = type != value.end() && type->is_string()
                                                     ? StepTypeNamed(type->get<std::string>())
                                                     : std::nullopt;
    if (!stepType) {
        LogFault(source, platform::MemberPath(place, "type"),
                 "expected one of None, SpinIt, Spinners, Locks, HearIt, Tamboro; the step is "
                 "left out");
        return std::nullopt;
    }
    // Both counts stay 0 here, as the total is not known until the whole list has been read.
    return FTUEData{.FTUEString = text->get<std::string>(), .stepType = *stepType};
}

} // namespace

// Numbers run from 1, so three steps become 1 of 3, 2 of 3 and 3 of 3. Entries left out while
// reading leave no gap.
void FTUEManager::Awake() {
    const auto total = static_cast<std::int32_t>(ftueSteps.size());
    for (std::int32_t i = 0; i < total; ++i) {
        FTUEData& step = ftueSteps[static_cast<std::size_t>(i)];
        step.currentCount = i + 1;
        step.totalCount = total;
    }
}

// Each call hands out one step and moves on: from currentStep 0 with three steps, three calls
// return them in order and later calls return null without advancing. The pointer leads into
// ftueSteps, so it is valid only while that list is not changed.
const FTUEData* FTUEManager::NextFtueStep() {
    if (currentStep < 0 || static_cast<std::size_t>(currentStep) >= ftueSteps.size()) {
        return nullptr;
    }
    return &ftueSteps[static_cast<std::size_t>(currentStep++)];
}

std::filesystem::path FtueStepsPath() {
    return platform::FindAssetsFolder().File("tutorial_steps.json");
}

std::vector<FTUEData> ReadFtueSteps(std::string_view text, std::string_view source) {
    const platform::JsonDocument document = platform::ParseJsonDocument(text);
    // Problems are logged even when the text is then given up; without a syntax error they do not
    // stop the reading.
    for (const platform::JsonProblem& problem : document.problems) {
        LogFault(source, problem.place, problem.what);
    }
    if (document.syntaxError) {
        return {};
    }
    const platform::Json& root = document.root;
    const auto steps = root.is_object() ? root.find("steps") : root.end();
    // An empty list passes this test and gives no steps without an error.
    if (!root.is_object() || steps == root.end() || !steps->is_array()) {
        platform::Log::Error(fmt::format("{}: expected an object with a list \"steps\"", source));
        return {};
    }
    std::vector<FTUEData> read;
    for (std::size_t i = 0; i < steps->size(); ++i) {
        // The index is the entry's position in the file, so a message points to the right entry
        // even after earlier ones were left out.
        if (std::optional<FTUEData> step =
                ReadStep((*steps)[i], source, platform::IndexPath("steps", i))) {
            read.push_back(std::move(*step));
        }
    }
    return read;
}

std::vector<FTUEData> LoadFtueSteps(const std::filesystem::path& path) {
    const platform::FileContent content =
        platform::ReadWholeFile(path, platform::MAX_TEXT_FILE_BYTES);
    // Only Read returns from inside the switch; the other two kinds log their reason and fall
    // through to the empty list below.
    switch (content.kind) {
    case platform::FileContent::Kind::Read:
        return ReadFtueSteps(content.bytes, path.string());
    case platform::FileContent::Kind::Missing:
        platform::Log::Error(
            fmt::format("{}: the tutorial steps are missing; no tutorial is shown", path.string()));
        break;
    case platform::FileContent::Kind::Failed:
        platform::Log::Error(fmt::format("{}; no tutorial is shown", content.fault->Describe()));
        break;
    }
    return {};
}

} // namespace tamboro
