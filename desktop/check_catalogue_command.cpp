#include "app/model/catalogue_loader.h"
#include "app/notation/drawn_rhythm.h"
#include "desktop/command_support.h"
#include "desktop/commands.h"

#include <CLI/CLI.hpp>
#include <cstdio>
#include <fmt/format.h>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

namespace tamboro::desktop {
namespace {

struct CheckCatalogueOptions {
    std::string file;
    bool dump = false;
};

// Counts the entries of both beat lists: a variation with 3 even and 2 odd beats adds 5.
std::size_t CountBeats(const SettingsData& settings) {
    std::size_t beats = 0;
    for (const PackData& pack : settings.catalogue.availablePacks) {
        for (const VariationData& variation : pack.variations) {
            beats += variation.evenData.size() + variation.oddData.size();
        }
    }
    return beats;
}

std::size_t CountVariations(const SettingsData& settings) {
    std::size_t variations = 0;
    for (const PackData& pack : settings.catalogue.availablePacks) {
        variations += pack.variations.size();
    }
    return variations;
}

std::string Summary(const std::string& file, const SettingsData& settings) {
    return fmt::format("{}: {} packs, {} variations, {} beats", file,
                       settings.catalogue.availablePacks.size(), CountVariations(settings),
                       CountBeats(settings));
}

std::string RowText(const QuarterRow& row) {
    std::string text = "[";
    for (std::size_t slot = 0; slot < row.size(); ++slot) {
        // The cast makes fmt print the code as a number; a row that starts with 1 and 0 begins
        // "[1,0".
        text += fmt::format("{}{}", slot == 0 ? "" : ",", static_cast<int>(row[slot]));
    }
    return text + "]";
}

// True when the beat says no more than plain strokes of hi-hat, snare and kick do.
bool IsPlainBeat(const QuarterData& beat) {
    for (const Drum drum : ALL_DRUMS) {
        const bool threeVoices = drum == Drum::hihat || drum == Drum::snare || drum == Drum::kick;
        for (const Hit hit : beat.Hits(drum)) {
            if (hit != Hit::none && (hit != Hit::normal || !threeVoices)) {
                return false;
            }
        }
    }
    return true;
}

// One letter per slot of how a drum strikes: n normal, a accent, g ghost, - none.
std::string HitText(const HitRow& row) {
    std::string text;
    for (const Hit hit : row) {
        switch (hit) {
        case Hit::none:
            text += '-';
            break;
        case Hit::normal:
            text += 'n';
            break;
        case Hit::accent:
            text += 'a';
            break;
        case Hit::ghost:
            text += 'g';
            break;
        }
    }
    return text;
}

// {"hihatOpen": "--n-", "snare": "g-a-"}: every drum that strikes in the beat, after the
// grid of a triplet beat ({"grid": "triplet", "hihat": "nnn-"}).
std::string HitsText(const QuarterData& beat) {
    std::string text = beat.grid == BeatGrid::triplets ? "{\"grid\": \"triplet\"" : "{";
    for (const Drum drum : ALL_DRUMS) {
        if (HitText(beat.Hits(drum)) == "----") {
            continue;
        }
        text += fmt::format("{}\"{}\": \"{}\"", text.size() > 1 ? ", " : "", DrumName(drum),
                            HitText(beat.Hits(drum)));
    }
    return text + "}";
}

// The five rows in field order: hihats, hihatRests, snare, kick, rest; then, for a triplet
// beat or a beat with more than plain strokes of the three voices, its grid and every drum's
// strokes as a sixth member.
std::string BeatText(const QuarterData& beat) {
    const std::string rows =
        fmt::format("{},{},{},{},{}", RowText(beat.hihats), RowText(beat.hihatRests),
                    RowText(beat.snare), RowText(beat.kick), RowText(beat.rest));
    if (IsPlainBeat(beat) && beat.grid == BeatGrid::sixteenths) {
        return fmt::format("[{}]", rows);
    }
    return fmt::format("[{},{}]", rows, HitsText(beat));
}

std::string BeatListText(const std::vector<QuarterData>& beats) {
    std::string text = "[\n";
    for (std::size_t i = 0; i < beats.size(); ++i) {
        // JSON allows no comma after the last element, so it is left off there. An empty list
        // still gives a valid array, with only white space between its brackets.
        text += fmt::format("      {}{}\n", BeatText(beats[i]), i + 1 < beats.size() ? "," : "");
    }
    return text + "    ]";
}

// One beat per line, so that the dump stays readable and diffable.
std::string DumpText(const SettingsData& settings) {
    std::string text = "{\"variations\": [\n";
    bool first = true;
    for (const PackData& pack : settings.catalogue.availablePacks) {
        for (const VariationData& variation : pack.variations) {
            text += first ? "" : ",\n";
            first = false;
            const std::string feel =
                variation.feel.IsSwung()
                    ? fmt::format(", \"swing\": {}", variation.feel.swingPercent)
                    : std::string();
            text += fmt::format("  {{\"sku\": {}{},\n    \"evenData\": {},\n    \"oddData\": {}}}",
                                nlohmann::json(variation.SKU).dump(), feel,
                                BeatListText(variation.evenData), BeatListText(variation.oddData));
        }
    }
    return text + "\n]}\n";
}

// Beats whose voices do not add up to one quarter as the faces draw them: one line each on
// stderr. True when there is none.
bool DrawnRhythmsAddUp(const std::string& file, const SettingsData& settings) {
    const std::vector<std::string> faults = DrawnRhythmFaults(settings, file);
    for (const std::string& fault : faults) {
        std::fprintf(stderr, "%s\n", fault.c_str());
    }
    return faults.empty();
}

// One line for a lost output, instead of a summary that says all is well.
int OutputLost(const std::string& reason) {
    std::fprintf(stderr, "tamboro check-catalogue: cannot write to standard output (%s)\n",
                 reason.c_str());
    return 1;
}

int RunCheckCatalogue(const CheckCatalogueOptions& options) {
    const CatalogueLoadResult result = LoadCatalogueFile(options.file);
    if (!result.Ok()) {
        PrintFaults(result);
        return 1;
    }
    // Needs a loaded catalogue, since it dereferences the settings, hence its place after the test
    // of the load.
    if (!DrawnRhythmsAddUp(options.file, *result.settings)) {
        return 1;
    }
    const std::string summary = Summary(options.file, *result.settings);
    // stdout carries only the JSON when dumping, so that it can be piped.
    if (const std::optional<std::string> fault =
            WriteStandardOutput(options.dump ? DumpText(*result.settings) : summary + "\n")) {
        return OutputLost(*fault);
    }
    // Comes after the write has succeeded, so a lost dump leaves one error line and no summary.
    if (options.dump) {
        std::fprintf(stderr, "%s\n", summary.c_str());
    }
    return 0;
}

} // namespace

void RegisterCheckCatalogueCommand(CLI::App& app, int& exitCode) {
    // CLI11 fills the options during the parse, after this function has returned. The callback's
    // copy of the pointer keeps them alive until then, while exitCode is held by reference and
    // must outlive the parse.
    auto options = std::make_shared<CheckCatalogueOptions>();
    CLI::App* command = app.add_subcommand(
        "check-catalogue", "Check a catalogue file, and that every beat's voices add up to a "
                           "quarter as drawn: prints a summary, or one line per fault (exit 1)");
    command->add_option("FILE", options->file, "The catalogue file")->required();
    command->add_flag("--dump", options->dump,
                      "Print every variation's derived note-length codes as JSON on stdout "
                      "(the summary goes to stderr)");
    command->callback([options, &exitCode] { exitCode = RunCheckCatalogue(*options); });
}

} // namespace tamboro::desktop
