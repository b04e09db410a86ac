/*
 * Assembles simple canvas pieces by adding components to scene objects, from plain boxes and
 * labels up to an icon button and a two-look switch. Boxes and labels ignore the pointer, so a
 * press goes to whatever control lies under them. The callers own the placement of the object they
 * pass in; only the children created here get their rectangles here.
 */
#include "app/scenes/canvas_building.h"

#include "app/scenes/button_looks.h"

namespace tamboro::art {

platform::RectTransform& PlaceTopLeft(platform::SceneObject& object, glm::vec2 topLeft,
                                      glm::vec2 size) {
    auto* rect = object.GetComponent<platform::RectTransform>();
    if (rect == nullptr) {
        rect = &object.AddComponent<platform::RectTransform>();
    }
    // Anchor and pivot are both the parent's top-left corner, and the canvas's y runs upwards,
    // hence the sign change: a `topLeft` of {40, 100} becomes the position {40, -100}, 100 below
    // the top edge.
    rect->Place({0.0f, 1.0f}, size, {topLeft.x, -topLeft.y}, glm::vec2{0.0f, 1.0f});
    return *rect;
}

platform::SpriteImage& AddBox(platform::SceneObject& object, const glm::vec4& colour,
                              float radius) {
    auto& box = object.AddComponent<platform::SpriteImage>();
    box.SetColour(colour);
    box.SetCornerRadius(radius);
    box.SetRaycastTarget(false);
    return box;
}

platform::Label& AddText(platform::SceneObject& object, std::string text, const glm::vec4& colour,
                         const TextStyle& style) {
    auto& label = object.AddComponent<platform::Label>();
    label.SetText(std::move(text));
    label.SetColour(colour);
    label.SetFontSize(style.size);
    label.SetWeight(style.weight);
    label.SetAlignment(style.align, platform::VerticalAlignment::Middle);
    label.SetWraps(style.wraps);
    label.SetRaycastTarget(false);
    return label;
}

CustomButton& AddIconButton(platform::SceneObject& object, const std::string& icon,
                            float iconPixels, TamboroColour iconColour,
                            TamboroColour pressedColour) {
    // The touch area: transparent, but it takes the pointer.
    auto& area = object.AddComponent<platform::SpriteImage>();
    area.SetColour(glm::vec4(0.0f));
    auto& button = object.AddComponent<platform::Button>();
    // Without a fade, a colour change of the platform button takes effect at once.
    button.colours.fadeDuration = 0.0f;
    platform::SceneObject& iconObject = object.CreateChild("Icon");
    iconObject.AddComponent<platform::RectTransform>().Place({0.5f, 0.5f},
                                                             {iconPixels, iconPixels});
    auto& image = iconObject.AddComponent<platform::SpriteImage>();
    image.SetSprite({icon});
    image.SetRaycastTarget(false);
    auto& custom = object.AddComponent<CustomButton>();
    custom.iconImage = image.SelfRef<platform::SpriteImage>();
    ApplyLook(custom, looks::BareIcon(iconColour, pressedColour));
    return custom;
}

platform::StateMachine& AddSlidingSwitch(platform::SceneObject& parent, glm::vec2 topLeft,
                                         const SwitchSize& size, const TamboroColours& colours) {
    platform::SceneObject& looks = parent.CreateChild("Switch");
    PlaceTopLeft(looks, topLeft, size.track);
    auto& machine = looks.AddComponent<platform::StateMachine>();
    // The same gap is kept above, below and at the knob's resting end: (96 - 72) / 2 = 12 for
    // SETTINGS_SWITCH.
    const float margin = (size.track.y - size.knob) * 0.5f;
    for (const bool on : {true, false}) {
        platform::SceneObject& look = looks.CreateChild(on ? "On" : "Off");
        look.AddComponent<platform::RectTransform>().Stretch();
        AddBox(look, on ? colours.yellow : colours.white50, platform::SpriteImage::kPill);
        look.AddComponent<platform::State>();
        platform::SceneObject& knob = look.CreateChild("Knob");
        // With SETTINGS_SWITCH the knob's left edge is at 168 - 12 - 72 = 84 when on and at 12
        // when off. Both looks are full drawings of the switch, so nothing moves between them.
        PlaceTopLeft(knob, {on ? size.track.x - margin - size.knob : margin, margin},
                     glm::vec2(size.knob));
        AddBox(knob, colours.black, platform::SpriteImage::kPill);
    }
    return machine;
}

} // namespace tamboro::art
