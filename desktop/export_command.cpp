// `tamboro export`: the bar of a variation and four picks as a file to take out of the app:
// MIDI for a DAW, MusicXML for a notation program, PNG or SVG for a lesson sheet, WAV for
// a practice track.
#include "app/export/drum_performance.h"
#include "app/export/midi_file.h"
#include "app/export/music_xml_score.h"
#include "app/model/bar.h"
#include "app/model/tempo_range.h"
#include "app/model/variation_feel.h"
#include "app/notation/note_controller.h"
#include "app/profile/practice_settings.h"
#include "desktop/bar_sheet.h"
#include "desktop/command_support.h"
#include "desktop/commands.h"
#include "desktop/notation_stage.h"
#include "desktop/option_checks.h"
#include "desktop/render_command.h"
#include "platform/files.h"
#include "platform/render/image.h"
#include "platform/render/painter.h"
#include "platform/render/svg_document.h"
#include "platform/sequencer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fmt/format.h>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace tamboro::desktop {
namespace {

// Filled by CLI11 during the parse; the defaults stand for options not given. `bpm` is optional
// because the variation's own tempo replaces a missing one, and `pickers` stays text until
// RunExport parses it.
struct ExportOptions {
    std::string variation;
    std::string pickers = "0,0,0,0";
    std::string format;
    int bars = 1;
    std::optional<int> bpm;
    int swing = 0; // percent of the beat at which the off-beat eighth sounds; 0: straight
    int countIn = 0;
    bool force = false;
    std::string out;
};

// What every format takes: the variation, the bar and the tempo.
struct ExportJob {
    // The references point at RunExport's arguments and locals, so a job must not outlive that
    // call.
    const ExportOptions& options;
    const SharedOptions& shared;
    const NotationContent& content;
    const Bar& bar;
    PickerSettings pickers;
    int bpm = 0;

    // Dereferenced without a test: a job may be made only after LoadNotationContent has succeeded.
    const VariationData& Variation() const { return *content.variation; }
    /// The swing the files carry: --swing when given (--swing=50 plays even a variation
    /// written swung straight), else the variation's own as written (0: straight).
    int SwingPercent() const {
        // Tested before the "given" case, because the straight percent is itself not 0. So 50
        // becomes 0, 60 stays 60, and 0 (not given) falls through to the variation's feel.
        if (options.swing == PracticeSettings::STRAIGHT_SWING) {
            return 0;
        }
        if (options.swing != 0) {
            return options.swing;
        }
        return Variation().feel.IsSwung() ? Variation().feel.swingPercent : 0;
    }
    platform::ExistingFile Existing() const {
        return options.force ? platform::ExistingFile::Replace : platform::ExistingFile::Keep;
    }
};

// The endings of the files an export writes, whatever --out is called.
constexpr std::string_view EXPORT_ENDINGS[] = {".mid", ".musicxml", ".png", ".svg", ".wav"};

// Returns the exit code, so that a caller can report and leave in one statement.
int Fail(const std::string& message) {
    std::fprintf(stderr, "tamboro export: %s\n", ShownLine(message).c_str());
    return 1;
}

// Success is reported on stderr too, so stdout stays empty. FolderBarExporter reads this stream
// from its child process and tells success from failure by the exit code, not by the text.
int Wrote(const std::string& out, const std::string& what) {
    std::fprintf(stderr, "tamboro export: wrote %s (%s)\n", out.c_str(), what.c_str());
    return 0;
}

// Finds the first picker that has no beat in the list for its quarter, and describes it. Quarters
// are counted from 1 in the message but from 0 in the code: a picker of 4 at index 0 with four
// beats to choose from gives "picker 4 of quarter 1 is outside 0..3".
std::optional<std::string> CheckPickers(const VariationData& variation, const PickerSettings& p) {
    const auto quarters = p.QuarterArray();
    for (std::size_t quarter = 0; quarter < quarters.size(); ++quarter) {
        const auto& list = BeatsOf(variation, ListForPosition(quarter));
        if (quarters[quarter] < 0 || static_cast<std::size_t>(quarters[quarter]) >= list.size()) {
            return fmt::format("picker {} of quarter {} is outside 0..{} of variation \"{}\"",
                               quarters[quarter], quarter + 1, list.size() - 1, variation.SKU);
        }
    }
    return std::nullopt;
}

// Adds a plain "s" for every count but 1: "1 bar", "2 bars", "0 notes".
std::string Counted(int count, const char* what) {
    return fmt::format("{} {}{}", count, what, count == 1 ? "" : "s");
}

// The last step of the MIDI, MusicXML and sheet exports, which build the whole file in memory
// first; a fault while building therefore leaves no output file behind. The WAV export goes
// through RunRender instead.
int WriteBytes(const ExportJob& job, const std::string& bytes, const std::string& what) {
    if (const auto fault = platform::WriteOutputFile(job.options.out, bytes, job.Existing())) {
        return Fail(fault->Describe());
    }
    return Wrote(job.options.out, what);
}

// The kit's voices of the drum keys as the sound player strikes them (at full velocity):
// the loudest layer, through the kit's stroke-by-stroke variants.
std::optional<std::vector<DrumVoice>> KitVoices(std::string& error) {
    const platform::Result<platform::KitMap> kit =
        platform::LoadKitMap(platform::DefaultKitMapPath());
    if (!kit) {
        error = kit.Error();
        return std::nullopt;
    }
    std::vector<DrumVoice> voices;
    for (const platform::KitSound& sound : kit.Value().sounds) {
        // A sound without layers has no velocity to start from, and back() on an empty list is
        // undefined, so it is left out.
        if (sound.layers.empty()) {
            continue;
        }
        DrumVoice voice{sound.key, sound.gmNote, {}};
        for (const int offset : sound.variants) {
            // Clamped to the velocities a MIDI note-on can carry; 0 would mean note-off. With a
            // loudest layer of 120, offsets of -8, 0 and 10 give 112, 120 and 127.
            voice.velocities.push_back(std::clamp(sound.layers.back() + offset, 1, 127));
        }
        voices.push_back(std::move(voice));
    }
    return voices;
}

int ExportMidi(const ExportJob& job) {
    std::string error;
    const std::optional<std::vector<DrumVoice>> voices = KitVoices(error);
    if (!voices) {
        return Fail(error);
    }
    // PlayedStrokes takes the swing as a fraction, while the job holds a percent in which 0 stands
    // for straight. That 0 is no position in the beat, so it is replaced by the constant and not
    // converted.
    const double swing =
        job.SwingPercent() == 0 ? STRAIGHT_SWING : SwingFractionForPercent(job.SwingPercent());
    const std::vector<DrumStroke> strokes =
        PlayedStrokes(job.bar, job.options.bars, *voices, swing);
    const MidiFileHeading heading{job.Variation().variationName, static_cast<double>(job.bpm),
                                  job.options.bars};
    return WriteBytes(job, DrumMidiFile(strokes, heading),
                      fmt::format("{}, {} at {} bpm", Counted(job.options.bars, "bar"),
                                  Counted(static_cast<int>(strokes.size()), "note"), job.bpm));
}

int ExportMusicXml(const ExportJob& job) {
    ScoreHeading heading{job.Variation().variationName, static_cast<double>(job.bpm),
                         job.options.bars};
    // The heading's swing is set only for a swung bar; otherwise it keeps the default of
    // ScoreHeading.
    if (job.SwingPercent() != 0) {
        heading.swingPercent = job.SwingPercent();
    }
    return WriteBytes(job, DrumScoreXml(job.bar, heading),
                      fmt::format("{} at {} bpm", Counted(job.options.bars, "measure"), job.bpm));
}

std::optional<std::string> DrawPng(NotationStage& stage, const BarSheet& sheet,
                                   std::string& error) {
    platform::Result<platform::Image> made = platform::Image::Create(sheet.Width(), sheet.Height());
    if (!made.HasValue()) {
        error = made.Error();
        return std::nullopt;
    }
    {
        // The inner block ends the painter's life before the image it draws on is encoded.
        platform::Painter painter(made.Value());
        sheet.Draw(stage.Engine(), painter);
    }
    return made->EncodePng(BarSheet::DOTS_PER_INCH, error);
}

std::optional<std::string> DrawSvg(NotationStage& stage, const BarSheet& sheet,
                                   std::string& error) {
    // The page takes the same width and height as the PNG, plus a physical width in millimetres,
    // so both formats share one BarSheet drawing.
    platform::Result<std::unique_ptr<platform::SvgDocument>> made =
        platform::SvgDocument::Create(sheet.Width(), sheet.Height(), BarSheet::WIDTH_MM);
    if (!made.HasValue()) {
        error = made.Error();
        return std::nullopt;
    }
    platform::SvgDocument& document = *made.Value();
    {
        platform::Painter painter(document);
        sheet.Draw(stage.Engine(), painter);
    }
    // Called once the painter is gone. An empty result means the document failed, and the reason
    // is then taken from the document itself.
    std::optional<std::string> svg = document.Finish();
    if (!svg) {
        error = document.Error();
    }
    return svg;
}

// Handles both png and svg. The order matters: the stage must be ready before the bar is built in
// it, the pickers choose the notes, and Settle runs before anything is drawn. The sheet shows the
// bar once, so --bars and --count-in have no effect here.
int ExportSheet(const ExportJob& job) {
    NotationStage stage(job.content);
    if (!stage.Ready()) {
        return Fail("the settings hub did not start");
    }
    const BarSnapshot bar = BuildBarSnapshot(stage.Root());
    bar.notation->UpdateNotes(job.pickers);
    stage.Settle();
    // Becomes part of the tempo text, for example "= 90, swing 66%"; a straight bar shows the
    // tempo alone.
    const std::string swing =
        job.SwingPercent() == 0 ? "" : fmt::format(", swing {}%", job.SwingPercent());
    const BarSheet sheet(bar.view, job.Variation().variationName,
                         fmt::format("\u2669 = {}{}", job.bpm, swing));
    std::string error;
    const bool png = job.options.format == "png";
    const std::optional<std::string> bytes =
        png ? DrawPng(stage, sheet, error) : DrawSvg(stage, sheet, error);
    if (!bytes) {
        return Fail(error);
    }
    return WriteBytes(job, *bytes,
                      png ? fmt::format("{} x {} at {} dpi", sheet.Width(), sheet.Height(),
                                        BarSheet::DOTS_PER_INCH)
                          : fmt::format("{:.0f} mm wide", BarSheet::WIDTH_MM));
}

// What `render --mode play` writes: the drums and the click at the tempo, quarter clicks.
int ExportWav(const ExportJob& job) {
    // Maps the job onto the options of the render command and lets RunRender do the work,
    // including the writing, so its exit code is returned as it is.
    RenderOptions render;
    render.variation = job.Variation().SKU;
    // RunRender gets the picker text as it was typed; RunExport has already parsed and checked the
    // same text.
    render.pickers = job.options.pickers;
    render.mode = "play";
    render.bpm = job.bpm;
    render.bars = job.options.bars;
    render.countIn = job.options.countIn;
    if (job.SwingPercent() != 0) {
        render.swing = job.SwingPercent();
    }
    render.out = job.options.out;
    render.existing = job.Existing();
    return RunRender(render, job.shared);
}

// Checks everything before any work on the output: the variation, the picker text, the swing, the
// picker ranges, then the output path. The first fault ends the run with exit code 1. Only after
// that are old temporary files removed and the exporter for the format called.
int RunExport(const ExportOptions& options, const SharedOptions& shared) {
    const InfoLinesMuted muted;
    NotationContent content;
    if (const std::optional<std::string> failed =
            LoadNotationContent(shared, options.variation, content)) {
        // An empty reason ends the run with 1 and adds no line of its own.
        return failed->empty() ? 1 : Fail(*failed);
    }
    const std::optional<PickerSettings> pickers = ParsePickers(options.pickers);
    if (!pickers) {
        return Fail("--pickers wants four integers like 0,1,0,1, got \"" + options.pickers + "\"");
    }
    // 0 passes because it means "not given"; any other value must lie in the range, both ends
    // included.
    if (options.swing != 0 && (options.swing < PracticeSettings::STRAIGHT_SWING ||
                               options.swing > PracticeSettings::DOTTED_SWING)) {
        return Fail(fmt::format("--swing wants a percent from {} to {}, got {}",
                                PracticeSettings::STRAIGHT_SWING, PracticeSettings::DOTTED_SWING,
                                options.swing));
    }
    // Runs before BuildBar, so that a picker outside its list is reported by number and quarter.
    if (const auto fault = CheckPickers(*content.variation, *pickers)) {
        return Fail(*fault);
    }
    const std::optional<Bar> bar = BuildBar(*content.variation, *pickers);
    if (!bar) {
        return Fail("no bar could be built");
    }
    std::error_code ignored;
    // symlink_status does not follow links, so a link to a missing file also counts as taken. This
    // early test saves the work of an export that would be refused; job.Existing() carries the
    // same rule to the write itself, for a file that appears in between. The text after the
    // semicolon is matched letter by letter by InAppReason in folder_bar_exporter.cpp, so change
    // both together.
    if (!options.force &&
        std::filesystem::exists(std::filesystem::symlink_status(options.out, ignored))) {
        return Fail("\"" + options.out + "\" already exists; --force replaces it");
    }
    // Exports killed half-way (a WAV's temporary file holds up to minutes of audio) leave
    // their temporary files: the next export into the folder removes them.
    const std::filesystem::path out(options.out);
    // A bare file name has no parent path, so the current folder is cleaned instead.
    platform::RemoveStaleTemporaryFilesIn(out.has_parent_path() ? out.parent_path() : ".",
                                          EXPORT_ENDINGS);
    platform::RemoveStaleTemporaryFiles(out);
    // The fraction of the variation's tempo is dropped, not rounded: 92.7 becomes 92.
    const int bpm =
        options.bpm.value_or(static_cast<int>(std::trunc(content.variation->hearItBpm)));
    const ExportJob job{options, shared, content, *bar, *pickers, bpm};
    if (options.format == "midi") {
        return ExportMidi(job);
    }
    if (options.format == "musicxml") {
        return ExportMusicXml(job);
    }
    if (options.format == "wav") {
        return ExportWav(job);
    }
    // Only png and svg are left, since --format accepts no name outside its list.
    return ExportSheet(job);
}

} // namespace

void RegisterExportCommand(CLI::App& app, const SharedOptions& shared, int& exitCode) {
    // CLI11 writes into these fields during the parse, after this function has returned. The
    // callback's copy of the pointer keeps them alive until then.
    auto options = std::make_shared<ExportOptions>();
    CLI::App* command = app.add_subcommand(
        "export", "Write the bar of a variation as MIDI, MusicXML, PNG, SVG or WAV");
    command->add_option("--variation", options->variation, "Variation SKU")->required();
    command->add_option("--pickers", options->pickers, "Four picker indexes, e.g. 0,1,0,1");
    command
        ->add_option("--format", options->format,
                     "midi, musicxml, png or svg (the bar on an A4-wide sheet), wav")
        ->required()
        ->check(CLI::IsMember({"midi", "musicxml", "png", "svg", "wav"}));
    command
        ->add_option("--bars", options->bars,
                     "Bars of MIDI, MusicXML and WAV (default 1; a sheet shows the bar once)")
        ->transform(IntegerIn(1, 64));
    command
        ->add_option("--bpm", options->bpm, "Quarter notes per minute (default: the variation's)")
        ->transform(IntegerIn(MIN_TEMPO, MAX_TEMPO));
    // The number in braces is the value CLI11 stores for a bare --swing. As this is a flag,
    // another value must be joined with "=": "--swing=60", not "--swing 60".
    command->add_flag(fmt::format("--swing{{{}}}", PracticeSettings::TRIPLET_SWING), options->swing,
                      fmt::format("Swing the eighths of MIDI and WAV as the sound player does: "
                                  "--swing=PCT puts the off-beat at PCT of the beat, {}..{} "
                                  "(alone: {}, the triplet); the notation stays straight",
                                  PracticeSettings::STRAIGHT_SWING, PracticeSettings::DOTTED_SWING,
                                  PracticeSettings::TRIPLET_SWING));
    command->add_option("--count-in", options->countIn, "Bars of clicks before the drums (WAV)")
        ->transform(IntegerIn(0, PracticeSettings::MAX_COUNT_IN_BARS));
    command->add_flag("--force", options->force, "Replace a file already at --out");
    command->add_option("--out", options->out, "Output file")->required();
    // `options` is captured by value to share ownership; `shared` and `exitCode` belong to the
    // caller and must still exist when the command runs.
    command->callback([options, &shared, &exitCode] { exitCode = RunExport(*options, shared); });
}

} // namespace tamboro::desktop
