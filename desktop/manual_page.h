#pragma once

#include <CLI/CLI.hpp>
#include <string>
#include <string_view>

namespace tamboro::desktop {

/// What the manual page says that the command line does not know.
struct ManualPageDetails {
    std::string version; ///< e.g. "0.1.0"
    std::string date;    ///< the release date, e.g. "2026-12-24"
};

/// Text as one roff input line: backslashes escaped, a leading dot or quote made harmless,
/// a dash that opens a word (an option name) written as a minus sign, and every character
/// beyond ASCII as a groff Unicode escape, so that groff reads it whatever its input encoding.
std::string RoffLine(std::string_view text);

/// The manual page of `app`, written into `roffTemplate`: a line that is exactly
/// "@SYNOPSIS@", "@DESCRIPTION@", "@OPTIONS@" or "@COMMANDS@" becomes the synopsis (one line
/// per command), the app's description, its own options, and a subsection per sub-command
/// (nested ones included) with its positionals and options; "@VERSION@" and "@DATE@" are
/// replaced wherever they appear. Hidden options and sub-commands (those without a group)
/// are left out, as --help leaves them out.
std::string WriteManualPage(const CLI::App& app, std::string_view roffTemplate,
                            const ManualPageDetails& details);

} // namespace tamboro::desktop
