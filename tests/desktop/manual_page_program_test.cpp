// The built manual page names every option and sub-command that the built program's --help
// prints: an option defined anywhere but DefineCommandLine would be missing from it.
#include "tests/desktop/command_runner.h"

#include <gtest/gtest.h>
#include <regex>
#include <string>
#include <vector>

namespace {

using tamboro::test_support::CommandResult;
using tamboro::test_support::ReadFile;
using tamboro::test_support::RunTamboro;

struct Help {
    std::vector<std::string> options;  ///< "--out"
    std::vector<std::string> commands; ///< "face"
};

// CLI11's help lists an option as "  -h,--help   ..." and a sub-command as "  face   ...".
Help ReadHelp(const std::string& text) {
    Help help;
    // Exactly two spaces must stand before the dash, and the capture runs to the next space, so "
    // -h,--help   Print" gives "-h,--help".
    static const std::regex optionLine(R"(^  (-[^ ]+))");
    static const std::regex longName(R"(--[a-z][a-z0-9-]*)");
    static const std::regex commandLine(R"(^  ([a-z][a-z0-9-]*) )");
    bool inCommands = false;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = text.find('\n', start);
        const std::string line = text.substr(start, end - start);
        // A last line without a newline has end == npos; substr then takes the rest of the text,
        // and start moves to the end so the loop stops.
        start = end == std::string::npos ? text.size() : end + 1;
        if (!line.empty() && line.front() != ' ') {
            // Each unindented line is a heading, so the one after "Subcommands:" switches commands
            // off again. Blank lines leave the state alone.
            inCommands = line == "Subcommands:";
        }
        std::smatch match;
        if (std::regex_search(line, match, optionLine)) {
            const std::string names = match[1];
            // Only long names are kept: "-h,--help" adds "--help", and an option with just a short
            // name adds nothing.
            for (std::sregex_iterator it(names.begin(), names.end(), longName), done; it != done;
                 ++it) {
                help.options.push_back(it->str());
            }
        } else if (inCommands && std::regex_search(line, match, commandLine)) {
            // A name needs exactly two spaces before it and one after, which keeps deeper-indented
            // description lines from being taken for commands.
            help.commands.push_back(match[1]);
        }
    }
    return help;
}

// The roff between a heading and the next heading, with minus signs read as dashes.
std::string Section(const std::string& page, const std::string& heading) {
    const std::size_t start = page.find(heading);
    if (start == std::string::npos) {
        return "";
    }
    // ".S" ends the section at either a .SH or a .SS, so one command's options cannot be found
    // under the next command.
    std::size_t end = page.find("\n.S", start + heading.size());
    std::string section = page.substr(start, end == std::string::npos ? end : end - start);
    for (std::size_t at = section.find("\\-"); at != std::string::npos;
         at = section.find("\\-", at)) {
        // Only the backslash goes, so "\-\-out" becomes "--out" and the search resumes at the dash
        // that stays.
        section.erase(at, 1);
    }
    return section;
}

// Checks one command, then calls itself for each sub-command its help lists. `command` is the path
// without the program's name, empty for the program itself. A failed ASSERT leaves only the
// current call, so sibling commands are still checked.
void ExpectDocumented(const std::string& page, const std::string& command) {
    const std::string typed = command.empty() ? "tamboro" : "tamboro " + command;
    const CommandResult result = RunTamboro(command + " --help");
    ASSERT_EQ(result.status, 0) << typed << ": " << result.Describe();
    const Help help = ReadHelp(result.output);
    // The newline closing the heading keeps "snapshot" from matching the section of "snapshot
    // face".
    const std::string section = command.empty()
                                    ? Section(page, ".SH OPTIONS")
                                    : Section(page, ".SS\n\\&tamboro " + command + "\n");
    ASSERT_FALSE(section.empty()) << "no section for \"" << typed << "\"";
    for (const std::string& option : help.options) {
        if (option != "--help" || command.empty()) {
            // The closing \fR makes the name match whole: "--out" is not satisfied by "--output".
            EXPECT_NE(section.find("\\fB" + option + "\\fR"), std::string::npos)
                << typed << ": " << option;
        }
    }
    for (const std::string& sub : help.commands) {
        ExpectDocumented(page, command.empty() ? sub : command + " " + sub);
    }
}

TEST(ManualPageOfTheProgram, NamesEveryOptionAndCommandThatHelpPrints) {
    const std::string page = ReadFile(TAMBORO_MANUAL_PAGE);
    ASSERT_FALSE(page.empty());
    ExpectDocumented(page, "");
    // The walk checks only what ReadHelp finds, so this names one nested command outright, in case
    // the help yields none.
    EXPECT_NE(page.find("\\&tamboro snapshot face\n"), std::string::npos);
}

} // namespace
