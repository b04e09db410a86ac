/*
 * Builds the object trees of the pack chooser and the view popup, and gives their controllers
 * references to the parts they drive. The list controller holds the pack row template and each
 * pack controller the variation row template, so rows are made later, when a template is used with
 * a parent. Clicks go the other way: a platform button runs a lambda that resolves a Ref to the
 * controller and does nothing when that comes back null. Controller fields are filled near the end
 * of each builder, once the parts they point to exist.
 */
#include "app/scenes/pack_chooser_templates.h"

#include "app/scenes/button_looks.h"
#include "app/screens/pack_list_controller.h"
#include "app/screens/pack_object_controller.h"
#include "app/screens/variation_controller.h"
#include "app/screens/view_it_controller.h"
#include "app/ui/custom_button.h"
#include "platform/ui.h"

#include <string>
#include <utility>

namespace tamboro {
namespace {

using platform::HorizontalAlignment;
using platform::RectTransform;
using platform::SceneObject;
using platform::VerticalAlignment;

constexpr float PACK_HEADER_HEIGHT = 150.0f;
// A 144 unit button centred in this height leaves 16 units free above and below.
constexpr float VARIATION_ROW_HEIGHT = 176.0f; // two lines of text beside 144 px buttons
constexpr float ROW_SPACING = 16.0f;
constexpr float VARIATION_INSET = 48.0f; // variation rows stand in from the pack's edge
constexpr float OUTLINE_WIDTH = 4.0f;
constexpr float CORNER_RADIUS = 24.0f;
constexpr float TITLE_SIZE = 44.0f;
constexpr float NAME_SIZE = 40.0f;
constexpr float DETAIL_SIZE = 34.0f; // the caption size
constexpr float NAME_LINE = 56.0f;   // the name's line, above the detail line
constexpr float DETAIL_LINE = 48.0f;
constexpr float BUTTON_SIZE = 144.0f; // the touch size of every row button
constexpr float ICON_INSET = 36.0f;
constexpr float BUTTON_GAP = 16.0f;
constexpr float DOT_SIZE = 28.0f;
constexpr float TEXT_INSET = 40.0f;
constexpr float LIST_PADDING = 24.0f;
constexpr float VIEW_NAME_SIZE = 52.0f;
constexpr float VIEW_NAME_HEIGHT = 72.0f;
constexpr float PICTURE_ASPECT = 960.0f / 280.0f; // the preview row's own shape

// This creates the rectangle, so it is called once per object. Code that needs the rectangle again
// fetches it with GetComponent, as BuildViewItContent does for its hear button.
RectTransform& Rect(SceneObject& object) {
    return object.AddComponent<RectTransform>();
}

// Runs `handler` on every click of the platform button beside `control`.
template <typename Handler>
void OnClick(CustomButton& control, Handler handler) {
    // Without a platform button on the object the handler is dropped silently, so the button has
    // to be added before this is called.
    if (platform::Button* button = control.Object().GetComponent<platform::Button>()) {
        button->AddClickListener(std::move(handler));
    }
}

// The text starts empty and the label fills its whole parent, so two labels can share one area:
// the pack header lays a left-aligned title and a right-aligned count over each other.
platform::Label& AddLabel(SceneObject& parent, const std::string& name, float size,
                          platform::FontWeight weight, HorizontalAlignment alignment) {
    SceneObject& object = parent.CreateChild(name);
    Rect(object).Stretch();
    auto& label = object.AddComponent<platform::Label>();
    label.SetFontSize(size);
    label.SetWeight(weight);
    label.SetAlignment(alignment, VerticalAlignment::Middle);
    label.SetRaycastTarget(false);
    return label;
}

// A square icon button `index` places from the right edge of its row.
CustomButton& AddIconButton(SceneObject& row, const std::string& name, int index,
                            const std::string& icon) {
    SceneObject& object = row.CreateChild(name);
    // The offset is 20 + index * 160 units, so index 0 stands 20 units in from the right edge and
    // index 1 stands 180 units in. AddRowText leaves room for these two places; a third button
    // would need its textRight raised as well.
    const float fromRight = TEXT_INSET / 2 + static_cast<float>(index) * (BUTTON_SIZE + BUTTON_GAP);
    Rect(object).Place({1.0f, 0.5f}, {BUTTON_SIZE, BUTTON_SIZE}, {-fromRight, 0.0f});
    auto& background = object.AddComponent<platform::SpriteImage>();
    background.SetCornerRadius(platform::SpriteImage::kPill);
    object.AddComponent<platform::Button>();
    SceneObject& ringObject = object.CreateChild("Ring");
    Rect(ringObject).Stretch();
    auto& ring = ringObject.AddComponent<platform::SpriteImage>();
    ring.SetCornerRadius(platform::SpriteImage::kPill);
    ring.SetBorderWidth(OUTLINE_WIDTH);
    // The ring and the icon cover the disc but take no touches, so a tap on them still reaches the
    // button on the disc.
    ring.SetRaycastTarget(false);
    SceneObject& glyph = object.CreateChild("Icon");
    Rect(glyph).Stretch({ICON_INSET, ICON_INSET}, {ICON_INSET, ICON_INSET});
    auto& image = glyph.AddComponent<platform::SpriteImage>();
    image.SetSprite({icon});
    image.SetPreserveAspect(true);
    image.SetRaycastTarget(false);

    // The control refers to all three images, so they are made first and its fields are filled
    // before ApplyLook receives it.
    auto& button = object.AddComponent<CustomButton>();
    button.backgroundImage = background.SelfRef<platform::SpriteImage>();
    button.iconImage = image.SelfRef<platform::SpriteImage>();
    button.borderImage = ring.SelfRef<platform::SpriteImage>();
    ApplyLook(button, art::looks::CHOOSER_DISC);
    button.dragEvents.emplace();
    return button;
}

// The whole row is the select button: a tap anywhere but on hear or view chooses it.
CustomButton& AddRowSelectButton(SceneObject& row) {
    // Created as the row's first child, so it lies behind the rest. The hear and view buttons take
    // their own taps, while the outline, dot and labels ignore touches and let them through to
    // this button.
    SceneObject& object = row.CreateChild("Select");
    Rect(object).Stretch();
    auto& fill = object.AddComponent<platform::SpriteImage>();
    fill.SetCornerRadius(CORNER_RADIUS);
    object.AddComponent<platform::Button>();
    auto& button = object.AddComponent<CustomButton>();
    button.backgroundImage = fill.SelfRef<platform::SpriteImage>();
    ApplyLook(button, art::looks::CHOOSER_ROW);
    button.isSelectable = true;
    button.dragEvents.emplace();
    return button;
}

// The label hangs from the row's top edge and stretches with the row's width, so its vertical
// offsets are negative. A top of 36 with a height of 56 gives a line from y = -92 to y = -36.
platform::Label& AddRowText(SceneObject& row, const std::string& name, float size, float top,
                            float height, platform::FontWeight weight) {
    SceneObject& object = row.CreateChild(name);
    // On the left 40 + 28 + 20 = 88 units clear the dot; on the right 20 + 2 * 160 = 340 units
    // clear both icon buttons and the gap beside them.
    const float textLeft = TEXT_INSET + DOT_SIZE + TEXT_INSET / 2;
    const float textRight = TEXT_INSET / 2 + 2 * (BUTTON_SIZE + BUTTON_GAP);
    RectTransform& rect = Rect(object);
    rect.SetAnchors({0.0f, 1.0f}, {1.0f, 1.0f});
    rect.SetPivot({0.5f, 1.0f});
    rect.SetOffsets({textLeft, -top - height}, {-textRight, -top});
    auto& label = object.AddComponent<platform::Label>();
    label.SetFontSize(size);
    label.SetWeight(weight);
    label.SetAlignment(HorizontalAlignment::Left, VerticalAlignment::Middle);
    label.SetRaycastTarget(false);
    return label;
}

// Makes one row from back to front: select button, outline, dot, the two lines of text and the
// icon buttons. No text is set here and the dot and border get no colour; the controller receives
// references to them instead.
VariationController& BuildVariationRow(SceneObject& parent) {
    SceneObject& row = parent.CreateChild("VariationRow");
    Rect(row).Place({0.5f, 1.0f}, {0.0f, VARIATION_ROW_HEIGHT});
    CustomButton& select = AddRowSelectButton(row);

    SceneObject& outline = row.CreateChild("Outline");
    Rect(outline).Stretch();
    auto& border = outline.AddComponent<platform::SpriteImage>();
    border.SetCornerRadius(CORNER_RADIUS);
    border.SetBorderWidth(OUTLINE_WIDTH);
    border.SetRaycastTarget(false);

    SceneObject& dot = row.CreateChild("Dot");
    Rect(dot).Place({0.0f, 0.5f}, {DOT_SIZE, DOT_SIZE}, {TEXT_INSET, 0.0f});
    auto& dotImage = dot.AddComponent<platform::SpriteImage>();
    dotImage.SetCornerRadius(platform::SpriteImage::kPill);
    dotImage.SetRaycastTarget(false);

    // Centres the two lines as one block: (176 - 56 - 48) / 2 = 36. The name then takes 36 to 92
    // and the detail 92 to 140, which leaves 36 below.
    const float textTop = (VARIATION_ROW_HEIGHT - NAME_LINE - DETAIL_LINE) / 2;
    platform::Label& name =
        AddRowText(row, "Name", NAME_SIZE, textTop, NAME_LINE, platform::FontWeight::SemiBold);
    platform::Label& detail = AddRowText(row, "Detail", DETAIL_SIZE, textTop + NAME_LINE,
                                         DETAIL_LINE, platform::FontWeight::Medium);

    CustomButton& view = AddIconButton(row, "ViewIt", 0, "icons/notation.svg");
    CustomButton& hear = AddIconButton(row, "HearIt", 1, "icons/play.svg");
    // Unlike the view button, this one can be selected and has a stop icon as its alternate, so a
    // single control serves for both starting and stopping.
    hear.isSelectable = true;
    hear.alternateIcon = {"icons/stop.svg"};
    auto& controller = row.AddComponent<VariationController>();
    controller.titleLabel = name.SelfRef<platform::Label>();
    controller.detailLabel = detail.SelfRef<platform::Label>();
    controller.dotImage = dotImage.SelfRef<platform::SpriteImage>();
    controller.borderImage = border.SelfRef<platform::SpriteImage>();

    controller.viewItButton = view.SelfRef<CustomButton>();
    controller.hearItButton = hear.SelfRef<CustomButton>();
    controller.selectButton = select.SelfRef<CustomButton>();

    // The click lambdas hold a Ref and test it on each click, because they are stored in the
    // buttons and must not rely on the controller still being there.
    const platform::Ref<VariationController> self = controller.SelfRef<VariationController>();
    OnClick(select, [self] {
        if (VariationController* shown = self.Get()) {
            shown->SelectVariationHandler(false);
        }
    });
    OnClick(hear, [self] {
        if (VariationController* shown = self.Get()) {
            shown->VariationHearItHandler();
        }
    });
    OnClick(view, [self] {
        if (VariationController* shown = self.Get()) {
            shown->VariationViewItHandler();
        }
    });
    return controller;
}

// A pack row is a stack of a header and a variations part, which is itself a stack. Both fit their
// content, so new variation rows make the inner stack taller, then the pack row, and the packs
// after it in the list move down.
PackObjectController& BuildPackRow(SceneObject& parent) {
    SceneObject& row = parent.CreateChild("PackRow");
    Rect(row).Place({0.5f, 1.0f}, {0.0f, PACK_HEADER_HEIGHT});
    auto& stack = row.AddComponent<platform::StackLayout>();
    stack.spacing = ROW_SPACING;
    stack.fitContent = true;

    SceneObject& header = row.CreateChild("Header");
    Rect(header).Place({0.5f, 1.0f}, {0.0f, PACK_HEADER_HEIGHT});
    auto& fill = header.AddComponent<platform::SpriteImage>();
    fill.SetCornerRadius(CORNER_RADIUS);
    // The button is on the header and not on the whole pack row, so a tap on a variation row does
    // not also toggle the pack.
    auto& toggle = header.AddComponent<platform::Button>();
    SceneObject& strokeObject = header.CreateChild("Stroke");
    Rect(strokeObject).Stretch();
    auto& stroke = strokeObject.AddComponent<platform::SpriteImage>();
    stroke.SetCornerRadius(CORNER_RADIUS);
    stroke.SetBorderWidth(OUTLINE_WIDTH);
    stroke.SetRaycastTarget(false);
    SceneObject& titleObject = header.CreateChild("TitleArea");
    Rect(titleObject).Stretch({TEXT_INSET, 0.0f}, {TEXT_INSET, 0.0f});
    platform::Label& title = AddLabel(titleObject, "Title", TITLE_SIZE, platform::FontWeight::Bold,
                                      HorizontalAlignment::Left);
    platform::Label& count = AddLabel(titleObject, "Count", DETAIL_SIZE,
                                      platform::FontWeight::Medium, HorizontalAlignment::Right);

    SceneObject& variations = row.CreateChild("Variations");
    // Starts with no height, as it has no rows until some are made from variationTemplate;
    // fitContent then gives it the height it needs.
    Rect(variations).Place({0.5f, 1.0f}, {0.0f, 0.0f});
    auto& rows = variations.AddComponent<platform::StackLayout>();
    rows.spacing = ROW_SPACING;
    rows.fitContent = true;
    rows.padding = {VARIATION_INSET, 0.0f, 0.0f, 0.0f};

    auto& controller = row.AddComponent<PackObjectController>();
    controller.titleLabel = title.SelfRef<platform::Label>();
    controller.countLabel = count.SelfRef<platform::Label>();
    controller.background = fill.SelfRef<platform::SpriteImage>();
    controller.backgroundStroke = stroke.SelfRef<platform::SpriteImage>();
    controller.variationParent = variations.Self();
    // The controller gets the template and not finished rows, so building a pack row does not
    // build its variations.
    controller.variationTemplate = VariationRowTemplate();
    const platform::Ref<PackObjectController> self = controller.SelfRef<PackObjectController>();
    toggle.onClick = [self] {
        if (PackObjectController* pack = self.Get()) {
            pack->ToggleVariations();
        }
    };
    return controller;
}

} // namespace

// Pairs the name with the builder function; the row itself is built only when the template is used
// with a parent.
platform::Template<VariationController> VariationRowTemplate() {
    return {"chooser.variationRow", BuildVariationRow};
}

// Each row made from this template brings the variation template with it, so the list controller
// needs only this one.
platform::Template<PackObjectController> PackRowTemplate() {
    return {"chooser.packRow", BuildPackRow};
}

// Expects content that already has its rectangle and stack layout. It does not set the scroll
// view's content either: BuildPackList does that just before the call, and BuildPopup does it for
// the chooser in the popup menu.
PackListController& AttachPackList(SceneObject& content, platform::ScrollView& scroll) {
    auto& controller = content.AddComponent<PackListController>();
    controller.scrollRect = scroll.SelfRef<platform::ScrollView>();
    controller.contentView = content.Self();
    controller.packTemplate = PackRowTemplate();
    return controller;
}

PackListController& BuildPackList(SceneObject& parent) {
    SceneObject& list = parent.CreateChild("PackList");
    Rect(list).Stretch();
    // Cuts off the rows that have scrolled outside the list's rectangle.
    list.AddComponent<platform::Mask>();
    auto& scroll = list.AddComponent<platform::ScrollView>();

    SceneObject& content = list.CreateChild("Content");
    RectTransform& contentRect = Rect(content);
    // Anchors and pivot are on the top edge, so the content's top stays in place and the list
    // grows downwards as packs open.
    contentRect.SetAnchors({0.0f, 1.0f}, {1.0f, 1.0f});
    contentRect.SetPivot({0.5f, 1.0f});
    contentRect.SetSizeDelta({0.0f, 0.0f});
    auto& stack = content.AddComponent<platform::StackLayout>();
    stack.spacing = ROW_SPACING;
    stack.fitContent = true;
    stack.padding = {LIST_PADDING, LIST_PADDING, LIST_PADDING, LIST_PADDING};
    scroll.content = contentRect.SelfRef<RectTransform>();
    return AttachPackList(content, scroll);
}

// Lays the parts out from the top down, working out each offset from the part above. With a width
// of 1008 and a title passed in, the picture is 960 by 280 and starts at 120, and the hear row
// starts at 120 + 280 + 24 = 424. The width must be more than 48, the padding at both sides of the
// picture.
ViewItController& BuildViewItContent(SceneObject& parent, float width,
                                     platform::Ref<platform::Label> title) {
    SceneObject& content = parent.CreateChild("ViewItContent");
    Rect(content).Stretch();
    auto& controller = content.AddComponent<ViewItController>();

    float top = 0.0f;
    // An empty Ref means the caller has no title label. One is then made here and everything below
    // it moves down by 88 units; a label passed in stays where the caller placed it.
    if (!title) {
        SceneObject& titleArea = content.CreateChild("TitleArea");
        Rect(titleArea).Place({0.5f, 1.0f}, {width, 80.0f}, {0.0f, -LIST_PADDING});
        title = AddLabel(titleArea, "Title", TITLE_SIZE, platform::FontWeight::Bold,
                         HorizontalAlignment::Centre)
                    .SelfRef<platform::Label>();
        top = 88.0f;
    }
    SceneObject& nameArea = content.CreateChild("NameArea");
    Rect(nameArea).Place({0.5f, 1.0f}, {width, 64.0f}, {0.0f, -LIST_PADDING - top});
    platform::Label& name = AddLabel(nameArea, "Variation", NAME_SIZE, platform::FontWeight::Medium,
                                     HorizontalAlignment::Centre);

    // The picture under the name, the hear-it button under the picture.
    SceneObject& picture = content.CreateChild("Picture");
    const float pictureWidth = width - 2 * LIST_PADDING;
    // This is 120 with the caller's title and 208 with one made here. The name area is 64 high but
    // 72 are reserved, which adds 8 units of air above the picture.
    const float pictureTop = LIST_PADDING + top + VIEW_NAME_HEIGHT + LIST_PADDING;
    const float pictureHeight = pictureWidth / PICTURE_ASPECT;
    Rect(picture).Place({0.5f, 1.0f}, {pictureWidth, pictureHeight}, {0.0f, -pictureTop});
    auto& image = picture.AddComponent<platform::RawImage>();
    image.SetRaycastTarget(false);

    SceneObject& hearRow = content.CreateChild("HearItRow");
    Rect(hearRow).Place({0.5f, 1.0f}, {BUTTON_SIZE * 2, BUTTON_SIZE},
                        {0.0f, -(pictureTop + pictureHeight + LIST_PADDING)});
    CustomButton& hear = AddIconButton(hearRow, "HearIt", 0, "icons/play.svg");
    // AddIconButton has put the button at the right edge, as a list row needs it; placing it again
    // centres it in a row of its own.
    hear.Object().GetComponent<RectTransform>()->Place({0.5f, 0.5f}, {BUTTON_SIZE, BUTTON_SIZE});
    hear.isSelectable = true;
    hear.alternateIcon = {"icons/stop.svg"};
    // Takes back what AddIconButton set for list rows, the drag events here and the chooser look
    // in the next line, so both must come after that call.
    hear.dragEvents.reset();
    ApplyLook(hear, art::looks::CARD_DISC);

    controller.rawImage = image.SelfRef<platform::RawImage>();
    // This may be a label outside the content object, when the caller passed its own.
    controller.titleLabel = title;
    controller.variationLabel = name.SelfRef<platform::Label>();
    controller.hearItButton = hear.SelfRef<CustomButton>();
    const platform::Ref<ViewItController> self = controller.SelfRef<ViewItController>();
    OnClick(hear, [self] {
        if (ViewItController* view = self.Get()) {
            view->HearItHandler();
        }
    });
    return controller;
}

} // namespace tamboro
