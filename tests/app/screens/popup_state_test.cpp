/*
 * Opens and closes popups on one state machine, frame by frame, and checks where the panel stands,
 * which state is current and which button stays selected. ShowPopup takes the button that opened
 * the popup, or null. With nothing open the popup becomes current at once, otherwise it waits
 * until the open one has closed. DismissPopup starts the close and deselects the opener, and the
 * machine has no current state once the animation is over. The frequent waits of 30 frames outlast
 * the 18 frames of a slide.
 */
#include "app/screens/help_popup_controller.h"
#include "app/screens/popup_state.h"
#include "app/ui/custom_button.h"
#include "tests/app/ui/ui_test_support.h"

#include <gtest/gtest.h>

namespace tamboro {
namespace {

constexpr glm::vec2 kPanel{600.0f, 800.0f};
// The rest position is off the origin on purpose: a popup that slid relative to the origin instead
// of its own place would miss the expected ends.
constexpr glm::vec3 kRest{0.0f, -100.0f, 0.0f};

class PopupStateTest : public ::testing::Test {
protected:
    testing::ControlStage stage;
    platform::StateMachine* machine = nullptr;

    PopupStateTest() {
        const platform::Engine::BuildScope scope(stage.engine);
        // The machine sits on the parent object and each popup is added as a child of it, so all
        // popups in a test share one current state.
        platform::SceneObject& object = stage.canvas.Object().CreateChild("Popups");
        object.AddComponent<platform::RectTransform>().Stretch();
        machine = &object.AddComponent<platform::StateMachine>();
    }

    PopupState& AddPopup(const std::string& name, PopupAnimationType type,
                         bool doubleClick = false) {
        const platform::Engine::BuildScope scope(stage.engine);
        platform::SceneObject& object = machine->Object().CreateChild(name);
        object.AddComponent<platform::RectTransform>().Stretch();
        auto& group = object.AddComponent<platform::OpacityGroup>();
        auto& state = object.AddComponent<PopupState>();
        state.animationType = type;
        state.isDoubleClickDismissable = doubleClick;
        state.canvasGroup = group.SelfRef<platform::OpacityGroup>();
        platform::SceneObject& panel = object.CreateChild("Panel");
        panel.AddComponent<platform::RectTransform>().Place({0.5f, 0.5f}, kPanel);
        // The panel must be in place before the first show, because ShowPopup takes its start
        // position from here.
        panel.SetLocalPosition(kRest);
        state.popup = panel.Self();
        // A state added after the machine awoke starts closed, as the machine's own do.
        object.SetActive(false);
        return state;
    }

    CustomButton& AddButton(const std::string& name) {
        const platform::Engine::BuildScope scope(stage.engine);
        platform::SceneObject& object = stage.Box(name, {0.0f, 0.0f}, {144.0f, 144.0f});
        object.AddComponent<platform::Button>();
        auto& button = object.AddComponent<CustomButton>();
        button.isSelectable = true;
        return button;
    }

    static glm::vec3 At(const PopupState& state) { return state.popup->LocalPosition(); }
};

TEST_F(PopupStateTest, EachTypeEntersFromOnePanelAwayOrFromTheOrigin) {
    // A sliding end is the rest position moved by the panel's own size along one axis. For Bottom,
    // y is -100 - 800 = -900; for Top it is -100 + 800 = 700; for Right, x is 0 + 600. None and
    // Fade use the origin.
    const struct {
        PopupAnimationType type;
        glm::vec3 end;
    } cases[] = {
        {PopupAnimationType::Bottom, {0.0f, -900.0f, 0.0f}},
        {PopupAnimationType::Right, {600.0f, -100.0f, 0.0f}},
        {PopupAnimationType::Left, {-600.0f, -100.0f, 0.0f}},
        {PopupAnimationType::Top, {0.0f, 700.0f, 0.0f}},
        {PopupAnimationType::None, {0.0f, 0.0f, 0.0f}},
        {PopupAnimationType::Fade, {0.0f, 0.0f, 0.0f}},
    };
    for (const auto& item : cases) {
        PopupState& state =
            AddPopup("Popup" + std::to_string(static_cast<int>(item.type)), item.type);
        state.ShowPopup(nullptr);
        EXPECT_EQ(state.startPosition, kRest) << static_cast<int>(item.type);
        EXPECT_EQ(state.endPosition, item.end) << static_cast<int>(item.type);
        // Each popup is closed completely before the next round, since the next one would
        // otherwise wait for it and not yet have its positions set.
        state.DismissPopup();
        stage.Tick(30);
    }
}

TEST_F(PopupStateTest, ASlidingPopupMovesInFromItsEndAndRestsThereAfterThreeTenths) {
    PopupState& settings = AddPopup("Settings", PopupAnimationType::Bottom);
    settings.ShowPopup(nullptr);
    EXPECT_EQ(At(settings), glm::vec3(0.0f, -900.0f, 0.0f));
    // Nine frames are half of the 0.3 seconds, yet less than 100 of the 800 units may be covered.
    // This curve first pulls back beyond its start and does its travelling late.
    stage.Tick(9);
    EXPECT_LT(At(settings).y, -800.0f) << "ease-in-back starts slowly";
    // Makes 19 frames in all, one more than the 18 the slide needs, so rounding of the frame time
    // cannot leave it just short.
    stage.Tick(10);
    EXPECT_EQ(At(settings), kRest);
}

TEST_F(PopupStateTest, OpeningAnotherPopupWaitsForTheWholeCloseOfTheOpenOne) {
    // The second number is the length of the close in frames: 18 for a slide and 9 for a fade.
    for (const auto& [type, frames] :
         {std::pair{PopupAnimationType::Bottom, 18}, std::pair{PopupAnimationType::Fade, 9}}) {
        PopupState& settings = AddPopup("Settings", type);
        PopupState& help = AddPopup("Help", PopupAnimationType::Right);
        settings.ShowPopup(nullptr);
        stage.Tick(30);
        help.ShowPopup(nullptr);
        // Stops one frame short of the end, at 17 or 8 frames, where the first popup must still be
        // current. The two frames after that carry it past the end and let the second one in.
        stage.Tick(frames - 1);
        EXPECT_EQ(machine->CurrentState(), &settings) << "still closing";
        EXPECT_FALSE(help.Object().ActiveSelf());
        stage.Tick(2);
        EXPECT_EQ(machine->CurrentState(), &help);
        EXPECT_FALSE(settings.Object().ActiveSelf());
        EXPECT_EQ(At(settings), kRest) << "back in place, inactive";
        help.DismissPopup();
        stage.Tick(30);
        // Both objects are destroyed, and a frame is run to finish that, because the next round
        // adds popups with the same names.
        stage.engine.Destroy(settings.Object());
        stage.engine.Destroy(help.Object());
        stage.Tick();
    }
}

TEST_F(PopupStateTest, ASecondOpenClosesOnlyADoubleClickDismissablePopup) {
    PopupState& help = AddPopup("Help", PopupAnimationType::Right, true);
    PopupState& settings = AddPopup("Settings", PopupAnimationType::Bottom, false);
    help.ShowPopup(nullptr);
    stage.Tick(30);
    {
        platform::LogCapture log;
        // Showing the popup that is already open closes it here, because it was added as
        // double-click dismissable. The same call further down leaves the settings popup open and
        // in place.
        help.ShowPopup(nullptr);
        EXPECT_TRUE(log.Contains(platform::LogLevel::Info, "SAME state is active"));
    }
    stage.Tick(30);
    EXPECT_EQ(machine->CurrentState(), nullptr);
    settings.ShowPopup(nullptr);
    stage.Tick(30);
    settings.ShowPopup(nullptr);
    stage.Tick(30);
    EXPECT_EQ(machine->CurrentState(), &settings);
    EXPECT_EQ(At(settings), kRest);
}

TEST_F(PopupStateTest, ClosingResetsTheButtonThatOpenedItAndAPopupWithoutOneResetsNothing) {
    PopupState& settings = AddPopup("Settings", PopupAnimationType::Bottom);
    PopupState& view = AddPopup("View", PopupAnimationType::Fade);
    CustomButton& opener = AddButton("SettingsButton");
    // This button is selected but never handed to a popup, so it shows whether a close touches
    // buttons other than the opener.
    CustomButton& other = AddButton("PlayButton");
    opener.SetButtonSelected();
    other.SetButtonSelected();
    settings.ShowPopup(&opener);
    stage.Tick(30);
    EXPECT_TRUE(opener.IsSelected());
    settings.DismissPopup();
    EXPECT_FALSE(opener.IsSelected()) << "reset when the close starts";
    stage.Tick(30);
    view.ShowPopup(nullptr);
    stage.Tick(30);
    // The popup was shown with null, so there is no button to deselect and the unrelated one keeps
    // its state.
    view.DismissPopup();
    stage.Tick(30);
    EXPECT_TRUE(other.IsSelected());
}

TEST_F(PopupStateTest, AnOpenerPressedAgainWhileItsPopupClosesEndsDeselected) {
    PopupState& settings = AddPopup("Settings", PopupAnimationType::Bottom);
    CustomButton& opener = AddButton("SettingsButton");
    opener.SetButtonSelected();
    settings.ShowPopup(&opener);
    stage.Tick(30);
    settings.DismissPopup();
    // Five frames into a close of 18, so the next press lands while the popup is still on its way
    // out.
    stage.Tick(5);
    opener.SetButtonSelected(); // the tap flips it again mid-close
    // A show during the close does not open the popup again. The button was selected once more by
    // the press, so it has to be cleared a second time or it would look pressed with nothing open.
    settings.ShowPopup(&opener);
    stage.Tick(30);
    EXPECT_EQ(machine->CurrentState(), nullptr);
    EXPECT_FALSE(opener.IsSelected());
}

TEST_F(PopupStateTest, DismissingAPopupThatIsNotOpenLeavesTheOpenOneAlone) {
    PopupState& settings = AddPopup("Settings", PopupAnimationType::Bottom);
    PopupState& help = AddPopup("Help", PopupAnimationType::Right);
    help.ShowPopup(nullptr);
    stage.Tick(30);
    bool completed = false;
    // Settings was never shown, so this call must neither close the help popup nor run its
    // completion callback.
    settings.DismissPopup([&completed] { completed = true; });
    stage.Tick(30);
    EXPECT_EQ(machine->CurrentState(), &help);
    EXPECT_EQ(At(help), kRest);
    EXPECT_FALSE(completed);
}

TEST_F(PopupStateTest, TheHelpTextIsBackAtItsTopEachTimeTheHelpOpens) {
    PopupState& help = AddPopup("Help", PopupAnimationType::Right);
    platform::ScrollView* scroll = nullptr;
    {
        const platform::Engine::BuildScope scope(stage.engine);
        platform::SceneObject& viewport = help.popup->CreateChild("Scroll");
        viewport.AddComponent<platform::RectTransform>().Stretch();
        viewport.AddComponent<platform::SpriteImage>();
        scroll = &viewport.AddComponent<platform::ScrollView>();
        platform::SceneObject& text = viewport.CreateChild("Text");
        auto& rect = text.AddComponent<platform::RectTransform>();
        // The text is pinned to the top edge and stretches across the width, and the offsets make
        // it 3000 units tall. In a panel 800 units tall that leaves plenty to scroll.
        rect.SetAnchors({0.0f, 1.0f}, {1.0f, 1.0f});
        rect.SetPivot({0.5f, 1.0f});
        rect.SetOffsets({0.0f, -3000.0f}, {0.0f, 0.0f});
        scroll->content = rect.SelfRef<platform::RectTransform>();
        auto& controller = help.Object().AddComponent<HelpPopupController>();
        controller.scrollRect = scroll->SelfRef<platform::ScrollView>();
    }
    // The second round is the one that counts. The first leaves the text at its bottom, position
    // 0, so finding it at 1 again shows that opening the popup reset it.
    for (int opening = 0; opening < 2; ++opening) {
        help.ShowPopup(nullptr);
        stage.Tick(30);
        EXPECT_FLOAT_EQ(scroll->VerticalNormalizedPosition(), 1.0f) << "opening " << opening;
        scroll->SetVerticalNormalizedPosition(0.0f);
        stage.Tick();
        help.DismissPopup();
        stage.Tick(30);
    }
}

} // namespace
} // namespace tamboro
