// `tamboro practice-log`: what the "Practice" popup shows, as text on standard output.
#include "app/profile/practice_log.h"
#include "desktop/command_support.h"
#include "desktop/commands.h"

#include <CLI/CLI.hpp>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>

namespace tamboro::desktop {
namespace {

int RunPracticeLog(const SharedOptions& shared) {
    // A path given in the shared options wins over the default. Both branches yield an optional,
    // but only the default one can be empty.
    const auto path = shared.practiceLogPath.empty()
                          ? PracticeLog::DefaultPath()
                          : std::optional<std::filesystem::path>(shared.practiceLogPath);
    if (!path) {
        std::fprintf(stderr, "tamboro practice-log: no home folder is known (HOME is not set)\n");
        return 1;
    }
    const PracticeLog log(*path);
    // Wall-clock seconds since the system clock's epoch, the moment the summary is reckoned from.
    const double now =
        std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
    const PracticeSummary summary = PracticeLog::Summarise(log.Read(), now);
    const std::string text = PracticeLog::SummaryText(summary) + PracticeLog::AccuracyText(summary);
    std::fputs(text.c_str(), stdout);
    // Asked after the text is written, so that output which could not be delivered ends with
    // status 1 instead of passing for success.
    if (const auto fault = StandardOutputFault()) {
        std::fprintf(stderr, "tamboro practice-log: cannot write to standard output (%s)\n",
                     fault->c_str());
        return 1;
    }
    return 0;
}

} // namespace

void RegisterPracticeLogCommand(CLI::App& app, const SharedOptions& shared, int& exitCode) {
    CLI::App* command = app.add_subcommand(
        "practice-log", "Print today's and this week's practice minutes and the highest tempo "
                        "played of each variation");
    // Both are captured by reference and used when the command is parsed, so they must outlive
    // `app`'s parsing. The status leaves through `exitCode` because a CLI11 callback returns
    // nothing.
    command->callback([&shared, &exitCode] { exitCode = RunPracticeLog(shared); });
}

} // namespace tamboro::desktop
