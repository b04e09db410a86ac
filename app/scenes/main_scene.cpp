#include "app/scenes/main_scene.h"

#include "app/scenes/button_looks.h"
#include "app/scenes/ftue_overlay.h"
#include "app/scenes/main_screen_layout.h"
#include "app/screens/canvas_controller.h"
#include "app/screens/main_scene_activator.h"
#include "app/screens/pack_label_controller.h"
#include "app/shell/game_window.h"
#include "app/ui/custom_button.h"
#include "app/ui/tamboro_colours.h"
#include "platform/animator.h"
#include "platform/button.h"
#include "platform/canvas.h"
#include "platform/graphics.h"

#include <array>
#include <fmt/format.h>
#include <functional>
#include <optional>
#include <string>

namespace tamboro {
namespace {

using namespace layout;
using platform::SceneObject;

// Type, in layout units (reference pixels).
constexpr float TITLE_SIZE = 46.0f;
constexpr float CAPTION_LINE = 44.0f;
/// One line of the variation name at TITLE_SIZE.
constexpr float TITLE_LINE = 56.0f;
constexpr float CAPTION_SIZE = 34.0f;
constexpr float CAPTION_TRACKING = 0.08f;
constexpr float ACTION_LABEL_SIZE = 56.0f;

// Controls.
constexpr float ROUND_BUTTON = 112.0f; // the visible disc of a 144 touch target
constexpr float ROUND_ICON = 64.0f;
constexpr float TOP_ICON = 72.0f;
constexpr float PILL_ICON = 48.0f;
constexpr float ICON_GAP = 16.0f;
constexpr float PILL_PADDING = 40.0f; // from a pill's rounded end to its icon
constexpr float HAIRLINE = 3.0f;
constexpr float MASK_RING = (COLUMN_WIDTH - RANGE_FACE_WIDTH) * 0.5f;
constexpr float MASK_CORNER = GRID;
constexpr float TITLE_LEFT = SCREEN_MARGIN + TOUCH_TARGET + GRID;
constexpr float TITLE_WIDTH = REFERENCE_WIDTH - 2.0f * TITLE_LEFT;

// Motion: the show and exit animations of the window, in seconds.
constexpr float ENTER_SECONDS = 0.25f;
constexpr float EXIT_SECONDS = 0.25f;
constexpr float EXIT_DROP = 96.0f; // layout units the content sinks while it fades

/// A rectangle given by its top-left corner in reference pixels from the screen's top-left
/// corner. It is anchored at the left edge's middle, as the drums are centred on the
/// screen, so canvas and drums stay together on a taller screen.
platform::RectTransform& Place(SceneObject& object, glm::vec2 topLeft, glm::vec2 size) {
    auto& rect = object.AddComponent<platform::RectTransform>();
    rect.Place({0.0f, 0.5f}, size, {topLeft.x, REFERENCE_HEIGHT * 0.5f - topLeft.y},
               glm::vec2{0.0f, 1.0f});
    return rect;
}

/// A rectangle of `size` centred in its parent.
platform::RectTransform& Centre(SceneObject& object, glm::vec2 size, glm::vec2 offset = {}) {
    auto& rect = object.AddComponent<platform::RectTransform>();
    rect.Place({0.5f, 0.5f}, size, offset);
    return rect;
}

/// How one of the main screen's buttons is built: its drawn shape, its look, an optional
/// icon and caption, and their alternates.
struct ButtonSpec {
    glm::vec2 visible{0.0f}; // the drawn background; the rectangle is the touch target
    float cornerRadius = platform::SpriteImage::kPill;
    ButtonLook look{};
    std::string icon{};
    float iconSize = 0.0f;
    std::string alternateIcon{};
    std::string caption{};
    float captionSize = SECONDARY_LABEL_SIZE;
    std::string alternateCaption{};
    bool selectable = false;
};

struct BuiltButton {
    CustomButton& custom;
    platform::Button& button;
    platform::Label* label = nullptr;
};

platform::SpriteImage& Box(SceneObject& object, glm::vec4 colour, float corner) {
    auto& image = object.AddComponent<platform::SpriteImage>();
    image.SetColour(colour);
    image.SetCornerRadius(corner);
    return image;
}

/// Builds a button into `object` (which has its rectangle already): an invisible hit area
/// over the whole rectangle, the background and hairline, then icon and caption side by side
/// in the middle.
BuiltButton BuildButton(SceneObject& object, glm::vec2 size, const ButtonSpec& spec) {
    // An invisible hit area: the whole touch target takes the press.
    SceneObject& hit = object.CreateChild("HitArea");
    hit.AddComponent<platform::RectTransform>().Stretch();
    Box(hit, glm::vec4(0.0f), 0.0f);

    SceneObject& background = object.CreateChild("Background");
    Centre(background, spec.visible);
    platform::SpriteImage& fill = Box(background, glm::vec4(1.0f), spec.cornerRadius);
    fill.SetRaycastTarget(false);
    SceneObject& border = object.CreateChild("Border");
    Centre(border, spec.visible);
    platform::SpriteImage& ring = Box(border, glm::vec4(1.0f), spec.cornerRadius);
    ring.SetBorderWidth(HAIRLINE);
    ring.SetRaycastTarget(false);

    auto& button = object.AddComponent<platform::Button>();
    // The custom button colours the elements; the platform button only fades a disabled
    // background, to 75 %: white text on a faded black pill keeps 8:1, black80 on a faded
    // yellow one 7:1.
    button.colours = {.normal = glm::vec4(1.0f),
                      .highlighted = glm::vec4(1.0f),
                      .pressed = glm::vec4(1.0f),
                      .selected = glm::vec4(1.0f),
                      .disabled = {1.0f, 1.0f, 1.0f, 0.75f}};
    button.targetGraphic = background.Self();

    auto& custom = object.AddComponent<CustomButton>();
    custom.isSelectable = spec.selectable;
    ApplyLook(custom, spec.look);
    custom.backgroundImage = fill.SelfRef<platform::SpriteImage>();
    custom.borderImage = ring.SelfRef<platform::SpriteImage>();

    // A lone icon or caption sits in the middle. With both, the icon keeps to the left
    // padding and the caption starts one gap right of it, so the icons of a row of pills
    // line up and every pill has the same icon-to-caption gap.
    const bool hasIcon = !spec.icon.empty();
    const bool hasCaption = !spec.caption.empty();
    const float iconRoom = hasIcon && hasCaption ? PILL_PADDING + spec.iconSize + ICON_GAP : 0.0f;
    BuiltButton built{custom, button, nullptr};
    if (hasIcon) {
        SceneObject& icon = object.CreateChild("Icon");
        const float shift =
            hasCaption ? -spec.visible.x * 0.5f + PILL_PADDING + spec.iconSize * 0.5f : 0.0f;
        Centre(icon, glm::vec2(spec.iconSize), {shift, 0.0f});
        auto& image = icon.AddComponent<platform::SpriteImage>();
        image.SetSprite({spec.icon});
        image.SetRaycastTarget(false);
        custom.iconImage = image.SelfRef<platform::SpriteImage>();
        if (!spec.alternateIcon.empty()) {
            custom.alternateIcon = {spec.alternateIcon};
        }
    }
    if (hasCaption) {
        SceneObject& caption = object.CreateChild("Label");
        const float width = spec.visible.x - iconRoom - (hasIcon ? PILL_PADDING : 0.0f);
        Centre(caption, {width, size.y},
               {(iconRoom - (hasIcon ? PILL_PADDING : 0.0f)) * 0.5f, 0.0f});
        auto& label = caption.AddComponent<platform::Label>();
        label.SetText(spec.caption);
        label.SetFontSize(spec.captionSize);
        label.SetWeight(platform::FontWeight::Bold);
        label.SetLetterSpacing(BUTTON_TRACKING);
        if (hasIcon) {
            label.SetAlignment(platform::HorizontalAlignment::Left,
                               platform::VerticalAlignment::Middle);
        }
        label.SetRaycastTarget(false);
        custom.label = label.SelfRef<platform::Label>();
        custom.alternateLabelText = spec.alternateCaption;
        built.label = &label;
    }
    return built;
}

/// Calls `handler` on the activator when the button is clicked, while the activator lives.
void Bind(platform::Button& button, platform::Ref<MainSceneActivator> activator,
          std::function<void(MainSceneActivator&)> handler) {
    button.onClick = [activator, handler = std::move(handler)] {
        if (MainSceneActivator* target = activator.Get()) {
            handler(*target);
        }
    };
}

ButtonSpec RoundButton(std::string icon, const ButtonLook& look) {
    return {.visible = glm::vec2(ROUND_BUTTON),
            .look = look,
            .icon = std::move(icon),
            .iconSize = ROUND_ICON};
}

ButtonSpec BlackPill(std::string icon, std::string caption) {
    return {.visible = {SECONDARY_WIDTH, TOUCH_TARGET},
            .look = art::looks::BLACK_PILL,
            .icon = std::move(icon),
            .iconSize = PILL_ICON,
            .caption = std::move(caption)};
}

platform::Label& AddLabel(SceneObject& parent, const char* name, glm::vec2 topLeft, glm::vec2 size,
                          float fontSize, platform::FontWeight weight, glm::vec4 colour) {
    SceneObject& object = parent.CreateChild(name);
    Place(object, topLeft, size);
    auto& label = object.AddComponent<platform::Label>();
    label.SetFontSize(fontSize);
    label.SetWeight(weight);
    label.SetColour(colour);
    label.SetRaycastTarget(false);
    return label;
}

struct MainWindow {
    MainSceneActivator& activator;
    platform::Ref<MainSceneActivator> self;
    const TamboroColours& palette;
    SceneObject& content;
    /// What the tutorial points at besides the activator's own references.
    platform::Ref<CustomButton> playAlongButton{};
};

void BuildTopBar(MainWindow& window) {
    SceneObject& content = window.content;
    SceneObject& help = content.CreateChild("HelpButton");
    Place(help, {HELP_BUTTON_LEFT, TOP_BUTTON_TOP}, glm::vec2(TOUCH_TARGET));
    // The popup that a top-bar button opens un-presses it again when it closes.
    ButtonSpec helpSpec = RoundButton("icons/help.svg", art::looks::ROUND_BARE);
    helpSpec.iconSize = TOP_ICON;
    helpSpec.selectable = true;
    const BuiltButton helpButton = BuildButton(help, glm::vec2(TOUCH_TARGET), helpSpec);
    Bind(helpButton.button, window.self,
         [&custom = helpButton.custom](MainSceneActivator& a) { a.HelpHandler(custom); });

    SceneObject& settings = content.CreateChild("SettingsButton");
    Place(settings, {SETTINGS_BUTTON_LEFT, TOP_BUTTON_TOP}, glm::vec2(TOUCH_TARGET));
    ButtonSpec settingsSpec = RoundButton("icons/settings.svg", art::looks::ROUND_BARE);
    settingsSpec.iconSize = TOP_ICON;
    settingsSpec.selectable = true;
    const BuiltButton settingsButton = BuildButton(settings, glm::vec2(TOUCH_TARGET), settingsSpec);
    Bind(settingsButton.button, window.self,
         [&custom = settingsButton.custom](MainSceneActivator& a) { a.SettingsHandler(custom); });

    SceneObject& label = content.CreateChild("PackLabel");
    auto& labels = label.AddComponent<PackLabelController>();
    platform::Label& pack =
        AddLabel(label, "PackName", {TITLE_LEFT, TOP_BAR.top + 12.0f}, {TITLE_WIDTH, CAPTION_LINE},
                 CAPTION_SIZE, platform::FontWeight::Medium, window.palette.black80);
    pack.SetLetterSpacing(CAPTION_TRACKING);
    // A long variation name takes a second line, down to the lock row.
    const float titleTop = TOP_BAR.top + 12.0f + CAPTION_LINE;
    platform::Label& name = AddLabel(label, "VariationName", {TITLE_LEFT, titleTop},
                                     {TITLE_WIDTH, LOCK_ROW.top - titleTop}, TITLE_SIZE,
                                     platform::FontWeight::SemiBold, window.palette.black);
    name.SetWraps(true);
    name.SetAlignment(platform::HorizontalAlignment::Centre, platform::VerticalAlignment::Top);
    // The bar's tempo, a caption line under the name's first line, above the lock row's
    // drawn circles.
    platform::Label& tempo =
        AddLabel(label, "Tempo", {TITLE_LEFT, titleTop + TITLE_LINE}, {TITLE_WIDTH, CAPTION_LINE},
                 CAPTION_SIZE, platform::FontWeight::Medium, window.palette.black80);
    tempo.SetTabularFigures(true);
    labels.packName = pack.SelfRef<platform::Label>();
    labels.variationName = name.SelfRef<platform::Label>();
    labels.tempo = tempo.SelfRef<platform::Label>();
    window.activator.packLabelController = labels.SelfRef<PackLabelController>();
}

void BuildSpinnerControls(MainWindow& window) {
    for (int column = 0; column < SPINNER_COLUMNS; ++column) {
        const float left = ColumnCentreX(column) - TOUCH_TARGET * 0.5f;

        // A frame round the front panel marks the row the bar is made of; the drum turns
        // behind it and touches pass through to the drum.
        SceneObject& frame = window.content.CreateChild(fmt::format("FrontFrame{}", column + 1));
        const glm::vec2 framed{COLUMN_WIDTH + 2.0f * FRONT_FRAME_OUTSET,
                               PATTERN_PANEL_HEIGHT + 2.0f * FRONT_FRAME_OUTSET};
        Place(frame,
              {ColumnCentreX(column) - framed.x * 0.5f, SPINNER_BAND.Centre() - framed.y * 0.5f},
              framed);
        platform::SpriteImage& ring =
            Box(frame, window.palette.yellow,
                art::layout::PLATE_CORNER / art::layout::PLATE_SIZE.x * COLUMN_WIDTH +
                    FRONT_FRAME_OUTSET);
        ring.SetBorderWidth(FRONT_FRAME_WIDTH);
        ring.SetRaycastTarget(false);
        window.activator.frontFrames.at(static_cast<std::size_t>(column)) = frame.Self();

        SceneObject& lock = window.content.CreateChild(fmt::format("Lock{}", column + 1));
        Place(lock, {left, LOCK_ROW.top}, glm::vec2(TOUCH_TARGET));
        ButtonSpec lockSpec = RoundButton("icons/unlock.svg", art::looks::ROUND_WHITE);
        lockSpec.alternateIcon = "icons/lock.svg";
        lockSpec.selectable = true;
        const BuiltButton lockButton = BuildButton(lock, glm::vec2(TOUCH_TARGET), lockSpec);
        window.activator.spinnerLocks.at(static_cast<std::size_t>(column)) =
            lockButton.custom.SelfRef<CustomButton>();

        SceneObject& range = window.content.CreateChild(fmt::format("Range{}", column + 1));
        Place(range, {left, RANGE_ROW.top}, glm::vec2(TOUCH_TARGET));
        const BuiltButton rangeButton =
            BuildButton(range, glm::vec2(TOUCH_TARGET),
                        RoundButton("icons/range.svg", art::looks::ROUND_WHITE));
        Bind(rangeButton.button, window.self,
             [column](MainSceneActivator& a) { a.SpinnerSettingsHandler(column); });
    }
}

// The mask of an open range panel: a card over the spinner's column with two windows, one
// for each number drum of the spinner window, the captions of the drums, and the confirm
// control in the range row. The canvas draws after the drums, so the card is built around
// the windows rather than behind the drums.
void BuildRangeMask(MainWindow& window, int column) {
    SceneObject& mask = window.content.CreateChild(fmt::format("RangeMask{}", column + 1));
    mask.AddComponent<platform::RectTransform>().Stretch();
    const float left = ColumnCentreX(column) - COLUMN_WIDTH * 0.5f;
    const float inner = left + MASK_RING;
    const glm::vec4 card = window.palette.black;

    const auto piece = [&](const char* name, glm::vec2 topLeft, glm::vec2 size) {
        SceneObject& object = mask.CreateChild(name);
        Place(object, topLeft, size);
        return &Box(object, card, 0.0f);
    };
    platform::SpriteImage* ring =
        piece("Ring", {left, SPINNER_BAND.top}, {COLUMN_WIDTH, SPINNER_BAND.height});
    ring->SetBorderWidth(MASK_RING);
    ring->SetCornerRadius(MASK_CORNER);
    // A ring takes input over its whole rectangle; the drums in its windows must get it.
    ring->SetRaycastTarget(false);
    piece("Top", {inner, SPINNER_BAND.top + MASK_RING},
          {RANGE_FACE_WIDTH, RANGE_MIN_DRUM.top - SPINNER_BAND.top - MASK_RING});
    piece("Between", {inner, RANGE_MIN_DRUM.Bottom()},
          {RANGE_FACE_WIDTH, RANGE_MAX_DRUM.top - RANGE_MIN_DRUM.Bottom()});
    piece("Bottom", {inner, RANGE_MAX_DRUM.Bottom()},
          {RANGE_FACE_WIDTH, SPINNER_BAND.Bottom() - MASK_RING - RANGE_MAX_DRUM.Bottom()});
    // The beat beside each number is shorter than its drum: the card closes over and under it.
    const float beatLeft = inner + RANGE_NUMBER_WIDTH;
    const float beatMargin = (RANGE_DRUM_HEIGHT - RANGE_BEAT_HEIGHT) * 0.5f;
    for (const Band& drum : {RANGE_MIN_DRUM, RANGE_MAX_DRUM}) {
        piece("OverBeat", {beatLeft, drum.top}, {RANGE_BEAT_WIDTH, beatMargin});
        piece("UnderBeat", {beatLeft, drum.Bottom() - beatMargin}, {RANGE_BEAT_WIDTH, beatMargin});
    }

    for (const auto& [name, text, band] : {std::tuple{"FromCaption", "FROM", RANGE_MIN_CAPTION},
                                           std::tuple{"ToCaption", "TO", RANGE_MAX_CAPTION}}) {
        platform::Label& caption =
            AddLabel(mask, name, {inner, band.top}, {RANGE_FACE_WIDTH, band.height}, CAPTION_SIZE,
                     platform::FontWeight::Medium, window.palette.yellow);
        caption.SetText(text);
        caption.SetLetterSpacing(CAPTION_TRACKING);
    }

    SceneObject& confirm = mask.CreateChild("Confirm");
    Place(confirm, {ColumnCentreX(column) - TOUCH_TARGET * 0.5f, RANGE_ROW.top},
          glm::vec2(TOUCH_TARGET));
    const BuiltButton button = BuildButton(
        confirm, glm::vec2(TOUCH_TARGET), RoundButton("icons/tick.svg", art::looks::ROUND_CONFIRM));
    Bind(button.button, window.self,
         [column](MainSceneActivator& a) { a.ConfirmButtonHandler(column); });

    window.activator.settingMasks.at(static_cast<std::size_t>(column)) = mask.Self();
    mask.SetActive(false);
}

void BuildActions(MainWindow& window) {
    SceneObject& content = window.content;
    const glm::vec2 spinItSize{REFERENCE_WIDTH - 2.0f * SCREEN_MARGIN, SPIN_IT_ROW.height};
    SceneObject& spinIt = content.CreateChild("SpinItButton");
    Place(spinIt, {SCREEN_MARGIN, SPIN_IT_ROW.top}, spinItSize);
    const BuiltButton spinItButton = BuildButton(spinIt, spinItSize,
                                                 {.visible = spinItSize,
                                                  .look = art::looks::SPIN_IT,
                                                  .caption = "SPIN IT",
                                                  .captionSize = ACTION_LABEL_SIZE});
    Bind(spinItButton.button, window.self, [](MainSceneActivator& a) { a.SpinItHandler(); });
    window.activator.SpinItButton = spinItButton.custom.SelfRef<CustomButton>();
    window.activator.SpinItLabel = spinItButton.label->SelfRef<platform::Label>();

    const glm::vec2 pill{SECONDARY_WIDTH, ACTION_ROW.height};
    const auto secondary = [&](const char* name, int slot, const Band& row,
                               const ButtonSpec& spec) {
        SceneObject& object = content.CreateChild(name);
        Place(object, {SecondaryLeftX(slot), row.top}, pill);
        return BuildButton(object, pill, spec);
    };
    ButtonSpec hearSpec = BlackPill("icons/play.svg", "HEAR IT");
    hearSpec.alternateIcon = "icons/stop.svg";
    hearSpec.alternateCaption = "STOP";
    hearSpec.selectable = true;
    const BuiltButton hearIt = secondary("HearItButton", 0, ACTION_ROW, hearSpec);
    Bind(hearIt.button, window.self, [](MainSceneActivator& a) { a.HearItHandler(); });
    window.activator.HearItButton = hearIt.custom.SelfRef<CustomButton>();

    const BuiltButton reset =
        secondary("ResetButton", 1, ACTION_ROW, BlackPill("icons/reset.svg", "RESET"));
    Bind(reset.button, window.self, [](MainSceneActivator& a) { a.ResetHandler(); });
    window.activator.ResetButton = reset.custom.SelfRef<CustomButton>();

    const BuiltButton playAlong =
        secondary("PlayAlongButton", 0, PACK_ROW, BlackPill("icons/sticks.svg", "PLAY ALONG"));
    Bind(playAlong.button, window.self, [](MainSceneActivator& a) { a.TamboroHandler(); });
    window.playAlongButton = playAlong.custom.SelfRef<CustomButton>();

    // A black pill like its neighbours; yellow while the chooser it opened is up.
    ButtonSpec packSpec = BlackPill("icons/pack.svg", "CHANGE PACK");
    packSpec.look = art::looks::BLACK_PILL_HELD;
    packSpec.selectable = true; // pressed while the pack chooser is open
    const BuiltButton changePack = secondary("ChangePackButton", 1, PACK_ROW, packSpec);
    Bind(changePack.button, window.self,
         [&custom = changePack.custom](MainSceneActivator& a) { a.ChangePackHandler(custom); });
}

platform::Animator& AddAnimator(SceneObject& canvas, SceneObject& content) {
    using platform::AnimatedProperty;
    using platform::Keyframe;
    auto& animator = canvas.AddComponent<platform::Animator>();
    const platform::Ref<SceneObject> fade = canvas.Self();
    const platform::Ref<SceneObject> slide = content.Self();
    const glm::vec4 shown{1.0f};
    const glm::vec4 gone{0.0f};
    const glm::vec4 home{0.0f};
    const glm::vec4 sunk{0.0f, -EXIT_DROP, 0.0f, 0.0f};
    animator.AddClip({std::string(MainSceneActivator::ShowNormal),
                      0.0f,
                      false,
                      {{AnimatedProperty::Opacity, fade, {Keyframe{0.0f, shown}}},
                       {AnimatedProperty::LocalPosition, slide, {Keyframe{0.0f, home}}}}});
    animator.AddClip(
        {std::string(MainSceneActivator::ShowAnimated),
         ENTER_SECONDS,
         false,
         {{AnimatedProperty::Opacity, fade, {Keyframe{0.0f, gone}, Keyframe{ENTER_SECONDS, shown}}},
          {AnimatedProperty::LocalPosition,
           slide,
           {Keyframe{0.0f, sunk}, Keyframe{ENTER_SECONDS, home}}}}});
    animator.AddClip(
        {std::string(MainSceneActivator::HideKey),
         EXIT_SECONDS,
         false,
         {{AnimatedProperty::Opacity, fade, {Keyframe{0.0f, shown}, Keyframe{EXIT_SECONDS, gone}}},
          {AnimatedProperty::LocalPosition,
           slide,
           {Keyframe{0.0f, home}, Keyframe{EXIT_SECONDS, sunk}}}}});
    return animator;
}

void BuildMainScene(platform::Scene& scene, const TamboroColours& palette) {
    SceneObject& root = scene.CreateRoot("MainScene");
    auto& activator = root.AddComponent<MainSceneActivator>();

    SceneObject& canvasObject = root.CreateChild("Canvas");
    auto& canvas = canvasObject.AddComponent<platform::Canvas>();
    canvasObject.AddComponent<platform::OpacityGroup>();
    SceneObject& content = canvasObject.CreateChild("Content");
    content.AddComponent<platform::RectTransform>().Stretch();

    MainWindow window{activator, activator.SelfRef<MainSceneActivator>(), palette, content};
    BuildTopBar(window);
    BuildSpinnerControls(window);
    BuildActions(window);
    for (int column = 0; column < SPINNER_COLUMNS; ++column) {
        BuildRangeMask(window, column);
    }
    BuildFtueOverlay(content, activator,
                     {.spinIt = activator.SpinItButton,
                      .hearIt = activator.HearItButton,
                      .playAlong = window.playAlongButton,
                      .locks = activator.spinnerLocks},
                     palette);

    platform::Animator& animator = AddAnimator(canvasObject, content);
    // The exit animation's end event finishes the way into the play-along screen.
    auto& canvasController = canvasObject.AddComponent<CanvasController>();
    animator.onClipEnd =
        [controller = canvasController.SelfRef<CanvasController>()](const std::string& clip) {
            CanvasController* target = controller.Get();
            if (target != nullptr && clip == MainSceneActivator::HideKey) {
                target->PostAnimationHide();
            }
        };
    activator.canvasRoot = canvas.SelfRef<platform::Canvas>();
    activator.canvasAnimator = animator.SelfRef<platform::Animator>();
    activator.mainAnimator = activator.canvasAnimator;
}

} // namespace

void RegisterMainScene(platform::Engine& engine, const AppContext& context) {
    (void)context;
    // Read once: every build of the window colours its labels and masks from the palette.
    const TamboroColours palette = LoadTamboroColours(ShippedPalettePath());
    engine.RegisterScene(GameWindowNames::SceneName(GameWindow::MainScene),
                         [palette](platform::Scene& scene) { BuildMainScene(scene, palette); });
}

} // namespace tamboro
