#include "app/scenes/ftue_overlay.h"

#include "app/scenes/main_screen_layout.h"
#include "app/screens/main_scene_activator.h"
#include "app/tutorial/ftue_controller.h"
#include "app/tutorial/ftue_hint_controller.h"
#include "app/tutorial/ftue_pointer_controller.h"
#include "app/ui/custom_button.h"
#include "platform/button.h"
#include "platform/canvas.h"
#include "platform/graphics.h"
#include "platform/log.h"

#include <fmt/format.h>
#include <glm/gtc/quaternion.hpp>
#include <optional>
#include <string>
#include <vector>

namespace tamboro {
namespace {

using namespace layout;
using platform::SceneObject;

// The cut-outs: this much room around an element, and the ring drawn on that edge.
constexpr float HOLE_MARGIN = 12.0f;
constexpr float RING_WIDTH = 6.0f;
// The corner of a spinner column's drawn frame.
constexpr float COLUMN_CORNER = 12.0f;

// The hint card, in layout units. Its height follows its text: the parts around the text
// are fixed, the text takes the lines it needs.
constexpr float CARD_WIDTH = HINT_CARD_WIDTH;
constexpr float CARD_CORNER = 48.0f;
constexpr float CARD_PADDING = HINT_CARD_PADDING;
constexpr float COUNTER_TOP = 40.0f;
constexpr float COUNTER_HEIGHT = 56.0f;
constexpr float COUNTER_SIZE = 40.0f;
constexpr float TEXT_TOP = 112.0f;
constexpr float TEXT_SIZE = 44.0f;
constexpr float TEXT_TO_BUTTONS = 16.0f;
constexpr float CARD_BUTTON_WIDTH = HINT_CARD_BUTTON_WIDTH;
constexpr float CARD_BUTTON_VISIBLE = 112.0f;
constexpr float CARD_BUTTON_BOTTOM = 32.0f;
constexpr float CARD_AROUND_TEXT = TEXT_TOP + TEXT_TO_BUTTONS + TOUCH_TARGET + CARD_BUTTON_BOTTOM;
constexpr float CARD_HEIGHT = CARD_AROUND_TEXT + 3.0f * 1.25f * TEXT_SIZE;
constexpr float CARD_BUTTON_LABEL = 40.0f;
constexpr float BUTTON_TRACKING = 0.04f;
constexpr float CARD_BUTTON_OUTLINE = 4.0f;

// A pointer is a square turned by 45° on the card's edge: the half outside is the tail.
constexpr float POINTER_SIDE = 28.0f;
// The card's edge stands this far from the ring, inside the gap between two rows of
// controls, so the card covers the row beside the element whole rather than leaving a
// sliver of it; the pointer's tip rests on the ring.
constexpr float CARD_GAP = 10.0f;

/// A rectangle of the main window's layout, by its edges: x from the screen's left edge,
/// y from the screen's middle, up (how the main window anchors its controls).
struct Edges {
    float left = 0.0f;
    float right = 0.0f;
    float top = 0.0f;
    float bottom = 0.0f;

    Edges Grown(float by) const { return {left - by, right + by, top + by, bottom - by}; }
};

/// The edges of a control that the main window placed by its top-left corner.
Edges EdgesOf(const CustomButton& control) {
    const auto* rect = control.Object().GetComponent<platform::RectTransform>();
    if (rect == nullptr || rect->AnchorMin() != glm::vec2(0.0f, 0.5f) ||
        rect->AnchorMax() != rect->AnchorMin()) {
        platform::Log::Error("Tutorial: control [" + control.Object().Name() +
                             "] is not placed on the main window's grid; its mask is off");
        return {};
    }
    const glm::vec2 size = rect->SizeDelta();
    const glm::vec2 pivot = rect->Pivot();
    const glm::vec2 at = rect->AnchoredPosition();
    const float left = at.x - pivot.x * size.x;
    const float bottom = at.y - pivot.y * size.y;
    return {left, left + size.x, bottom + size.y, bottom};
}

/// Moves the pivot of a control to its middle without moving its rectangle, so that the
/// tutorial's pop grows it about its centre.
void CentrePivot(const platform::Ref<CustomButton>& control) {
    CustomButton* button = control.Get();
    auto* rect =
        button != nullptr ? button->Object().GetComponent<platform::RectTransform>() : nullptr;
    if (rect == nullptr || rect->AnchorMin() != rect->AnchorMax()) {
        return;
    }
    const glm::vec2 centre{0.5f, 0.5f};
    rect->SetAnchoredPosition(rect->AnchoredPosition() +
                              (centre - rect->Pivot()) * rect->SizeDelta());
    rect->SetPivot(centre);
}

/// The spinner column `column`: the drum's whole height.
Edges ColumnEdges(int column) {
    const float left = ColumnCentreX(column) - COLUMN_WIDTH * 0.5f;
    const float middle = REFERENCE_HEIGHT * 0.5f;
    return {left, left + COLUMN_WIDTH, middle - SPINNER_BAND.top, middle - SPINNER_BAND.Bottom()};
}

/// One window of a mask: the element it shows and the corner of the element's drawn shape
/// (kPill for pills and round buttons), so the window and its ring follow that shape.
struct Hole {
    Edges element;
    float cornerRadius = platform::SpriteImage::kPill;
};

platform::SpriteImage& Veil(SceneObject& object, glm::vec4 colour) {
    auto& image = object.AddComponent<platform::SpriteImage>();
    image.SetColour(colour);
    image.SetRaycastTarget(false);
    return image;
}

/// A mask: the whole screen veiled in one piece except for its holes, each with a ring
/// round it.
SceneObject& BuildMask(SceneObject& parent, const std::string& name, const std::vector<Hole>& holes,
                       const TamboroColours& palette) {
    SceneObject& mask = parent.CreateChild(name);
    mask.AddComponent<platform::RectTransform>().Stretch();
    std::vector<platform::SpriteImage::Cutout> cutouts;
    for (const Hole& hole : holes) {
        // Measured from the screen's left edge and middle, as the main window's controls.
        const Edges edges = hole.element.Grown(HOLE_MARGIN);
        const float radius = hole.cornerRadius == platform::SpriteImage::kPill
                                 ? platform::SpriteImage::kPill
                                 : hole.cornerRadius + HOLE_MARGIN;
        cutouts.push_back({.anchor = {0.0f, 0.5f},
                           .offsetMin = {edges.left, edges.bottom},
                           .offsetMax = {edges.right, edges.top},
                           .cornerRadius = radius});

        SceneObject& ring = mask.CreateChild("Ring");
        auto& rect = ring.AddComponent<platform::RectTransform>();
        rect.SetAnchors({0.0f, 0.5f}, {0.0f, 0.5f});
        rect.SetOffsets({edges.left, edges.bottom}, {edges.right, edges.top});
        platform::SpriteImage& edge = Veil(ring, palette.yellow);
        edge.SetBorderWidth(RING_WIDTH);
        edge.SetCornerRadius(radius);
    }
    Veil(mask, palette.black50).SetCutouts(std::move(cutouts));
    mask.SetActive(false);
    return mask;
}

/// The card above the element, its pointers on its lower edge.
FtueCardPlace CardAbove(const Edges& element) {
    return {.anchor = {0.0f, 0.5f},
            .pivot = {0.0f, 0.0f},
            .position = {HINT_CARD_LEFT, element.top + HOLE_MARGIN + CARD_GAP}};
}

/// The card below the element, its pointers on its upper edge.
FtueCardPlace CardBelow(const Edges& element) {
    return {.anchor = {0.0f, 0.5f},
            .pivot = {0.0f, 1.0f},
            .position = {HINT_CARD_LEFT, element.bottom - HOLE_MARGIN - CARD_GAP}};
}

platform::Label& CardText(SceneObject& card, const char* name, glm::vec2 topLeft, glm::vec2 size,
                          float fontSize, platform::FontWeight weight, glm::vec4 colour,
                          platform::HorizontalAlignment align) {
    SceneObject& object = card.CreateChild(name);
    object.AddComponent<platform::RectTransform>().Place(
        {0.0f, 1.0f}, size, {topLeft.x, -topLeft.y}, glm::vec2{0.0f, 1.0f});
    auto& label = object.AddComponent<platform::Label>();
    label.SetFontSize(fontSize);
    label.SetWeight(weight);
    label.SetColour(colour);
    label.SetAlignment(align, platform::VerticalAlignment::Middle);
    label.SetRaycastTarget(false);
    return label;
}

struct CardButton {
    platform::Button& button;
    platform::Label& label;
};

CardButton BuildCardButton(SceneObject& card, const char* name, float left, bool filled,
                           const TamboroColours& palette) {
    SceneObject& object = card.CreateChild(name);
    object.AddComponent<platform::RectTransform>().Place(
        {0.0f, 0.0f}, {CARD_BUTTON_WIDTH, TOUCH_TARGET}, {left, CARD_BUTTON_BOTTOM},
        glm::vec2{0.0f, 0.0f});
    // The whole touch target takes the press.
    auto& hit = object.AddComponent<platform::SpriteImage>();
    hit.SetColour(glm::vec4(0.0f));

    SceneObject& background = object.CreateChild("Background");
    background.AddComponent<platform::RectTransform>().Place(
        {0.5f, 0.5f}, {CARD_BUTTON_WIDTH, CARD_BUTTON_VISIBLE});
    auto& fill = background.AddComponent<platform::SpriteImage>();
    fill.SetColour(palette.black);
    fill.SetCornerRadius(platform::SpriteImage::kPill);
    fill.SetRaycastTarget(false);
    if (!filled) {
        fill.SetBorderWidth(CARD_BUTTON_OUTLINE);
    }

    auto& button = object.AddComponent<platform::Button>();
    button.colours.normal = glm::vec4(1.0f);
    button.colours.highlighted = glm::vec4(1.0f);
    button.colours.selected = glm::vec4(1.0f);
    button.colours.pressed = palette.white50; // a multiplier: the pill lightens while pressed
    button.targetGraphic = background.Self();

    SceneObject& caption = object.CreateChild("Label");
    caption.AddComponent<platform::RectTransform>().Stretch();
    auto& label = caption.AddComponent<platform::Label>();
    label.SetFontSize(CARD_BUTTON_LABEL);
    label.SetWeight(platform::FontWeight::Bold);
    label.SetLetterSpacing(BUTTON_TRACKING);
    label.SetColour(filled ? palette.yellow : palette.black);
    label.SetRaycastTarget(false);
    return {button, label};
}

/// A pointer at `x` (from the card's left edge) on its upper or lower edge.
platform::Ref<SceneObject> BuildPointer(SceneObject& card, const char* name, float x, bool top,
                                        const TamboroColours& palette) {
    SceneObject& pointer = card.CreateChild(name);
    pointer.AddComponent<platform::RectTransform>().Place(
        {0.0f, top ? 1.0f : 0.0f}, glm::vec2(POINTER_SIDE), {x, 0.0f}, glm::vec2(0.5f));
    pointer.SetLocalRotation(glm::angleAxis(glm::radians(45.0f), glm::vec3(0.0f, 0.0f, 1.0f)));
    auto& tail = pointer.AddComponent<platform::SpriteImage>();
    tail.SetColour(palette.white);
    tail.SetRaycastTarget(false);
    pointer.SetActive(false);
    return pointer.Self();
}

FTUEHintController& BuildHintCard(SceneObject& parent, const TamboroColours& palette) {
    SceneObject& card = parent.CreateChild("HintCard");
    card.AddComponent<platform::RectTransform>().Place({0.5f, 0.5f}, {CARD_WIDTH, CARD_HEIGHT});
    auto& group = card.AddComponent<platform::OpacityGroup>();
    group.SetAlpha(0.0f);
    auto& hint = card.AddComponent<FTUEHintController>();
    hint.hintGroup = group.SelfRef<platform::OpacityGroup>();

    // The pointers go first, so the card's face covers the inner half of each.
    auto& pointers = card.AddComponent<FTUEPointerController>();
    const auto column = [](int c) { return ColumnCentreX(c) - SCREEN_MARGIN; };
    pointers.topLeft = BuildPointer(card, "TopLeft", column(0), true, palette);
    pointers.topMiddleLeft = BuildPointer(card, "TopMiddleLeft", column(1), true, palette);
    pointers.topMiddleRight = BuildPointer(card, "TopMiddleRight", column(2), true, palette);
    pointers.topRight = BuildPointer(card, "TopRight", column(3), true, palette);
    pointers.bottomLeft = BuildPointer(card, "BottomLeft", column(0), false, palette);
    pointers.bottomMiddleLeft = BuildPointer(card, "BottomMiddleLeft", column(1), false, palette);
    pointers.bottomMiddleRight = BuildPointer(card, "BottomMiddleRight", column(2), false, palette);
    pointers.bottomRight = BuildPointer(card, "BottomRight", column(3), false, palette);
    // Over the middle of the play-along button, the left one of the pack row.
    const float playAlongCentre = (REFERENCE_WIDTH - 2.0f * SCREEN_MARGIN - GRID) * 0.25f;
    pointers.bottomTamboro = BuildPointer(card, "BottomTamboro", playAlongCentre, false, palette);
    hint.pointerController = pointers.SelfRef<FTUEPointerController>();

    SceneObject& face = card.CreateChild("Face");
    face.AddComponent<platform::RectTransform>().Stretch();
    auto& fill = face.AddComponent<platform::SpriteImage>();
    // White paper over the veiled screen, so the card stands apart from the black pills.
    fill.SetColour(palette.white);
    fill.SetCornerRadius(CARD_CORNER);

    // "2" and "/5" side by side, each as wide as its figures.
    SceneObject& counter = face.CreateChild("Counter");
    counter.AddComponent<platform::RectTransform>().Place(
        {0.0f, 1.0f}, {CARD_WIDTH - 2.0f * CARD_PADDING, COUNTER_HEIGHT},
        {CARD_PADDING, -COUNTER_TOP}, glm::vec2{0.0f, 1.0f});
    counter.AddComponent<platform::StackLayout>().direction = platform::StackDirection::Horizontal;
    const auto counterText = [&](const char* name, glm::vec4 colour) -> platform::Label& {
        platform::Label& label =
            CardText(counter, name, {0.0f, 0.0f}, {COUNTER_HEIGHT, COUNTER_HEIGHT}, COUNTER_SIZE,
                     platform::FontWeight::SemiBold, colour, platform::HorizontalAlignment::Left);
        label.SetTabularFigures(true);
        label.SetFitsText(true);
        return label;
    };
    platform::Label& current = counterText("CurrentCounter", palette.black);
    platform::Label& total = counterText("TotalCounter", palette.black80);
    platform::Label& text =
        CardText(face, "Text", {CARD_PADDING, TEXT_TOP},
                 {CARD_WIDTH - 2.0f * CARD_PADDING, CARD_HEIGHT - CARD_AROUND_TEXT}, TEXT_SIZE,
                 platform::FontWeight::Regular, palette.black, platform::HorizontalAlignment::Left);
    text.SetWraps(true);
    text.SetAlignment(platform::HorizontalAlignment::Left, platform::VerticalAlignment::Top);

    const CardButton dismiss = BuildCardButton(face, "DismissButton", CARD_PADDING, false, palette);
    const CardButton next = BuildCardButton(
        face, "NextButton", CARD_WIDTH - CARD_PADDING - CARD_BUTTON_WIDTH, true, palette);
    next.label.SetText("NEXT");

    hint.mainLabel = text.SelfRef<platform::Label>();
    hint.currentCounterLabel = current.SelfRef<platform::Label>();
    hint.totalCounterLabel = total.SelfRef<platform::Label>();
    hint.heightAroundText = CARD_AROUND_TEXT;
    hint.nextButton = next.button.SelfRef<platform::Button>();
    hint.nextButtonLabel = next.label.SelfRef<platform::Label>();
    hint.dismissButton = dismiss.button.SelfRef<platform::Button>();
    hint.dismissButtonLabel = dismiss.label.SelfRef<platform::Label>();
    return hint;
}

} // namespace

void BuildFtueOverlay(SceneObject& content, MainSceneActivator& activator,
                      const FtueTargets& targets, const TamboroColours& palette) {
    SceneObject& tutorial = content.CreateChild("Tutorial");
    tutorial.AddComponent<platform::RectTransform>().Stretch();
    SceneObject& masks = tutorial.CreateChild("Masks");
    masks.AddComponent<platform::RectTransform>().Stretch();
    auto& veil = masks.AddComponent<platform::OpacityGroup>();
    veil.SetAlpha(0.0f);
    SceneObject& layer = tutorial.CreateChild("HintLayer");
    layer.AddComponent<platform::RectTransform>().Stretch();
    layer.SetActive(false);

    auto& controller = tutorial.AddComponent<FTUEController>();
    controller.hintParent = layer.Self();
    controller.masksGroup = veil.SelfRef<platform::OpacityGroup>();
    controller.hintTemplate = {"FTUEHint", [palette](SceneObject& parent) -> FTUEHintController& {
                                   return BuildHintCard(parent, palette);
                               }};

    const auto single = [&](const char* name, const platform::Ref<CustomButton>& target,
                            FTUEStepType type) -> platform::Ref<SceneObject> {
        const CustomButton* button = target.Get();
        if (button == nullptr) {
            platform::Log::Error(fmt::format("Tutorial: no control for the mask [{}]", name));
            return {};
        }
        const Edges edges = EdgesOf(*button);
        CentrePivot(target);
        controller.cardPlaces[static_cast<std::size_t>(type)] = CardAbove(edges);
        return BuildMask(masks, name, {Hole{edges}}, palette).Self();
    };
    controller.spinItMask = single("SpinItMask", targets.spinIt, FTUEStepType::SpinIt);
    controller.spinItButton = targets.spinIt;
    controller.hearItMask = single("HearItMask", targets.hearIt, FTUEStepType::HearIt);
    controller.hearItButton = targets.hearIt;
    controller.tamboroMask = single("TamboroMask", targets.playAlong, FTUEStepType::Tamboro);
    controller.tamboroButton = targets.playAlong;

    std::vector<Hole> columns;
    std::vector<Hole> locks;
    for (int c = 0; c < SPINNER_COLUMNS; ++c) {
        columns.push_back({ColumnEdges(c), COLUMN_CORNER});
        const CustomButton* lock = targets.locks.at(static_cast<std::size_t>(c)).Get();
        if (lock == nullptr) {
            platform::Log::Error(fmt::format("Tutorial: no lock [{}] to mask", c + 1));
            continue;
        }
        locks.push_back({EdgesOf(*lock)});
        if (lock->iconImage) {
            controller.padlockIcons.push_back(lock->iconImage.Get()->Object().Self());
        }
    }
    controller.spinnerMasks.push_back(BuildMask(masks, "SpinnerMask", columns, palette).Self());
    controller.cardPlaces[static_cast<std::size_t>(FTUEStepType::Spinners)] =
        CardBelow(ColumnEdges(0));
    if (!locks.empty()) {
        controller.padlockMasks.push_back(BuildMask(masks, "PadlockMask", locks, palette).Self());
        controller.cardPlaces[static_cast<std::size_t>(FTUEStepType::Locks)] =
            CardBelow(locks.front().element);
    }
    activator.ftueController = controller.SelfRef<FTUEController>();
}

} // namespace tamboro
