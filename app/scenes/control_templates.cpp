/*
 * Assembles the app's touch controls as small object trees: a root with a layout rectangle, the
 * images and labels that show it, and a control component that is handed references to them. Pills
 * and icon buttons take their colours from a named look picked by scheme, the other controls from
 * the palette passed in. Rings, icons, captions and knobs ignore the pointer, so a press lands on
 * the image that carries the control. The sizes set here are starting values, which a caller can
 * change through RectOf.
 */
#include "app/scenes/control_templates.h"

#include "app/scenes/button_looks.h"
#include "app/scenes/type_scale.h"
#include "platform/button.h"
#include "platform/graphics.h"
#include "platform/slider.h"

namespace tamboro::art {
namespace {

using platform::Label;
using platform::RectTransform;
using platform::SceneObject;
using platform::SpriteImage;
using C = TamboroColour;

// Height of the controls' roots, and the full side of a round icon button, in reference pixels.
constexpr float TOUCH_TARGET = 144.0f;
constexpr float ICON = 96.0f;
constexpr float PILL_ICON = 56.0f;
constexpr float PILL_ICON_GAP = 12.0f;
// The switch's measures leave the knob a margin of (96 - 72) / 2 = 12 inside the track. They hold
// the same numbers as SETTINGS_SWITCH, but nothing ties the two together.
constexpr float SWITCH_WIDTH = 168.0f;
constexpr float SWITCH_HEIGHT = 96.0f;
constexpr float KNOB = 72.0f;
/// Opacity of a disabled button, which fades as a whole: enough to read as off, little
/// enough that its text keeps 4.5:1 on its faded pill (yellow on black 5.7:1).
constexpr float DISABLED_OPACITY = 0.75f;

// The child is stretched over its parent, so rings and captions follow when a caller resizes the
// control.
SceneObject& Child(SceneObject& parent, const std::string& name) {
    SceneObject& object = parent.CreateChild(name);
    object.AddComponent<RectTransform>().Stretch();
    return object;
}

// The platform button under a CustomButton keeps its graphic untinted: the CustomButton
// colours every element itself; only the disabled state fades the whole button.
platform::Button& AddPlatformButton(SceneObject& object, SpriteImage& graphic) {
    auto& button = object.AddComponent<platform::Button>();
    button.colours = {.normal = glm::vec4(1.0f),
                      .highlighted = glm::vec4(1.0f),
                      .pressed = glm::vec4(1.0f),
                      .selected = glm::vec4(1.0f),
                      .disabled = {1.0f, 1.0f, 1.0f, DISABLED_OPACITY},
                      .colourMultiplier = 1.0f,
                      .fadeDuration = 0.1f};
    button.targetGraphic = graphic.Object().Self();
    return button;
}

// The looks are namespace constants, so the returned reference stays valid for the whole run.
const ButtonLook& LookOf(ButtonScheme scheme) {
    return scheme == ButtonScheme::Yellow ? looks::YELLOW_CONTROL : looks::BLACK_CONTROL;
}

// The label covers the whole parent and takes its text settings from `style`; a caller that wants
// another alignment or inset sets it afterwards, as BuildToggleSwitch does.
Label& AddCaption(SceneObject& parent, const std::string& text, const TypeStyle& style) {
    SceneObject& object = Child(parent, "Caption");
    Label& label = object.AddComponent<Label>();
    label.SetText(text);
    ApplyType(label, style);
    label.SetRaycastTarget(false);
    return label;
}

} // namespace

// Needs a control whose object has a RectTransform, as the builders here give theirs. A toggle
// switch sits on its track, so for it this is the track's rectangle and not that of the row around
// it.
RectTransform& RectOf(platform::Component& control) {
    return *control.Object().GetComponent<RectTransform>();
}

CustomButton& BuildPillButton(SceneObject& parent, const std::string& name, const PillSpec& spec) {
    // Opened before the first object is created and held until the return: the button component is
    // added well before its label and icon references are set, and must not awake in between.
    const platform::Engine::BuildScope scope(parent.GetEngine());
    SceneObject& object = parent.CreateChild(name);
    object.AddComponent<RectTransform>().Place({0.5f, 0.5f}, {600.0f, TOUCH_TARGET});
    SpriteImage& background = object.AddComponent<SpriteImage>();
    background.SetCornerRadius(SpriteImage::kPill);
    AddPlatformButton(object, background);

    SceneObject& ring = Child(object, "Border");
    SpriteImage& border = ring.AddComponent<SpriteImage>();
    border.SetCornerRadius(SpriteImage::kPill);
    border.SetBorderWidth(6.0f);
    border.SetRaycastTarget(false);

    auto& button = object.AddComponent<CustomButton>();
    ApplyLook(button, LookOf(spec.scheme));
    button.isSelectable = spec.selectable;
    button.backgroundImage = background.SelfRef<SpriteImage>();
    button.borderImage = border.SelfRef<SpriteImage>();
    // Icon and caption sit side by side as one group, centred in the pill.
    SceneObject& group = object.CreateChild("Content");
    // The width starts at 0 and comes from the content: an icon of 56, the gap of 12 and a caption
    // 200 wide make a group of 268, which stays centred because it is anchored at the pill's
    // middle.
    group.AddComponent<RectTransform>().Place({0.5f, 0.5f}, {0.0f, TOUCH_TARGET});
    auto& row = group.AddComponent<platform::StackLayout>();
    row.direction = platform::StackDirection::Horizontal;
    row.spacing = PILL_ICON_GAP;
    // Children keep their own height; the icon would otherwise be pulled from its 56 square to the
    // height of the row.
    row.stretchAcross = false;
    row.fitContent = true;
    // Without an icon no child is made, so the caption stands alone with no gap before it. The
    // alternate icon is then dropped too, since there is no image to show it.
    if (!spec.icon.Empty()) {
        SceneObject& iconObject = group.CreateChild("Icon");
        iconObject.AddComponent<RectTransform>().Place({0.5f, 0.5f}, {PILL_ICON, PILL_ICON});
        SpriteImage& icon = iconObject.AddComponent<SpriteImage>();
        icon.SetSprite(spec.icon);
        icon.SetRaycastTarget(false);
        button.iconImage = icon.SelfRef<SpriteImage>();
        button.alternateIcon = spec.alternateIcon;
    }
    SceneObject& captionObject = group.CreateChild("Caption");
    auto& captionRect = captionObject.AddComponent<RectTransform>();
    // Full height of the group and no width of its own: the width comes from the text through
    // SetFitsText below.
    captionRect.SetAnchors({0.0f, 0.0f}, {0.0f, 1.0f});
    captionRect.SetSizeDelta({0.0f, 0.0f});
    Label& caption = captionObject.AddComponent<Label>();
    caption.SetText(spec.caption);
    ApplyType(caption, spec.type);
    caption.SetRaycastTarget(false);
    caption.SetFitsText(true);
    button.label = caption.SelfRef<Label>();
    button.alternateLabelText = spec.alternateCaption;
    return button;
}

CustomButton& BuildIconButton(SceneObject& parent, const std::string& name,
                              const IconButtonSpec& spec) {
    const platform::Engine::BuildScope scope(parent.GetEngine());
    SceneObject& object = parent.CreateChild(name);
    object.AddComponent<RectTransform>().Place({0.5f, 0.5f}, {TOUCH_TARGET, TOUCH_TARGET});
    SpriteImage& background = object.AddComponent<SpriteImage>();
    background.SetCornerRadius(SpriteImage::kPill);
    AddPlatformButton(object, background);
    SceneObject& ring = Child(object, "Border");
    SpriteImage& border = ring.AddComponent<SpriteImage>();
    border.SetCornerRadius(SpriteImage::kPill);
    border.SetBorderWidth(6.0f);
    border.SetRaycastTarget(false);
    SceneObject& iconObject = object.CreateChild("Icon");
    // The icon is placed directly in the middle, with no layout group: 96 in 144 leaves 24 on
    // every side.
    iconObject.AddComponent<RectTransform>().Place({0.5f, 0.5f}, {ICON, ICON});
    SpriteImage& icon = iconObject.AddComponent<SpriteImage>();
    icon.SetSprite(spec.icon);
    icon.SetRaycastTarget(false);

    auto& button = object.AddComponent<CustomButton>();
    ApplyLook(button, LookOf(spec.scheme));
    button.isSelectable = spec.selectable;
    button.backgroundImage = background.SelfRef<SpriteImage>();
    button.borderImage = border.SelfRef<SpriteImage>();
    button.iconImage = icon.SelfRef<SpriteImage>();
    button.alternateIcon = spec.alternateIcon;
    return button;
}

// `name` goes to the row, while the returned control lives on the "Switch" child. A caller that
// needs the row reaches it as the track's parent.
CustomToggleButton& BuildToggleSwitch(SceneObject& parent, const std::string& name,
                                      const std::string& caption, const TamboroColours& palette) {
    const platform::Engine::BuildScope scope(parent.GetEngine());
    SceneObject& row = parent.CreateChild(name);
    row.AddComponent<RectTransform>().Place({0.5f, 0.5f}, {600.0f, TOUCH_TARGET});
    Label& label = AddCaption(row, caption, BODY);
    label.SetAlignment(platform::HorizontalAlignment::Left, platform::VerticalAlignment::Middle);
    // Keeps the caption clear of the switch: 168 + 24 = 192 are left free on the right, so a row
    // 600 wide has 408 for the text.
    RectOf(label).Stretch({0.0f, 0.0f}, {SWITCH_WIDTH + 24.0f, 0.0f});

    SceneObject& track = row.CreateChild("Switch");
    auto& trackRect = track.AddComponent<RectTransform>();
    trackRect.Place({1.0f, 0.5f}, {SWITCH_WIDTH, SWITCH_HEIGHT});
    SpriteImage& trackImage = track.AddComponent<SpriteImage>();
    trackImage.SetCornerRadius(SpriteImage::kPill);
    SceneObject& knob = track.CreateChild("Knob");
    auto& knobRect = knob.AddComponent<RectTransform>();
    knobRect.Place({0.5f, 0.5f}, {KNOB, KNOB});
    // Authored at the off end: the knob's ends mirror each other about the track's middle.
    knob.SetLocalPosition({-(SWITCH_WIDTH - SWITCH_HEIGHT) / 2.0f, 0.0f, 0.0f});
    SpriteImage& knobImage = knob.AddComponent<SpriteImage>();
    knobImage.SetCornerRadius(SpriteImage::kPill);
    knobImage.SetColour(palette.white);
    // The knob lies over the track, which carries the control; a press on the knob has to reach
    // the track.
    knobImage.SetRaycastTarget(false);

    auto& toggle = track.AddComponent<CustomToggleButton>();
    // The control gets both rectangles as well as the track's image: the knob's travel depends on
    // the track's size, its colours on the image and the label.
    toggle.background = trackRect.SelfRef<RectTransform>();
    toggle.toggle = knobRect.SelfRef<RectTransform>();
    toggle.backgroundImage = trackImage.SelfRef<SpriteImage>();
    toggle.onColour = palette.yellow;
    toggle.offColour = palette.black50;
    toggle.label = label.SelfRef<Label>();
    toggle.onLabelColour = palette.black;
    toggle.offLabelColour = palette.black80;
    return toggle;
}

TextButton& BuildTextButton(SceneObject& parent, const std::string& name,
                            const std::string& caption, const TamboroColours& palette,
                            bool normalColours) {
    const platform::Engine::BuildScope scope(parent.GetEngine());
    SceneObject& object = parent.CreateChild(name);
    object.AddComponent<RectTransform>().Place({0.5f, 0.5f}, {300.0f, TOUCH_TARGET});
    // An invisible hit area: the whole touch target takes the finger, not only the ink.
    object.AddComponent<SpriteImage>().SetColour(glm::vec4(0.0f));
    // No target graphic is assigned: the hit area stays transparent, and the caption is what shows
    // the state.
    object.AddComponent<platform::Button>();
    auto& button = object.AddComponent<TextButton>();
    button.colours = palette;
    button.isNormalColours = normalColours;
    button.label = AddCaption(object, caption, BUTTON).SelfRef<Label>();
    return button;
}

CustomInvertableButton& BuildInvertableButton(SceneObject& parent, const std::string& name,
                                              const std::string& caption,
                                              const TamboroColours& palette) {
    const platform::Engine::BuildScope scope(parent.GetEngine());
    SceneObject& object = parent.CreateChild(name);
    object.AddComponent<RectTransform>().Place({0.5f, 0.5f}, {300.0f, TOUCH_TARGET});
    // The fill shows the platform button's colour block (yellow, black while pressed; the
    // other way round once inverted); the control colours the ring around it.
    SpriteImage& fill = object.AddComponent<SpriteImage>();
    fill.SetCornerRadius(32.0f);
    auto& platformButton = object.AddComponent<platform::Button>();
    platformButton.colours = palette.NormalButtonBlock();
    // The colour block tints the image on this same object, which is the fill.
    platformButton.targetGraphic = object.Self();
    SceneObject& ring = Child(object, "Border");
    SpriteImage& border = ring.AddComponent<SpriteImage>();
    border.SetCornerRadius(32.0f);
    border.SetBorderWidth(6.0f);
    border.SetRaycastTarget(false);
    auto& button = object.AddComponent<CustomInvertableButton>();
    button.colours = palette;
    button.isSelectable = true;
    // Despite the field's name this is the ring. Handing over the fill instead would make the
    // control and the platform button's colour block both colour the same image.
    button.backgroundImage = border.SelfRef<SpriteImage>();
    button.label = AddCaption(object, caption, BUTTON).SelfRef<Label>();
    return button;
}

CustomSlider& BuildSegmentLabels(SceneObject& parent, const std::string& name,
                                 const std::vector<std::string>& steps,
                                 const TamboroColours& palette) {
    const platform::Engine::BuildScope scope(parent.GetEngine());
    SceneObject& object = parent.CreateChild(name);
    object.AddComponent<RectTransform>().Place({0.5f, 0.5f}, {600.0f, TOUCH_TARGET});
    SpriteImage& track = object.AddComponent<SpriteImage>();
    track.SetColour(palette.black);
    track.SetCornerRadius(SpriteImage::kPill);
    auto& slider = object.AddComponent<platform::Slider>();
    // The value is the index of the chosen step: four steps give the whole numbers 0 to 3.
    slider.SetRange(0.0f, static_cast<float>(steps.size() - 1), true);

    // The lit step sits on a yellow pill that the slider moves with its value, its centre
    // travelling from the first step's middle to the last one's.
    const float fraction = 1.0f / static_cast<float>(steps.size());
    SceneObject& area = object.CreateChild("SlideArea");
    auto& areaRect = area.AddComponent<RectTransform>();
    // With four steps the area runs from 0.125 to 0.875 of the width, which is 75 to 525 of 600.
    // Value 1 then puts the handle at 75 + 450 / 3 = 225, the middle of the second segment (150 to
    // 300).
    areaRect.SetAnchors({fraction / 2.0f, 0.0f}, {1.0f - fraction / 2.0f, 1.0f});
    areaRect.SetOffsets({0.0f, 8.0f}, {0.0f, -8.0f});
    slider.slideArea = areaRect.SelfRef<RectTransform>();
    SceneObject& handle = area.CreateChild("Handle");
    auto& handleRect = handle.AddComponent<RectTransform>();
    handleRect.SetAnchors({0.0f, 0.0f}, {0.0f, 1.0f});
    handleRect.SetPivot({0.5f, 0.5f});
    // The width is a fixed number of pixels worked out from the 600 set above: four steps give 150
    // - 16 = 134, a gap of 8 at each side that matches the 8 above and below. The height follows
    // the area through the anchors.
    handleRect.SetSizeDelta({600.0f * fraction - 16.0f, 0.0f});
    auto& handleImage = handle.AddComponent<SpriteImage>();
    handleImage.SetColour(palette.yellow);
    handleImage.SetCornerRadius(SpriteImage::kPill);
    handleImage.SetRaycastTarget(false);
    slider.handleRect = handleRect.SelfRef<RectTransform>();

    auto& labels = object.AddComponent<CustomSlider>();
    labels.slider = slider.SelfRef<platform::Slider>();
    // The lit label lies on the yellow pill and needs dark ink; the others lie on the black track.
    labels.onColour = palette.black;
    labels.offColour = palette.white50;
    for (std::size_t i = 0; i < steps.size(); ++i) {
        SceneObject& step = object.CreateChild(steps[i]);
        auto& rect = step.AddComponent<RectTransform>();
        // Segment i covers an equal share of the width: with four steps, i = 2 runs from 0.5 to
        // 0.75. Anchors with zero offsets keep the shares right at any width.
        rect.SetAnchors({fraction * static_cast<float>(i), 0.0f},
                        {fraction * static_cast<float>(i + 1), 1.0f});
        rect.SetOffsets({0.0f, 0.0f}, {0.0f, 0.0f});
        Label& label = step.AddComponent<Label>();
        label.SetText(steps[i]);
        ApplyType(label, BODY);
        // Set after ApplyType, so that this weight stands whatever the style brings.
        label.SetWeight(platform::FontWeight::SemiBold);
        label.SetTabularFigures(true);
        label.SetRaycastTarget(false);
        // Added in step order, so a label's index equals the slider value of its step.
        labels.labels.push_back(label.SelfRef<Label>());
    }
    // Connected last, when the label list is complete. The reference captured here stays good as
    // long as the slider needs it, because both components belong to the same object.
    slider.onValueChanged = [&labels](float value) { labels.UpdatedSlider(value); };
    return labels;
}

} // namespace tamboro::art
