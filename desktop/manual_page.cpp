/*
 * Turns a CLI11 command tree into a roff manual page. WriteManualPage walks the template line by
 * line, copies ordinary lines and swaps each marker line for text built from the app; version and
 * date go in last, over the finished page. Synopsis and Commands both recurse through
 * ShownCommands, the first for usage lines and the second for full subsections. Text from the app
 * reaches the page through Escape, by way of Bold, Italic or RoffLine, so new output should take
 * one of those routes as well.
 */
#include "desktop/manual_page.h"

#include <cstdint>
#include <fmt/format.h>
#include <vector>

namespace tamboro::desktop {
namespace {

// Names typed on the command line: every dash is a minus sign, so a copied name works.
enum class Dashes { OpeningAWord, All };

// A dash after a dash counts too, so both dashes of "--bpm" become minus signs while the one
// inside "count-in" stays a hyphen.
bool OpensAWord(std::string_view text, std::size_t at) {
    return at == 0 || text[at - 1] == ' ' || text[at - 1] == '(' || text[at - 1] == '-' ||
           text[at - 1] == '\'' || text[at - 1] == '"';
}

// The code point of the UTF-8 sequence at `text[at]`, and its length; a stray byte reads as
// itself, so a broken sequence still ends up escaped rather than passed to groff raw.
std::pair<std::uint32_t, std::size_t> DecodeUtf8(std::string_view text, std::size_t at) {
    const auto lead = static_cast<unsigned char>(text[at]);
    const std::size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
    // Covers ASCII, a continuation byte without its lead, and a sequence cut off by the end of the
    // text.
    if (length == 1 || at + length > text.size()) {
        return {lead, 1};
    }
    // The shift keeps just the payload bits of the lead byte. For C3 A9 the length is 2, the mask
    // 0x1F and the start value 3; adding the six bits 0x29 gives 0xE9.
    std::uint32_t codePoint = lead & (0x7FU >> length);
    for (std::size_t i = 1; i < length; ++i) {
        const auto next = static_cast<unsigned char>(text[at + i]);
        if ((next & 0xC0U) != 0x80U) {
            // Only the lead byte is consumed, so the byte that broke the sequence is decoded
            // afresh on the next round.
            return {lead, 1};
        }
        codePoint = (codePoint << 6U) | (next & 0x3FU);
    }
    return {codePoint, length};
}

std::string Escape(std::string_view text, Dashes dashes) {
    std::string out;
    for (std::size_t i = 0; i < text.size();) {
        const char c = text[i];
        if (static_cast<unsigned char>(c) >= 0x80) {
            const auto [codePoint, length] = DecodeUtf8(text, i);
            out += fmt::format("\\[u{:04X}]", codePoint);
            i += length;
            continue;
        }
        if (c == '\\') {
            out += "\\e";
        } else if (c == '-' && (dashes == Dashes::All || OpensAWord(text, i))) {
            out += "\\-";
        } else if (c == '\n') {
            // A raw newline would start a new input line, where a leading dot would be read as a
            // request.
            out += ' ';
        } else {
            out += c;
        }
        ++i;
    }
    return out;
}

std::string Bold(std::string_view name) {
    return "\\fB" + Escape(name, Dashes::All) + "\\fR";
}

std::string Italic(std::string_view name) {
    return "\\fI" + Escape(name, Dashes::All) + "\\fR";
}

bool Shown(const CLI::Option* option) {
    return !option->get_group().empty();
}

bool Shown(const CLI::App* command) {
    // CLI11 keeps option groups as nameless sub-apps, which nobody can type as a command.
    return !command->get_group().empty() && !command->get_name().empty() &&
           !command->get_disabled();
}

std::vector<const CLI::App*> ShownCommands(const CLI::App& app) {
    // The overload with a filter goes through the defined sub-commands; the one without returns
    // those parsed, and nothing is parsed here.
    return app.get_subcommands([](const CLI::App* command) { return Shown(command); });
}

std::vector<const CLI::Option*> Positionals(const CLI::App& app) {
    return app.get_options(
        [](const CLI::Option* option) { return Shown(option) && option->get_positional(); });
}

std::vector<const CLI::Option*> NamedOptions(const CLI::App& app) {
    return app.get_options(
        [](const CLI::Option* option) { return Shown(option) && option->nonpositional(); });
}

// "INT:INT in [20 - 400]" is a value named INT that must lie in [20 - 400].
struct ValueType {
    std::string name;       ///< "INT", "TEXT"; empty for a flag
    std::string constraint; ///< "INT in [20 - 400]", "{on,off}"; may be empty
};

ValueType TypeOf(const CLI::Option* option) {
    // A flag takes no value, so it gets neither a value name nor a constraint.
    if (option->get_type_size() == 0) {
        return {};
    }
    const std::string full = option->get_type_name();
    // Only the first colon splits, so any later one stays in the constraint.
    const std::size_t colon = full.find(':');
    if (colon == std::string::npos) {
        return {full, ""};
    }
    return {full.substr(0, colon), full.substr(colon + 1)};
}

std::string OptionHeading(const CLI::Option* option) {
    if (option->get_positional()) {
        return Italic(option->get_name(true, false));
    }
    std::vector<std::string> names;
    for (const std::string& name : option->get_snames()) {
        names.push_back(Bold("-" + name));
    }
    for (const std::string& name : option->get_lnames()) {
        names.push_back(Bold("--" + name));
    }
    std::string heading = fmt::format("{}", fmt::join(names, ", "));
    if (const ValueType type = TypeOf(option); !type.name.empty()) {
        heading += " " + Italic(type.name);
    }
    return heading;
}

// --help prints descriptions as phrases; the manual runs more text after them.
std::string AsSentence(std::string text) {
    if (!text.empty() && text.back() != '.') {
        text += '.';
    }
    return text;
}

std::string OptionText(const CLI::Option* option) {
    // A tempo option could read "Tempo. Values: INT in [20 - 400]. Default: 90."; parts with
    // nothing to say are skipped.
    std::string text = AsSentence(option->get_description());
    if (const ValueType type = TypeOf(option); !type.constraint.empty()) {
        text += " Values: " + type.constraint + ".";
    }
    if (!option->get_default_str().empty()) {
        text += " Default: " + option->get_default_str() + ".";
    }
    if (option->get_required()) {
        text += " Required.";
    }
    return text;
}

std::string OptionList(const std::vector<const CLI::Option*>& options) {
    std::string roff;
    for (const CLI::Option* option : options) {
        // .TP takes the next input line as the tag and what follows as the body, so the heading
        // must stay on one line. It opens with a font escape, so it cannot be read as a request.
        roff += ".TP\n" + OptionHeading(option) + "\n" + RoffLine(OptionText(option)) + "\n";
    }
    return roff;
}

// "tamboro snapshot face": the words typed to reach `command`.
std::string CommandPath(const CLI::App& command) {
    const CLI::App* parent = command.get_parent();
    return parent == nullptr ? command.get_name() : CommandPath(*parent) + " " + command.get_name();
}

// One synopsis line: the command, then its required options and its positionals.
std::string UsageLine(const CLI::App& command) {
    std::string line = Bold(CommandPath(command)) + " [" + Italic("OPTIONS") + "]";
    for (const CLI::Option* option : NamedOptions(command)) {
        if (option->get_required()) {
            line += " " + OptionHeading(option);
        }
    }
    for (const CLI::Option* option : Positionals(command)) {
        const std::string name = Italic(option->get_name(true, false));
        line += " " + (option->get_required() ? name : "[" + name + "]");
    }
    if (!ShownCommands(command).empty()) {
        const std::string commands = Italic("COMMAND") + " ...";
        // Brackets mark the sub-command as optional, which holds when the app requires none.
        line += " " + (command.get_require_subcommand_min() == 0 ? "[" + commands + "]" : commands);
    }
    return line;
}

// Only commands without shown children add a line: "snapshot" with a child "face" yields just
// "tamboro snapshot face".
void AddLeafUsages(const CLI::App& command, std::string& roff) {
    const std::vector<const CLI::App*> children = ShownCommands(command);
    if (children.empty()) {
        roff += UsageLine(command) + "\n";
    }
    for (const CLI::App* child : children) {
        AddLeafUsages(*child, roff);
    }
}

std::string Synopsis(const CLI::App& app) {
    // No-fill mode keeps each usage on its own output line. The app's own line comes first even
    // though it has sub-commands.
    std::string roff = ".nf\n" + UsageLine(app) + "\n";
    for (const CLI::App* command : ShownCommands(app)) {
        AddLeafUsages(*command, roff);
    }
    return roff + ".fi\n";
}

void AddCommand(const CLI::App& command, std::string& roff) {
    // Without an argument .SS takes the next input line as its heading, which spares quoting the
    // path as a macro argument.
    roff += ".SS\n" + RoffLine(CommandPath(command)) + "\n";
    roff += ".PP\n" + UsageLine(command) + "\n";
    roff += ".PP\n" + RoffLine(AsSentence(command.get_description())) + "\n";
    roff += OptionList(Positionals(command));
    // Every command takes --help; saying so once, under the app's options, is enough.
    std::vector<const CLI::Option*> options = NamedOptions(command);
    // An app without a help option gives a null pointer here, which matches nothing.
    std::erase(options, command.get_help_ptr());
    roff += OptionList(options);
    for (const CLI::App* child : ShownCommands(command)) {
        AddCommand(*child, roff);
    }
}

std::string Commands(const CLI::App& app) {
    std::string roff;
    for (const CLI::App* command : ShownCommands(app)) {
        AddCommand(*command, roff);
    }
    return roff;
}

// The search resumes after the inserted text, so a `to` that contains `from` is not replaced
// again. `from` must not be empty.
void ReplaceAll(std::string& text, std::string_view from, std::string_view to) {
    for (std::size_t at = text.find(from); at != std::string::npos;
         at = text.find(from, at + to.size())) {
        text.replace(at, from.size(), to);
    }
}

} // namespace

std::string RoffLine(std::string_view text) {
    // The zero-width \& comes first, so ".mid files" no longer begins with the dot that would make
    // it a request.
    return "\\&" + Escape(text, Dashes::OpeningAWord);
}

std::string WriteManualPage(const CLI::App& app, std::string_view roffTemplate,
                            const ManualPageDetails& details) {
    std::string page;
    std::size_t start = 0;
    while (start < roffTemplate.size()) {
        std::size_t end = roffTemplate.find('\n', start);
        // A last line without a newline is still handled, and gets one in the page.
        if (end == std::string_view::npos) {
            end = roffTemplate.size();
        }
        const std::string_view line = roffTemplate.substr(start, end - start);
        if (line == "@SYNOPSIS@") {
            page += Synopsis(app);
        } else if (line == "@DESCRIPTION@") {
            page += RoffLine(AsSentence(app.get_description())) + "\n";
        } else if (line == "@OPTIONS@") {
            page += OptionList(NamedOptions(app));
        } else if (line == "@COMMANDS@") {
            page += Commands(app);
        } else {
            page += std::string(line) + "\n";
        }
        start = end + 1;
    }
    // Runs over the whole page, so these markers are also replaced within text that came from the
    // app. The values go in unescaped.
    ReplaceAll(page, "@VERSION@", details.version);
    ReplaceAll(page, "@DATE@", details.date);
    return page;
}

} // namespace tamboro::desktop
