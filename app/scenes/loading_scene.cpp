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
constexpr float WORDMARK_Y = -1.05f;
constexpr float WORDMARK_SIZE = 0.5f;
constexpr float TAGLINE_Y = -1.5f;
constexpr float TAGLINE_SIZE = 0.15f;
constexpr std::string_view WORDMARK = "TAMBORO";
constexpr std::string_view TAGLINE = "DRUM RHYTHM PRACTICE";

// Motion, in seconds. The intro plays while the windows load; the pulse (a double beat,
// then the logo fades) plays once they have, and its end takes the app to the main screen.
constexpr float INTRO_DURATION = 0.3f;
constexpr float PULSE_DURATION = 0.8f;
constexpr float PULSE_FADE_START = 0.45f;

// A drawn part of the logo and its own colour.
struct LogoPart {
    SceneObject* object;
    glm::vec4 colour;
};

struct LogoParts {
    glm::vec4 backdrop{0.0f}; // the colour behind the logo
    SceneObject* logo = nullptr;
    SceneObject* mark = nullptr;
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
        parts.drawn.push_back({&piece, colour});
    }
    return mark;
}

SceneObject& AddText(SceneObject& logo, std::string name, std::string_view text, float y,
                     float size, glm::vec4 colour, LogoParts& parts) {
    SceneObject& object = logo.CreateChild(std::move(name));
    object.SetLocalPosition({0.0f, y, 0.0f});
    auto& mesh = object.AddComponent<platform::TextMesh>();
    mesh.SetText(std::string(text));
    mesh.SetFontSize(size);
    mesh.SetBold(true);
    mesh.SetColour(colour);
    parts.drawn.push_back({&object, colour});
    return object;
}

AnimationTrack ScaleTrack(SceneObject& target, std::vector<std::pair<float, float>> keys) {
    AnimationTrack track{AnimatedProperty::LocalScale, target.Self(), {}};
    for (const auto& [time, scale] : keys) {
        track.keys.push_back(Keyframe{time, glm::vec4(scale, scale, scale, 1.0f)});
    }
    return track;
}

// The logo's parts overlap, so they fade toward the backdrop's colour rather than toward
// transparency: over the even backdrop that looks as if the logo faded as one piece.
AnimationTrack ColourTrack(const LogoPart& part, glm::vec4 backdrop, bool fadeIn, float start,
                           float end) {
    return {AnimatedProperty::Colour,
            part.object->Self(),
            {Keyframe{start, fadeIn ? backdrop : part.colour},
             Keyframe{end, fadeIn ? part.colour : backdrop}}};
}

// The logo grows into place and fades in (eased out by its middle key).
AnimationClip IntroClip(std::string name, const LogoParts& parts) {
    AnimationClip clip{std::move(name),
                       INTRO_DURATION,
                       false,
                       {ScaleTrack(*parts.logo, {{0.0f, 0.94f}, {0.12f, 0.99f}, {0.3f, 1.0f}})}};
    for (const LogoPart& part : parts.drawn) {
        clip.tracks.push_back(ColourTrack(part, parts.backdrop, true, 0.0f, 0.2f));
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
         ScaleTrack(*parts.logo, {{PULSE_FADE_START, 1.0f}, {PULSE_DURATION, 1.06f}})}};
    for (const LogoPart& part : parts.drawn) {
        clip.tracks.push_back(
            ColourTrack(part, parts.backdrop, false, PULSE_FADE_START, PULSE_DURATION));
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
    AddText(*parts.logo, "Wordmark", WORDMARK, WORDMARK_Y, WORDMARK_SIZE, palette.black, parts);
    AddText(*parts.logo, "Tagline", TAGLINE, TAGLINE_Y, TAGLINE_SIZE, palette.black80, parts);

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
    SvgDrawingResult loaded = LoadSvgDrawing(logoPath);
    if (loaded.Ok()) {
        art->mark = std::make_shared<const SvgDrawing>(std::move(loaded.drawing));
    } else {
        platform::Log::Error(loaded.error + "; the loading window shows no logo mark");
    }
    engine.RegisterScene(GameWindowNames::SceneName(GameWindow::LoadingScene),
                         [calls, art = std::shared_ptr<const LoadingArt>(art)](
                             platform::Scene& scene) { BuildLoadingScene(scene, calls, *art); });
}

} // namespace tamboro
