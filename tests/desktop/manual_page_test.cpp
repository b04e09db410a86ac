// The manual page is written from the same CLI11 objects that --help prints.
#include "desktop/manual_page.h"

#include <CLI/CLI.hpp>
#include <gtest/gtest.h>
#include <string>

namespace tamboro::desktop {
namespace {

// The headings belong to the template, not to the generated parts, so the tests can cut the page
// at them.
constexpr const char* kTemplate = "@SYNOPSIS@\n"
                                  ".SH DESCRIPTION\n"
                                  "@DESCRIPTION@\n"
                                  ".SH OPTIONS\n"
                                  "@OPTIONS@\n"
                                  ".SH COMMANDS\n"
                                  "@COMMANDS@\n"
                                  "version @VERSION@ of @DATE@\n";

// Builds a small command tree with one case of each kind: a shared option, a command that only
// groups, a required option, one with listed values, a positional and two hidden entries. Nothing
// is parsed; the page is written from the definitions alone.
class ManualPageTest : public testing::Test {
protected:
    ManualPageTest() {
        app_.add_option("--shared", text_, "Shared by every command");
        // An empty group hides an entry from CLI11's help. Both hidden names contain "secret", so
        // one search covers them.
        app_.add_option("--secret-option", text_, "Not for users")->group("");
        CLI::App* outer = app_.add_subcommand("outer", "Groups the inner commands");
        CLI::App* inner = outer->add_subcommand("inner", "Does the inner thing");
        inner->add_option("--out", text_, "Output file")->required();
        // The check's own description, "{fast,slow}", is what the page prints after "Values:".
        inner->add_option("--mode", text_, "How")->check(CLI::IsMember({"fast", "slow"}));
        // Without dashes CLI11 takes the name as a positional, which the page sets in italics.
        inner->add_option("FILE", text_, "The input");
        app_.add_subcommand("secret-command", "Not for users")->group("");
    }

    std::string Page() const {
        return WriteManualPage(app_, kTemplate, {.version = "1.2.3", .date = "2026-01-02"});
    }

    CLI::App app_{"Practice drums", "prog"};
    // Every option can bind to this one string because no command line is parsed; its type gives
    // the options the TEXT label.
    std::string text_;
};

TEST_F(ManualPageTest, NestedCommandsGetTheirOwnSectionWithTheirOptions) {
    const std::string page = Page();
    EXPECT_NE(page.find(".SS\n\\&prog outer\n"), std::string::npos) << page;
    EXPECT_NE(page.find(".SS\n\\&prog outer inner\n"), std::string::npos) << page;
    EXPECT_NE(page.find(".TP\n\\fB\\-\\-mode\\fR \\fITEXT\\fR\n\\&How. Values: {fast,slow}.\n"),
              std::string::npos)
        << page;
    EXPECT_NE(page.find(".TP\n\\fB\\-\\-out\\fR \\fITEXT\\fR\n\\&Output file. Required.\n"),
              std::string::npos)
        << page;
    EXPECT_NE(page.find(".TP\n\\fIFILE\\fR\n\\&The input.\n"), std::string::npos) << page;
    EXPECT_NE(page.find("\\fB\\-\\-shared\\fR \\fITEXT\\fR\n\\&Shared by every command.\n"),
              std::string::npos)
        << page;
    // The app's description gains a full stop and ends right before the next heading, with no
    // blank line between.
    EXPECT_NE(page.find("\\&Practice drums.\n.SH OPTIONS"), std::string::npos) << page;
    EXPECT_NE(page.find("version 1.2.3 of 2026-01-02\n"), std::string::npos) << page;
}

TEST_F(ManualPageTest, TheSynopsisHasALineForEachCommandThatRuns) {
    const std::string page = Page();
    const std::string synopsis = page.substr(0, page.find(".SH DESCRIPTION"));
    // "outer" gets no line since it only groups. The required --out stands without brackets, the
    // optional FILE within them, and --mode is covered by OPTIONS.
    EXPECT_EQ(synopsis, ".nf\n"
                        "\\fBprog\\fR [\\fIOPTIONS\\fR] [\\fICOMMAND\\fR ...]\n"
                        "\\fBprog outer inner\\fR [\\fIOPTIONS\\fR] \\fB\\-\\-out\\fR "
                        "\\fITEXT\\fR [\\fIFILE\\fR]\n"
                        ".fi\n");
}

TEST_F(ManualPageTest, WhatHelpHidesTheManualLeavesOut) {
    const std::string page = Page();
    EXPECT_EQ(page.find("secret"), std::string::npos) << page;
    // --help is said once for all, under the app's own options.
    EXPECT_NE(page.find("\\fB\\-h\\fR, \\fB\\-\\-help\\fR"), std::string::npos) << page;
    EXPECT_EQ(page.find("\\-\\-help", page.find(".SH COMMANDS")), std::string::npos) << page;
}

// The leading \& has no width and keeps a first dot or quote from being read as a roff request.
TEST(RoffLine, TextCannotStartARequestAndEveryCharacterReachesGroff) {
    EXPECT_EQ(RoffLine(".SH not a heading"), "\\&.SH not a heading");
    EXPECT_EQ(RoffLine("'tamboro script' runs"), "\\&'tamboro script' runs");
    // A plain backslash would start an escape; \e prints one.
    EXPECT_EQ(RoffLine("C:\\path"), "\\&C:\\epath");
    // A dash that starts a word, even after a bracket, becomes a minus sign, while one inside a
    // word stays a hyphen.
    EXPECT_EQ(RoffLine("use --out or -h (-x), not drum-kit or 0-based"),
              "\\&use \\-\\-out or \\-h (\\-x), not drum-kit or 0-based");
    // Characters beyond ASCII become their code point in upper-case hex, padded to four digits:
    // U+E9 gives 00E9, U+1F941 stays five long.
    EXPECT_EQ(RoffLine("2 \u00d7 3 \u00e9 \U0001F941"), "\\&2 \\[u00D7] 3 \\[u00E9] \\[u1F941]");
    // A line break is turned into a space, as the text after it would otherwise begin a new roff
    // line.
    EXPECT_EQ(RoffLine("two\nlines"), "\\&two lines");
}

} // namespace
} // namespace tamboro::desktop
