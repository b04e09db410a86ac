#include "app/scenes/loading_scene.h"

#include "app/scenes/svg_drawing.h"
#include "app/shell/game_window.h"
#include "app/shell/loading_menu_activator.h"
#include "app/shell/logo_animation_events.h"
#include "app/ui/tamboro_colours.h"
#include "platform/files.h"
#include "platform/log.h"
#include "platform/ui.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tamboro {
namespace {

using platform::AnimatedProperty;
using platform::AnimationClip;
using platform::AnimationTrack;
using platform::Keyframe;
using platform::SceneObject;

// Layout, in world units. The window lies far to the left of the world's origin, so the
// other windows' cameras never see it; everything hangs below its camera, so hiding the
// window hides all of it.
constexpr glm::vec3 CAMERA_POSITION{-40.0f, 0.0f, -10.0f};
constexpr float CAMERA_DEPTH = -100.0f; // drawn first, behind every other window
constexpr float LOGO_DISTANCE = 10.0f;
constexpr float LOGO_Y = -0.05f;
constexpr float MARK_Y = 0.6f;
constexpr float MARK_WIDTH = 2.3f;

// The words, on the window's canvas in layout units (1080 × 1920), from the screen's
// centre. The canvas draws below every other window's.
constexpr int CANVAS_ORDER = -100;
constexpr glm::vec2 WORDMARK_BOX{1080.0f, 168.0f};
constexpr float WORDMARK_Y = -288.0f;
constexpr float WORDMARK_SIZE = 128.0f;
constexpr float WORDMARK_SPACING = 0.04f;
constexpr glm::vec2 TAGLINE_BOX{1080.0f, 72.0f};
constexpr float TAGLINE_Y = -408.0f;
constexpr float TAGLINE_SIZE = 36.0f;
constexpr float TAGLINE_SPACING = 0.16f;
constexpr std::string_view WORDMARK = "TAMBORO";
constexpr std::string_view TAGLINE = "DRUM RHYTHM PRACTICE";

// Motion, in seconds. The intro plays while the windows load; the pulse (a double beat,
// then the logo fades) plays once they have, and its end takes the app to the main screen.
constexpr float INTRO_DURATION = 0.3f;
constexpr float PULSE_DURATION = 0.8f;
constexpr float PULSE_FADE_START = 0.45f;

// A drawn part of the logo, its own colour and the colour it fades from and to. The mark's
// parts overlap, so they fade toward the backdrop's colour rather than toward transparency:
// over the even backdrop that looks as if the mark faded as one piece. The words lie on a
// canvas, which draws over the other windows' drums, so they fade to transparent.
struct LogoPart {
    SceneObject* object;
    glm::vec4 colour;
    glm::vec4 faded;
};

struct LogoParts {
    glm::vec4 backdrop{0.0f};    // the colour behind the logo
    SceneObject* logo = nullptr; // the mark's group in the 3D scene
    SceneObject* mark = nullptr;
    SceneObject* words = nullptr; // the words' group on the canvas
    std::vector<LogoPart> drawn;
};

SceneObject& AddMark(SceneObject& logo, const SvgDrawing* drawing, const std::string& fileName,
                     const TamboroColours& palette, LogoParts& parts) {
    SceneObject& mark = logo.CreateChild("Mark");
    mark.SetLocalPosition({0.0f, MARK_Y, 0.0f});
    if (drawing == nullptr) {
        return mark;
    }
    // Drawing units are y down: flip them and centre the view box on the mark.
    const float scale = MARK_WIDTH / drawing->size.x;
    const glm::vec2 centre = drawing->origin + drawing->size * 0.5f;
    SceneObject& art = mark.CreateChild("Art");
    art.SetLocalScale({scale, -scale, 1.0f});
    art.SetLocalPosition({-centre.x * scale, centre.y * scale, 0.0f});
    for (const SvgDrawingPart& part : drawing->parts) {
        // An unknown colour is logged and shows magenta.
        const glm::vec4 colour =
            palette.ColourNamed(part.colour, fmt::format("{}:{}", fileName, part.line));
        SceneObject& piece = art.CreateChild(part.id.empty() ? "Part" : part.id);
        auto& renderer = piece.AddComponent<platform::MeshRenderer>();
        renderer.SetMesh(part.mesh);
        renderer.SetColour(colour);
        parts.drawn.push_back({&piece, colour, parts.backdrop});
    }
    return mark;
}

struct Words {
    std::string_view text;
    glm::vec2 box;
    float y;
    float size;
    platform::FontWeight weight;
    float letterSpacing;
    glm::vec4 colour;
};

void AddWords(std::string name, const Words& words, LogoParts& parts) {
    SceneObject& object = parts.words->CreateChild(std::move(name));
    object.AddComponent<platform::RectTransform>().Place({0.5f, 0.5f}, words.box, {0.0f, words.y});
    auto& label = object.AddComponent<platform::Label>();
    label.SetText(std::string(words.text));
    label.SetFontSize(words.size);
    label.SetWeight(words.weight);
    label.SetLetterSpacing(words.letterSpacing);
    label.SetColour(words.colour);
    label.SetRaycastTarget(false);
    parts.drawn.push_back({&object, words.colour, glm::vec4(glm::vec3(words.colour), 0.0f)});
}

AnimationTrack ScaleTrack(SceneObject& target, std::vector<std::pair<float, float>> keys) {
    AnimationTrack track{AnimatedProperty::LocalScale, target.Self(), {}};
    for (const auto& [time, scale] : keys) {
        track.keys.push_back(Keyframe{time, glm::vec4(scale, scale, scale, 1.0f)});
    }
    return track;
}

AnimationTrack ColourTrack(const LogoPart& part, bool fadeIn, float start, float end) {
    return {AnimatedProperty::Colour,
            part.object->Self(),
            {Keyframe{start, fadeIn ? part.faded : part.colour},
             Keyframe{end, fadeIn ? part.colour : part.faded}}};
}

// The logo grows into place and fades in (eased out by its middle key).
AnimationClip IntroClip(std::string name, const LogoParts& parts) {
    AnimationClip clip{std::move(name), INTRO_DURATION, false, {}};
    for (SceneObject* group : {parts.logo, parts.words}) {
        clip.tracks.push_back(ScaleTrack(*group, {{0.0f, 0.94f}, {0.12f, 0.99f}, {0.3f, 1.0f}}));
    }
    for (const LogoPart& part : parts.drawn) {
        clip.tracks.push_back(ColourTrack(part, true, 0.0f, 0.2f));
    }
    return clip;
}

// Two beats on the mark, like a drum's "ba-dum", then the whole logo drifts a little
// larger and fades, leaving the backdrop for the main screen.
AnimationClip PulseClip(const LogoParts& parts) {
    AnimationClip clip{
        std::string(LoadingMenuActivator::PULSE_TRIGGER),
        PULSE_DURATION,
        false,
        {ScaleTrack(*parts.mark,
                    {{0.0f, 1.0f}, {0.07f, 1.09f}, {0.17f, 0.97f}, {0.25f, 1.05f}, {0.38f, 1.0f}}),
         ScaleTrack(*parts.logo, {{PULSE_FADE_START, 1.0f}, {PULSE_DURATION, 1.06f}}),
         ScaleTrack(*parts.words, {{PULSE_FADE_START, 1.0f}, {PULSE_DURATION, 1.06f}})}};
    for (const LogoPart& part : parts.drawn) {
        clip.tracks.push_back(ColourTrack(part, false, PULSE_FADE_START, PULSE_DURATION));
    }
    return clip;
}

platform::Animator& AddLogoAnimator(const LogoParts& parts) {
    auto& events = parts.logo->AddComponent<LogoAnimationEvents>();
    auto& animator = parts.logo->AddComponent<platform::Animator>();
    animator.AddClip(IntroClip("Show", parts));
    animator.AddClip(IntroClip("Animated", parts));
    animator.AddClip(PulseClip(parts));
    const platform::Ref<LogoAnimationEvents> receiver = events.SelfRef<LogoAnimationEvents>();
    animator.onClipEnd = [receiver](const std::string& clip) {
        LogoAnimationEvents* target = receiver.Get();
        if (target != nullptr && clip == LoadingMenuActivator::PULSE_TRIGGER) {
            target->LogoAnimationOver();
        }
    };
    return animator;
}

// What the loading window is drawn from, read once when it is registered.
struct LoadingArt {
    std::shared_ptr<const SvgDrawing> mark; // null when the drawing could not be read
    std::string markFile;
    TamboroColours palette;
};

void BuildLoadingScene(platform::Scene& scene, const StartUpCalls& calls, const LoadingArt& art) {
    const TamboroColours& palette = art.palette;
    SceneObject& root = scene.CreateRoot("LoadingMenu");
    auto& activator = root.AddComponent<LoadingMenuActivator>();
    activator.calls = calls;

    SceneObject& cameraObject = root.CreateChild("Camera");
    cameraObject.SetLocalPosition(CAMERA_POSITION);
    auto& camera = cameraObject.AddComponent<platform::Camera>();
    camera.SetDepth(CAMERA_DEPTH);
    // The app's background from the first frame on; the other windows draw over it.
    camera.SetBackground(palette.lightYellow);
    activator.canvasCamera = camera.SelfRef<platform::Camera>();

    LogoParts parts;
    parts.backdrop = palette.lightYellow;
    parts.logo = &cameraObject.CreateChild("Logo");
    parts.logo->SetLocalPosition({0.0f, LOGO_Y, LOGO_DISTANCE});
    parts.mark = &AddMark(*parts.logo, art.mark.get(), art.markFile, palette, parts);

    SceneObject& canvasObject = root.CreateChild("Canvas");
    auto& canvas = canvasObject.AddComponent<platform::Canvas>();
    canvas.SetSortingOrder(CANVAS_ORDER);
    activator.canvasRoot = canvas.SelfRef<platform::Canvas>();
    parts.words = &canvasObject.CreateChild("Words");
    parts.words->AddComponent<platform::RectTransform>().Stretch();
    AddWords("Wordmark",
             {WORDMARK, WORDMARK_BOX, WORDMARK_Y, WORDMARK_SIZE, platform::FontWeight::Bold,
              WORDMARK_SPACING, palette.black},
             parts);
    AddWords("Tagline",
             {TAGLINE, TAGLINE_BOX, TAGLINE_Y, TAGLINE_SIZE, platform::FontWeight::SemiBold,
              TAGLINE_SPACING, palette.black80},
             parts);

    platform::Animator& animator = AddLogoAnimator(parts);
    activator.logoAnimator = animator.SelfRef<platform::Animator>();
    // The window's show trigger plays the logo's intro.
    activator.canvasAnimator = activator.logoAnimator;
}

} // namespace

std::filesystem::path ShippedLogoPath() {
    return platform::FindAssetsFolder().File("logo.svg");
}

void RegisterLoadingScene(platform::Engine& engine, const StartUpCalls& calls,
                          const std::filesystem::path& logoPath) {
    auto art = std::make_shared<LoadingArt>();
    art->markFile = logoPath.string();
    art->palette = LoadTamboroColours(ShippedPalettePath());
    platform::Result<SvgDrawing> loaded = LoadSvgDrawing(logoPath);
    if (loaded.HasValue()) {
        art->mark = std::make_shared<const SvgDrawing>(std::move(loaded).Value());
    } else {
        platform::Log::Error(loaded.Error() + "; the loading window shows no logo mark");
    }
    engine.RegisterScene(GameWindowNames::SceneName(GameWindow::LoadingScene),
                         [calls, art = std::shared_ptr<const LoadingArt>(art)](
                             platform::Scene& scene) { BuildLoadingScene(scene, calls, *art); });
}

} // namespace tamboro
