// `tamboro snapshot face|bar|preview`: draws beat faces from the real templates through the scene
// renderer into a PNG file, on the headless engine.
#include "app/model/catalogue_loader.h"
#include "app/model/picker_settings.h"
#include "app/notation/note_controller.h"
#include "app/notation/preview_renderer_controller.h"
#include "app/notation/spinner_face_spin_it.h"
#include "app/profile/settings_manager.h"
#include "app/scenes/notation_palette.h"
#include "app/scenes/notation_snapshot_scene.h"
#include "app/scenes/notation_templates.h"
#include "app/scenes/preview_scene.h"
#include "desktop/command_support.h"
#include "desktop/commands.h"
#include "desktop/notation_stage.h"
#include "desktop/option_checks.h"
#include "platform/engine.h"
#include "platform/prefs.h"
#include "platform/render/frame_renderer.h"
#include "platform/render/image.h"
#include "platform/render/scene_renderer.h"
#include "platform/ui.h"

#include <cstdio>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace tamboro::desktop {
namespace {

// Step of the single engine tick that RunPreview makes before it draws.
constexpr double kFrameSeconds = 1.0 / 60.0;

// CLI11 writes the parsed values straight into these fields, so an initialiser here is the default
// of an option left out. Fields without one belong to required options.
struct FaceOptions {
    std::string variation;
    std::string list = "even";
    int index = 0;
    std::string out;
};

struct PreviewOptions {
    std::string variation;
    // Kept as text until RunPreview parses it. The help text of --size repeats this default, so
    // the two must change together.
    std::string size = "960x280";
    std::string out;
};

struct BarOptions {
    std::string variation;
    std::string pickers = "0,0,0,0";
    std::string out;
};

// Returns the exit status 1, so a caller can report and leave in one return statement.
int Fail(const std::string& message) {
    std::fprintf(stderr, "tamboro snapshot: %s\n", ShownLine(message).c_str());
    return 1;
}

// The catalogue and the variation asked for, or the exit status of the failure.
using Content = NotationContent;

// An empty result means `content` is filled and the caller may go on; a value is the exit status
// to return at once.
std::optional<int> LoadContent(const SharedOptions& shared, const std::string& sku,
                               Content& content) {
    if (const std::optional<std::string> failed = LoadNotationContent(shared, sku, content)) {
        // An empty fault text still counts as a failure: the status is 1, but no line is printed
        // here.
        return failed->empty() ? 1 : Fail(*failed);
    }
    return std::nullopt;
}

// The size becomes signed before 1 is taken off, so an empty list reads "0..-1" instead of
// wrapping to a huge number. Index 5 in a list of 3 gives "even index 5 is outside 0..2".
std::string OutOfRange(const char* what, int index, std::size_t size, const std::string& sku) {
    return std::string(what) + " " + std::to_string(index) + " is outside 0.." +
           std::to_string(static_cast<long>(size) - 1) + " of variation \"" + sku + "\"";
}

// The notation stage, writing what a camera sees to a PNG file.
class Stage : public NotationStage {
public:
    using NotationStage::NotationStage;

    // Shared last step of the face and bar commands, returning their exit status. Callers must
    // have made their changes to the notation by now, because the stage settles first and is then
    // drawn once.
    int Write(const SnapshotView& view, const std::string& out) {
        Settle();
        if (view.camera == nullptr) {
            return Fail("nothing to draw");
        }
        platform::Result<platform::Image> made = platform::Image::Create(view.width, view.height);
        if (!made.HasValue()) {
            return Fail(made.Error());
        }
        platform::SceneRenderer renderer;
        // Wherever the camera sees nothing, the picture keeps the notation background colour.
        renderer.clearColour = art::NOTATION_COLOURS.background;
        renderer.Render(Engine(), *view.camera, made.Value());
        if (const platform::Result<void> written = made->WritePng(out); !written.HasValue()) {
            return Fail(written.Error());
        }
        std::fprintf(stderr, "tamboro snapshot: wrote %s (%d x %d)\n", out.c_str(), view.width,
                     view.height);
        return 0;
    }
};

// Loads and checks everything that needs no engine first, then builds the stage, puts the panel on
// it and sets the beat before Write draws it.
int RunFace(const FaceOptions& options, const SharedOptions& shared) {
    const InfoLinesMuted muted;
    Content content;
    if (const auto failed = LoadContent(shared, options.variation, content)) {
        return *failed;
    }
    // Anything but "odd" selects the even list; the option's IsMember check has already refused
    // other words.
    const bool isOdd = options.list == "odd";
    const auto& list = isOdd ? content.variation->oddData : content.variation->evenData;
    // The list length is known only once the variation is loaded, so the upper bound is checked
    // here and not by the option parser. With 4 beats, 0 to 3 pass and 4 is refused.
    if (options.index < 0 || static_cast<std::size_t>(options.index) >= list.size()) {
        return Fail(OutOfRange(isOdd ? "odd index" : "even index", options.index, list.size(),
                               content.variation->SKU));
    }
    Stage stage(content);
    if (!stage.Ready()) {
        return Fail("the settings hub did not start");
    }
    const PanelSnapshot panel =
        BuildPanelSnapshot(stage.Engine(), stage.Root(), content.variation->panelTemplate, isOdd);
    if (panel.face == nullptr) {
        return Fail("no panel template \"" + content.variation->panelTemplate + "\"");
    }
    // The panel counts beats from 1 while the option counts from 0, so index 0 is passed as number
    // 1.
    panel.face->UpdateNumber(options.index + 1);
    return stage.Write(panel.view, options.out);
}

// Follows the same order as RunFace, but checks four indexes, each against the list its quarter
// draws from.
int RunBar(const BarOptions& options, const SharedOptions& shared) {
    const InfoLinesMuted muted;
    Content content;
    if (const auto failed = LoadContent(shared, options.variation, content)) {
        return *failed;
    }
    const std::optional<PickerSettings> pickers = ParsePickers(options.pickers);
    if (!pickers) {
        return Fail("--pickers wants four integers like 0,1,0,1, got \"" + options.pickers + "\"");
    }
    const auto indexes = pickers->QuarterArray();
    for (std::size_t quarter = 0; quarter < indexes.size(); ++quarter) {
        // Quarters alternate between the lists: positions 0 and 2 use even beats, 1 and 3 odd
        // ones. For "0,1,0,1" both zeros are looked up in evenData and both ones in oddData. The
        // error names the quarter counted from 1, and only the first bad one is reported.
        const auto& list =
            quarter % 2 == 0 ? content.variation->evenData : content.variation->oddData;
        if (indexes[quarter] < 0 || static_cast<std::size_t>(indexes[quarter]) >= list.size()) {
            return Fail(OutOfRange(quarter % 2 == 0 ? "even index" : "odd index", indexes[quarter],
                                   list.size(), content.variation->SKU) +
                        " (quarter " + std::to_string(quarter + 1) + ")");
        }
    }
    Stage stage(content);
    if (!stage.Ready()) {
        return Fail("the settings hub did not start");
    }
    const BarSnapshot bar = BuildBarSnapshot(stage.Root());
    // All four indexes have passed the range check by this point.
    bar.notation->UpdateNotes(*pickers);
    return stage.Write(bar.view, options.out);
}

// The view popup's picture: the preview camera's texture at the size it is shown at.
int RunPreview(const PreviewOptions& options, const SharedOptions& shared) {
    const InfoLinesMuted muted;
    platform::ScreenSize size;
    if (!ParseSize(options.size, size)) {
        return Fail("--size wants WIDTHxHEIGHT like 960x280, got \"" + options.size + "\"");
    }
    Content content;
    if (const auto failed = LoadContent(shared, options.variation, content)) {
        return *failed;
    }
    Stage stage(content);
    if (!stage.Ready()) {
        return Fail("the settings hub did not start");
    }
    // The texture size is set before the variation's texture is requested, and the engine ticks
    // once between that request and the rendering.
    PreviewRendererController& renderer = BuildPreviewRenderer(stage.Root());
    renderer.SetTextureSize(size);
    const std::string texture = renderer.TextureForVariation(*content.variation);
    stage.Engine().Tick(kFrameSeconds);
    platform::FrameRenderer frames;
    // RenderFrame needs a screen to draw to, but this one is thrown away: the saved picture is the
    // camera's own texture, so 16 x 16 is enough whatever --size says.
    platform::Result<platform::Image> screen = platform::Image::Create(16, 16);
    if (!screen.HasValue()) {
        return Fail(screen.Error());
    }
    frames.RenderFrame(stage.Engine(), screen.Value());
    // Looked up by the name TextureForVariation returned, and only after RenderFrame. The pointer
    // is not freed here and is used while `frames` is still in scope.
    const platform::Image* picture = frames.Texture(texture);
    if (picture == nullptr) {
        return Fail("the preview camera drew nothing");
    }
    if (const platform::Result<void> written = picture->WritePng(options.out);
        !written.HasValue()) {
        return Fail(written.Error());
    }
    std::fprintf(stderr, "tamboro snapshot: wrote %s (%d x %d)\n", options.out.c_str(),
                 picture->Width(), picture->Height());
    return 0;
}

} // namespace

// The callbacks run during parsing, after this function has returned. Each therefore shares
// ownership of its options struct, while `shared` and `exitCode` are captured by reference and
// must outlive the parse. Only the callback of a chosen command writes `exitCode`.
void RegisterSnapshotCommand(CLI::App& app, const SharedOptions& shared, int& exitCode) {
    CLI::App* snapshot = app.add_subcommand(
        "snapshot", "Draw beat faces, bars, the controls or a variation's preview to a PNG file");
    // Plain `snapshot` with no picture kind is a usage error.
    snapshot->require_subcommand(1);

    auto face = std::make_shared<FaceOptions>();
    CLI::App* faceCommand =
        snapshot->add_subcommand("face", "One pattern-spinner panel, as a spinner shows it");
    faceCommand->add_option("--variation", face->variation, "Variation SKU")->required();
    faceCommand->add_option("--list", face->list, "Beat list: even or odd")
        ->check(CLI::IsMember({"even", "odd"}));
    faceCommand->add_option("--index", face->index, "0-based beat index (the panel shows N + 1)")
        ->transform(IntegerIn());
    faceCommand->add_option("--out", face->out, "Output PNG file")->required();
    faceCommand->callback([face, &shared, &exitCode] { exitCode = RunFace(*face, shared); });

    auto bar = std::make_shared<BarOptions>();
    CLI::App* barCommand =
        snapshot->add_subcommand("bar", "The four play-along faces of a bar, side by side");
    barCommand->add_option("--variation", bar->variation, "Variation SKU")->required();
    // Taken as plain text and parsed in RunBar, so a malformed list ends in Fail with status 1 and
    // not in a parser error.
    barCommand->add_option("--pickers", bar->pickers, "Four picker indexes, e.g. 0,1,0,1");
    barCommand->add_option("--out", bar->out, "Output PNG file")->required();
    barCommand->callback([bar, &shared, &exitCode] { exitCode = RunBar(*bar, shared); });

    auto preview = std::make_shared<PreviewOptions>();
    CLI::App* previewCommand = snapshot->add_subcommand(
        "preview",
        "The view popup's picture of a variation: its first beats, even, odd, even, odd");
    previewCommand->add_option("--variation", preview->variation, "Variation SKU")->required();
    previewCommand->add_option("--size", preview->size,
                               "Picture size WIDTHxHEIGHT (default 960x280)");
    previewCommand->add_option("--out", preview->out, "Output PNG file")->required();
    previewCommand->callback(
        [preview, &shared, &exitCode] { exitCode = RunPreview(*preview, shared); });

    // Takes no shared options, since the controls sheet is drawn without a catalogue or variation.
    AddControlsSnapshot(*snapshot, exitCode);
}

} // namespace tamboro::desktop
