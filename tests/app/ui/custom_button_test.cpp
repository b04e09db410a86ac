/*
 * Drives a CustomButton with simulated touches on a test canvas and checks its selection, the
 * palette colours of its four elements, its icon and caption, and the clicks of the platform
 * button beside it. BuildButton assembles the object tree for both fixtures: CustomButtonTest puts
 * one button on the canvas, and ButtonsInAListTest adds another inside a scroll view to see who
 * receives a drag. The Look constants feed both the build and the expectations, and Shows resolves
 * them through the stage's palette before comparing them with the live elements. The last test
 * covers BasicButtonController, which a click handler has to call.
 */
#include "app/ui/basic_button_controller.h"
#include "app/ui/button_look.h"
#include "app/ui/custom_button.h"
#include "tests/app/ui/ui_test_support.h"

#include <gtest/gtest.h>

namespace tamboro {
namespace {

using platform::Button;
using platform::Label;
using platform::LogCapture;
using platform::LogLevel;
using platform::Ref;
using platform::SceneObject;
using platform::SpriteImage;
using C = TamboroColour;

// The colours of the four elements, in the order icon, label, background, border.
struct Look {
    C icon, label, background, border;
};

// The values are positional, in the order icon, label, background, border. Within each element the
// four looks use four different colours, so one wrong element is enough to tell the states apart.
constexpr Look kPrimary{C::Black50, C::Black80, C::Yellow, C::Black};
constexpr Look kSecondary{C::White, C::Yellow60, C::Black, C::Yellow};
constexpr Look kPrimaryHighlighted{C::White50, C::Black10, C::LightYellow, C::Black25};
constexpr Look kSecondaryHighlighted{C::Yellow, C::LightYellow, C::Black80, C::White};

// Builds a CustomButton with its four elements under `parent`, its fields set before it
// awakes, as an authored template would.
CustomButton& BuildButton(testing::ControlStage& stage, SceneObject& parent, glm::vec2 centre);

class CustomButtonTest : public ::testing::Test {
protected:
    // BuildButton returns only after its build scope has closed, so the button is awake by the
    // time the body runs and custom.button can be dereferenced here.
    CustomButtonTest() : custom(BuildButton(stage, stage.canvas.Object(), {0, 0})) {
        custom.button->onClick = [this] { ++clicks; };
    }

    ::testing::AssertionResult Shows(const Look& look) const;
    std::string Icon() const { return custom.iconImage->GetSprite().asset; }
    std::string Caption() const { return custom.label->Text(); }

    // Members are initialised in declaration order, and this order matters: the stage must exist
    // before BuildButton uses it for custom, and custom must be built before platformButton
    // dereferences its button.
    testing::ControlStage stage;
    CustomButton& custom;
    Button& platformButton = *custom.button;
    const glm::vec2 centre{540, 960};
    // The button is 300 tall around y 960, so it ends at y 1110; y 1600 is well outside it.
    const glm::vec2 away{540, 1600};
    int clicks = 0;
};

// Copies by field name because ButtonColours declares its fields in another order than Look; a
// positional copy would put the icon colour into the background.
ButtonColours ColoursOf(const Look& look) {
    return {.background = look.background,
            .border = look.border,
            .label = look.label,
            .icon = look.icon};
}

// Every state of the look distinct, so a field crossed in ApplyLook shows in the wrong state.
void SetGroups(CustomButton& custom) {
    ApplyLook(custom, {.primary = ColoursOf(kPrimary),
                       .secondary = ColoursOf(kSecondary),
                       .primaryHighlighted = ColoursOf(kPrimaryHighlighted),
                       .secondaryHighlighted = ColoursOf(kSecondaryHighlighted)});
}

// Assembles the whole tree while a build scope holds back awakening, so the CustomButton sees its
// colours, references and alternates already set when it wakes on return. The one thing not
// assigned is custom.button, which the component has to find itself.
CustomButton& BuildButton(testing::ControlStage& stage, SceneObject& parent, glm::vec2 centre) {
    const platform::Engine::BuildScope scope(stage.engine);
    SceneObject& object = stage.Box(parent, "Lock", centre, {300, 300});
    // CustomButton needs a platform button on the same object; without one it logs an error and
    // deactivates the object.
    object.AddComponent<Button>();
    {
        SceneObject& icon = stage.Box(object, "icon", {0, 40}, {96, 96});
        // The component is added before the caption and border exist. That works only because the
        // scope is still open and the references are filled in below, before it wakes.
        CustomButton& custom = object.AddComponent<CustomButton>();
        icon.GetComponent<SpriteImage>()->SetSprite({"icons/lock.svg"});
        SceneObject& caption = object.CreateChild("caption");
        caption.AddComponent<platform::RectTransform>().Place({0.5f, 0.0f}, {300, 80});
        Label& label = caption.AddComponent<Label>();
        label.SetText("LOCK");
        SceneObject& border = stage.Box(object, "border", {0, 0}, {300, 300});
        border.GetComponent<SpriteImage>()->SetBorderWidth(6);

        custom.isSelectable = true;
        SetGroups(custom);
        custom.iconImage = icon.GetComponent<SpriteImage>()->SelfRef<SpriteImage>();
        custom.alternateIcon = {"icons/unlock.svg"};
        custom.label = label.SelfRef<Label>();
        custom.alternateLabelText = "UNLOCK";
        // The background is the image on the button object itself, while icon, caption and border
        // are children.
        custom.backgroundImage = object.GetComponent<SpriteImage>()->SelfRef<SpriteImage>();
        custom.borderImage = border.GetComponent<SpriteImage>()->SelfRef<SpriteImage>();
        return custom;
    }
}

::testing::AssertionResult CustomButtonTest::Shows(const Look& look) const {
    // The entries must keep the order of names below, since the loop pairs the two arrays by
    // index.
    const std::pair<glm::vec4, C> elements[] = {{custom.iconImage->Colour(), look.icon},
                                                {custom.label->Colour(), look.label},
                                                {custom.backgroundImage->Colour(), look.background},
                                                {custom.borderImage->Colour(), look.border}};
    const char* names[] = {"icon", "label", "background", "border"};
    for (int i = 0; i < 4; ++i) {
        // The comparison is exact, with no tolerance, and it stops at the first mismatch: a
        // failure names one element even when several are wrong.
        if (elements[i].first != stage.Colour(elements[i].second)) {
            return ::testing::AssertionFailure()
                   << names[i] << " shows another colour than palette colour "
                   << static_cast<int>(elements[i].second);
        }
    }
    return ::testing::AssertionSuccess();
}

TEST_F(CustomButtonTest, CreationFindsThePlatformButtonAndShowsTheResting) {
    // BuildButton never sets custom.button, so a match here shows that the component found the
    // button on its own object.
    EXPECT_EQ(custom.button.Get(), &platformButton);
    EXPECT_TRUE(Shows(kPrimary));
    EXPECT_FALSE(custom.IsSelected());
    EXPECT_FALSE(custom.IsHighlighted());
}

TEST_F(CustomButtonTest, ATapSelectsAndSwapsTheAlternatesAndTheNextTapGoesBack) {
    // The secondary look appears on the press already, but the selection changes only with the
    // release on the button.
    stage.Press(centre);
    EXPECT_TRUE(Shows(kSecondary)) << "pressed";
    stage.Release(centre);
    EXPECT_TRUE(custom.IsSelected());
    EXPECT_TRUE(Shows(kSecondary));
    EXPECT_EQ(Icon(), "icons/unlock.svg");
    EXPECT_EQ(Caption(), "UNLOCK");
    EXPECT_EQ(clicks, 1) << "the platform button still clicks";

    stage.Tap(centre);
    EXPECT_FALSE(custom.IsSelected());
    EXPECT_TRUE(Shows(kPrimary));
    EXPECT_EQ(Icon(), "icons/lock.svg");
    EXPECT_EQ(Caption(), "LOCK");
}

TEST_F(CustomButtonTest, ReleasingAwayKeepsTheStateAndRestoresItsLook) {
    stage.Press(centre);
    stage.MoveTo(away);
    stage.Release(away);
    EXPECT_FALSE(custom.IsSelected());
    EXPECT_TRUE(Shows(kPrimary));
    EXPECT_EQ(clicks, 0);

    // Starts the second round from the selected state. A release outside must bring back the look
    // of the current state, so always restoring the primary look would pass the first half and
    // fail here.
    custom.SetButtonSelected();
    stage.Press(centre);
    stage.MoveTo(away);
    stage.Release(away);
    EXPECT_TRUE(custom.IsSelected());
    EXPECT_TRUE(Shows(kSecondary)) << "the look of the unchanged, selected state";
}

TEST_F(CustomButtonTest, ALockedSelectionIgnoresTapsUntilReset) {
    // The lock is set while the button is unselected and does not stop the first tap; it holds
    // only once the button is selected.
    custom.willLockSelected = true;
    stage.Tap(centre);
    ASSERT_TRUE(custom.IsSelected());
    stage.Tap(centre);
    EXPECT_TRUE(custom.IsSelected()) << "locked";
    custom.SetButtonSelected();
    EXPECT_TRUE(custom.IsSelected()) << "locked against SetButtonSelected too";

    // ResetButton is the way past the lock. It clears the selection but leaves willLockSelected
    // on, so the next selection would be locked again.
    custom.ResetButton();
    EXPECT_FALSE(custom.IsSelected());
    EXPECT_TRUE(custom.willLockSelected);
    EXPECT_TRUE(Shows(kPrimary));
    EXPECT_EQ(Icon(), "icons/lock.svg") << "the icon swaps back";
    custom.ResetButton();
    EXPECT_FALSE(custom.IsSelected()) << "reset of an unselected button does nothing";
}

TEST_F(CustomButtonTest, ANonSelectableButtonShowsTheSecondaryLookOnlyWhilePressed) {
    // With isSelectable off, a press still gives visual feedback, but neither a tap nor
    // SetButtonSelected can change the state or swap the caption.
    custom.isSelectable = false;
    stage.Press(centre);
    EXPECT_TRUE(Shows(kSecondary));
    stage.Release(centre);
    EXPECT_FALSE(custom.IsSelected());
    EXPECT_TRUE(Shows(kPrimary));
    EXPECT_EQ(Caption(), "LOCK");
    custom.SetButtonSelected();
    EXPECT_FALSE(custom.IsSelected());
}

TEST_F(CustomButtonTest, ANonInteractableButtonIgnoresTapsButStillTakesTheHighlight) {
    // The setting is passed on to the platform button. It blocks the pressed look and both ways to
    // select, while the highlight is independent of it.
    custom.SetInteractability(false);
    EXPECT_FALSE(platformButton.Interactable());
    stage.Press(centre);
    EXPECT_TRUE(Shows(kPrimary));
    stage.Release(centre);
    EXPECT_FALSE(custom.IsSelected());
    custom.SetButtonSelected();
    EXPECT_FALSE(custom.IsSelected());
    custom.SetButtonHighlighted(true);
    EXPECT_TRUE(Shows(kPrimaryHighlighted));
}

TEST_F(CustomButtonTest, EachGroupColoursItsFourElements) {
    struct Case {
        bool selected;
        bool highlighted;
        Look look;
    };
    const Case cases[] = {{false, false, kPrimary},
                          {false, true, kPrimaryHighlighted},
                          {true, false, kSecondary},
                          {true, true, kSecondaryHighlighted}};
    for (const Case& c : cases) {
        // SetButtonSelected toggles, so it is called only when the state differs. Over the four
        // cases it runs once, before the third; the fourth finds the button selected already.
        if (custom.IsSelected() != c.selected) {
            custom.SetButtonSelected();
        }
        custom.SetButtonHighlighted(c.highlighted);
        EXPECT_TRUE(Shows(c.look))
            << "selected " << c.selected << ", highlighted " << c.highlighted;
    }
    // The loop ends selected and highlighted, where primaryIconColour is not the colour in use.
    // The reset and the cleared highlight bring the button back to the primary group, and repaint
    // it with the changed field.
    custom.primaryIconColour = C::NotSet;
    custom.ResetButton();
    custom.SetButtonHighlighted(false);
    EXPECT_EQ(custom.iconImage->Colour(), glm::vec4(0.0f)) << "NotSet hides the element";
}

TEST_F(CustomButtonTest, SetButtonSelectedFlipsBothWays) {
    custom.SetButtonSelected();
    EXPECT_TRUE(custom.IsSelected());
    custom.SetButtonSelected();
    EXPECT_FALSE(custom.IsSelected());
    // Selecting from code involves no pointer, so the flag must stay false.
    EXPECT_FALSE(custom.pointerOnButton);
}

TEST_F(CustomButtonTest, WithoutAlternatesTheIconAndCaptionStay) {
    // An empty sprite asset and an empty text both mean that there is no alternate. The tap still
    // selects, and the original icon and caption stay instead of being blanked.
    custom.alternateIcon = {};
    custom.alternateLabelText.clear();
    stage.Tap(centre);
    ASSERT_TRUE(custom.IsSelected());
    EXPECT_EQ(Icon(), "icons/lock.svg");
    EXPECT_EQ(Caption(), "LOCK");
}

TEST_F(CustomButtonTest, MissingOptionalElementsAreSkipped) {
    // Only the references are emptied; the components stay on their objects. The tap then runs
    // through the pressed and the selected look with nothing to colour.
    custom.iconImage = {};
    custom.label = {};
    custom.borderImage = {};
    custom.backgroundImage = {};
    stage.Tap(centre);
    EXPECT_TRUE(custom.IsSelected());
}

TEST(CustomButtonCreationTest, WithoutAPlatformButtonItLogsAndSwitchesItselfOff) {
    testing::ControlStage stage;
    SceneObject& object = stage.Box("Orphan", {0, 0}, {100, 100});
    // The capture must be in place before AddComponent: there is no build scope here, so the
    // component wakes, and logs, during that call.
    const LogCapture log;
    object.AddComponent<CustomButton>();
    EXPECT_TRUE(log.Contains(LogLevel::Error,
                             "CustomButton 'Orphan' must be attached to a platform button"));
    EXPECT_FALSE(object.ActiveSelf());
}

// A scroll view of 600 × 600 at the centre whose content, 2000 tall, holds a CustomButton
// in its top row and a plain platform button in its second row.
class ButtonsInAListTest : public CustomButtonTest {
protected:
    // Builds the list from the outside in: viewport, content, then two rows whose clicks share one
    // counter. The base fixture's button remains on the canvas as well.
    ButtonsInAListTest() {
        SceneObject& viewport = stage.canvas.Object().CreateChild("List");
        viewport.AddComponent<platform::RectTransform>().Place({0.5f, 0.5f}, {600, 600});
        viewport.AddComponent<SpriteImage>();
        list = &viewport.AddComponent<platform::ScrollView>();
        // Without inertia the content rests where the finger left it, so the offset can be checked
        // right after the release.
        list->inertia = false;
        SceneObject& content = viewport.CreateChild("Content");
        auto& contentRect = content.AddComponent<platform::RectTransform>();
        // Anchors and pivot on the top edge make the anchored y start at 0 and grow as the content
        // moves up.
        contentRect.SetAnchors({0, 1}, {1, 1});
        contentRect.SetPivot({0.5f, 1.0f});
        contentRect.SetSizeDelta({0, 2000});
        list->content = contentRect.SelfRef<platform::RectTransform>();
        inList = &BuildButton(stage, content, {0, 0});
        // Replaces the position given by BuildButton. The row starts 10 below the content's top
        // and is 280 tall, so it spans 10 to 290 with its centre at 150; the second row spans 310
        // to 590 with its centre at 450.
        inList->Object().GetComponent<platform::RectTransform>()->Place({0.5f, 1.0f}, {300, 280},
                                                                        {0, -10});
        inList->button->onClick = [this] { ++listClicks; };
        SceneObject& plain = stage.Box(content, "Plain", {0, 0}, {300, 280});
        plain.GetComponent<platform::RectTransform>()->Place({0.5f, 1.0f}, {300, 280}, {0, -310});
        plain.AddComponent<Button>().onClick = [this] { ++listClicks; };
    }

    float Scrolled() const { return list->content->AnchoredPosition().y; }
    ::testing::AssertionResult ListButtonShows(const Look& look) const {
        // Shows looks at the base fixture's button, so the one in the list needs its own check.
        // Icon and background are enough to tell the primary from the secondary look.
        return inList->iconImage->Colour() == stage.Colour(look.icon) &&
                       inList->backgroundImage->Colour() == stage.Colour(look.background)
                   ? ::testing::AssertionSuccess()
                   : ::testing::AssertionFailure() << "another look";
    }

    platform::ScrollView* list = nullptr;
    CustomButton* inList = nullptr;
    int listClicks = 0;
    // In stage coordinates, with y upwards, the viewport's top edge is 960 + 300 = 1260. The row
    // centres are therefore at y 1110 and 810 while the list is unscrolled.
    const glm::vec2 topRow{540, 1260 - 150};
    const glm::vec2 secondRow{540, 1260 - 450};
};

TEST_F(ButtonsInAListTest, ADragThatStartsOnACustomButtonScrollsTheListThroughTheRelay) {
    // The relay is optional and has to be created before it is given its targets: the objects to
    // reach and the type names of the components on them.
    inList->dragEvents.emplace();
    inList->UpdateDragEvents({list->Object().Self()},
                             {std::string(platform::ScrollView::kTypeName)});
    stage.Press(topRow);
    EXPECT_TRUE(ListButtonShows(kSecondary));
    stage.MoveTo(topRow + glm::vec2(0, 100));
    EXPECT_TRUE(ListButtonShows(kPrimary)) << "the resting look while the drag lasts";
    stage.MoveTo(topRow + glm::vec2(0, 300));
    EXPECT_TRUE(ListButtonShows(kPrimary));
    stage.Release(topRow + glm::vec2(0, 300));
    // The first move of 100 only starts the drag and does not scroll, so a finger travel of 300
    // leaves the content at 200.
    EXPECT_NEAR(Scrolled(), 300.0f - 100.0f, 1.0f)
        << "the list follows the finger from where the drag began";
    EXPECT_FALSE(inList->IsSelected()) << "a scroll is no tap";
    EXPECT_EQ(listClicks, 0);
}

TEST_F(ButtonsInAListTest, WithoutARelayTheListTakesTheDragAndThePressEnds) {
    stage.Press(topRow);
    stage.MoveTo(topRow + glm::vec2(0, 100));
    EXPECT_TRUE(ListButtonShows(kPrimary)) << "the press ended when the list took the drag";
    stage.MoveTo(topRow + glm::vec2(0, 200));
    stage.Release(topRow + glm::vec2(0, 200));
    // The same rule without a relay: 200 of travel less the first 100.
    EXPECT_NEAR(Scrolled(), 100.0f, 1.0f);
    EXPECT_FALSE(inList->IsSelected());

    // Scrolls back to the top, so that secondRow points at the plain button again.
    list->content->SetAnchoredPosition({0, 0});
    stage.Swipe(secondRow, secondRow + glm::vec2(0, 250), 5);
    // Five steps of 50 each; the first starts the drag, which leaves 200.
    EXPECT_NEAR(Scrolled(), 250.0f - 50.0f, 1.0f) << "a plain button passes the drag on";
    EXPECT_EQ(listClicks, 0);
    // The row moved up with the content: at an offset of 200 its centre is at y 810 + 200 = 1010.
    stage.Tap(list->content->AnchoredPosition() + glm::vec2(540, 1260 - 450));
    EXPECT_EQ(listClicks, 1) << "a tap on a row still clicks";
}

TEST_F(ButtonsInAListTest, ARelayOnlyReachesComponentsOfTheNamedTypes) {
    inList->dragEvents.emplace();
    inList->UpdateDragEvents({list->Object().Self()}, {"SomethingElse"});
    // The relay exists but no component matches its type name, so the drag ends at the button.
    // This differs from having no relay, where the list takes the drag itself.
    stage.Swipe(topRow, topRow + glm::vec2(0, 200), 4);
    EXPECT_FLOAT_EQ(Scrolled(), 0.0f);
}

TEST(BasicButtonControllerTest, RunsItsActionOnClickAndSetsItsCaption) {
    testing::ControlStage stage;
    SceneObject& object = stage.Box("Close", {0, 0}, {200, 200});
    Button& platformButton = object.AddComponent<Button>();
    auto& custom = object.AddComponent<CustomButton>();
    auto& controller = object.AddComponent<BasicButtonController>();
    Label& caption = object.CreateChild("caption").AddComponent<Label>();
    controller.button = custom.SelfRef<CustomButton>();
    controller.buttonLabel = caption.SelfRef<Label>();
    // The controller does not hook itself to the click here; ButtonHandler runs because the
    // platform button calls it.
    platformButton.onClick = [&controller] { controller.ButtonHandler(); };

    stage.Tap({540, 960}); // no action yet: nothing happens
    int runs = 0;
    controller.AddButtonAction([&runs] { ++runs; });
    stage.Tap({540, 960});
    EXPECT_EQ(runs, 1);
    // A new action replaces the earlier one: 1 + 10 gives 11, whereas running both would give 12.
    controller.AddButtonAction([&runs] { runs += 10; });
    controller.ButtonHandler();
    EXPECT_EQ(runs, 11);
    controller.UpdateLabel("CLOSE");
    EXPECT_EQ(caption.Text(), "CLOSE");
}

} // namespace
} // namespace tamboro
