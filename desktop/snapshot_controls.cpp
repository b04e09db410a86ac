// `tamboro snapshot controls`: a sheet of every control of the canvases in each of its
// states (or, with --sheet art, the icons, type scale, palette and bad-input placeholders),
// drawn through the frame renderer into a PNG file on the headless engine. Pressed states
// are real: a finger is held on each of those controls while the frame is drawn.
#include "desktop/command_support.h"
#include "desktop/commands.h"
#include "desktop/controls_stage.h"
#include "platform/render/image.h"

#include <CLI/CLI.hpp>
#include <cstdio>
#include <memory>
#include <string>

namespace tamboro::desktop {
namespace {

struct ControlsOptions {
    std::string sheet = "controls";
    std::string size = "1080x1920";
    std::string out;
};

int Fail(const std::string& message) {
    std::fprintf(stderr, "tamboro snapshot: %s\n", ShownLine(message).c_str());
    return 1;
}

int RunControls(const ControlsOptions& options) {
    const InfoLinesMuted muted;
    platform::ScreenSize screen;
    if (!ParseSize(options.size, screen)) {
        return Fail("--size wants WIDTHxHEIGHT like 405x720, got \"" + options.size + "\"");
    }
    std::string error;
    const std::unique_ptr<ControlsStage> stage =
        ControlsStage::Create(options.sheet, screen, error);
    if (!stage) {
        return Fail(error);
    }
    platform::Result<platform::Image> made = stage->Draw();
    if (!made.HasValue()) {
        return Fail(made.Error());
    }
    if (const platform::Result<void> written = made->WritePng(options.out); !written.HasValue()) {
        return Fail(written.Error());
    }
    std::fprintf(stderr, "tamboro snapshot: wrote %s (%d x %d)\n", options.out.c_str(),
                 screen.width, screen.height);
    return 0;
}

} // namespace

void AddControlsSnapshot(CLI::App& snapshot, int& exitCode) {
    auto options = std::make_shared<ControlsOptions>();
    CLI::App* command = snapshot.add_subcommand(
        "controls", "A sheet of every control in each of its states (or --sheet art)");
    command->add_option("--sheet", options->sheet, "controls (default) or art")
        ->check(CLI::IsMember({"controls", "art"}));
    command->add_option("--size", options->size, "Screen size WIDTHxHEIGHT (default 1080x1920)");
    command->add_option("--out", options->out, "Output PNG file")->required();
    command->callback([options, &exitCode] { exitCode = RunControls(*options); });
}

} // namespace tamboro::desktop
