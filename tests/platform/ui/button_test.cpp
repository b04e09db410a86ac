/*
 * Checks a Button through direct Click calls, through touches sent across a CanvasStage, and
 * through the tint it gives its target graphic. The fixture puts the button at the centre of the
 * canvas and a backdrop without a handler well below it, so a finger can leave the button and
 * still land on something. Each touch helper runs a frame, so state and tint can be read straight
 * after it.
 */
#include "tests/platform/ui/canvas_test_support.h"

#include <gtest/gtest.h>

namespace tamboro::platform {
namespace {

using testing::CanvasStage;

class ButtonTest : public ::testing::Test {
protected:
    void SetUp() override {
        button.onClick = [this] { ++clicks; };
        button.targetGraphic = buttonObject.Self();
        // The five colours differ, so a tint identifies its state, and a fade of zero lets it show
        // without waiting.
        button.colours = {.normal = {1, 0, 0, 1},
                          .highlighted = {0, 1, 0, 1},
                          .pressed = {0, 0, 1, 1},
                          .selected = {1, 1, 0, 1},
                          .disabled = {0.5f, 0.5f, 0.5f, 0.5f},
                          .colourMultiplier = 1.0f,
                          .fadeDuration = 0.0f};
        // The colours were assigned after the button was added; the snap puts the normal one on
        // the graphic before a test reads it.
        button.SnapColour();
    }

    glm::vec4 Tint() const { return buttonObject.GetComponent<SpriteImage>()->TransitionTint(); }

    CanvasStage stage;
    SceneObject& backdrop = stage.Box("backdrop", {0, -600}, {1080, 300}); // takes no events
    SceneObject& buttonObject = stage.Box("button", {0, 0}, {300, 300});
    Button& button = buttonObject.AddComponent<Button>();
    const glm::vec2 centre{540, 960};
    // The backdrop's centre: 960 - 600 = 360. It covers y 210 to 510 and the button 810 to 1110,
    // so they never overlap.
    const glm::vec2 onBackdrop{540, 360};
    int clicks = 0;
};

TEST_F(ButtonTest, ClickReachesTheHandlerOnlyWhileInteractableAndActive) {
    EXPECT_TRUE(button.Click());
    button.SetInteractable(false);
    EXPECT_FALSE(button.Click());
    // Each block is lifted before the next is applied, so every refusal has a single cause. Only
    // the first call counts as a click.
    button.SetInteractable(true);
    buttonObject.AddComponent<OpacityGroup>().SetInteractable(false);
    EXPECT_FALSE(button.Click()) << "an opacity group that is not interactable";
    buttonObject.GetComponent<OpacityGroup>()->SetInteractable(true);
    buttonObject.SetActive(false);
    EXPECT_FALSE(button.Click());
    buttonObject.SetActive(true);
    button.SetEnabled(false);
    EXPECT_FALSE(button.Click());
    EXPECT_EQ(clicks, 1);
}

TEST_F(ButtonTest, HandlerMayReplaceItselfWhileItRuns) {
    // Assigning onClick destroys the function it held, so the button must keep the running handler
    // alive during the call. The first click only swaps handlers; the second adds 10.
    button.onClick = [this] { button.onClick = [this] { clicks += 10; }; };
    EXPECT_TRUE(button.Click());
    EXPECT_TRUE(button.Click());
    EXPECT_EQ(clicks, 10);
    button.onClick = nullptr;
    // Without a handler Click reports false, even though the button is interactable.
    EXPECT_FALSE(button.Click());
}

TEST_F(ButtonTest, ATapClicksAndAReleaseElsewhereDoesNot) {
    stage.Tap(centre);
    EXPECT_EQ(clicks, 1);
    stage.Press(centre);
    stage.MoveTo(onBackdrop);
    stage.Release(onBackdrop);
    EXPECT_EQ(clicks, 1);
    button.SetInteractable(false);
    stage.Tap(centre);
    EXPECT_EQ(clicks, 1);
}

TEST_F(ButtonTest, TheGraphicShowsTheColourOfEveryState) {
    EXPECT_EQ(button.State(), ButtonState::Normal);
    EXPECT_EQ(Tint(), button.colours.normal);

    stage.Press(centre);
    EXPECT_EQ(button.State(), ButtonState::Pressed);
    EXPECT_EQ(Tint(), button.colours.pressed);
    stage.MoveTo(onBackdrop);
    EXPECT_EQ(button.State(), ButtonState::Selected) << "pressed, but the finger is off it";
    EXPECT_EQ(Tint(), button.colours.selected);
    stage.Release(onBackdrop);
    EXPECT_EQ(Tint(), button.colours.selected) << "it took the last press";

    // The backdrop handles no events, yet a press on it must still take the selection away from
    // the button.
    stage.Press(onBackdrop);
    EXPECT_EQ(Tint(), button.colours.normal) << "a press elsewhere ends the selection";
    stage.MoveTo(centre);
    EXPECT_EQ(button.State(), ButtonState::Highlighted) << "a finger from elsewhere over it";
    EXPECT_EQ(Tint(), button.colours.highlighted);
    stage.Release(centre);
    EXPECT_EQ(Tint(), button.colours.normal);

    button.SetInteractable(false);
    EXPECT_EQ(Tint(), button.colours.disabled);
    button.SetInteractable(true);
    // This group sits on the canvas, above the button, so the block has to be picked up from an
    // ancestor.
    OpacityGroup& group = stage.canvas.Object().AddComponent<OpacityGroup>();
    group.SetInteractable(false);
    stage.Tick();
    EXPECT_EQ(Tint(), button.colours.disabled) << "a group above that is not interactable";
}

TEST_F(ButtonTest, ColourChangesFadeOverTheBlocksDurationAndTheMultiplierScales) {
    button.colours.fadeDuration = 0.1f;
    button.colours.normal = {1, 1, 1, 1};
    button.colours.pressed = {0, 0, 0, 1};
    // Snapping skips the new fade time, so the fade below starts from full white.
    button.SnapColour();
    stage.Press(centre); // the fade starts, and moves on, in the frame of the press
    stage.Tick(2);
    // Three frames have passed, the press and two ticks: 0.05 s of 0.1 s, so red has fallen from 1
    // to 0.5.
    EXPECT_NEAR(Tint().r, 1.0f - (3.0f / 60.0f) / 0.1f, 1e-3f);
    // Eight frames make about 0.133 s, past the fade's end, where the tint must rest exactly on
    // the pressed colour.
    stage.Tick(5);
    EXPECT_EQ(Tint(), button.colours.pressed);

    button.colours.colourMultiplier = 0.5f;
    button.colours.pressed = {1, 1, 1, 1};
    // The multiplier scales alpha too, and CurrentColour reflects the edited colours without a
    // tick.
    EXPECT_EQ(button.CurrentColour(), glm::vec4(0.5f, 0.5f, 0.5f, 0.5f));
}

} // namespace
} // namespace tamboro::platform
