/*
 * Puts single controls on a small staged canvas, drives them with presses and releases or by
 * direct calls, and compares colours, positions and states with what they should show. Controls
 * whose fields must be set before they wake are put together inside a BuildScope, which holds back
 * their start until it closes; their first look can then be checked without running a frame.
 * Animated controls are sampled part of the way and again after the end, so both the course and
 * the final value are tested.
 */
#include "app/ui/custom_invertable_button.h"
#include "app/ui/custom_slider.h"
#include "app/ui/custom_toggle.h"
#include "app/ui/custom_toggle_button.h"
#include "app/ui/label_state.h"
#include "app/ui/text_button.h"
#include "tests/app/ui/ui_test_support.h"

#include <gtest/gtest.h>

namespace tamboro {
namespace {

using platform::Button;
using platform::Label;
using platform::LogCapture;
using platform::LogLevel;
using platform::RectTransform;
using platform::SceneObject;
using platform::SpriteImage;

// Controls placed at {0, 0} have their middle at this point of the screen.
constexpr glm::vec2 kCentre{540, 960};
// 740 away from the centre in y, far outside the switch, which reaches only 60 from its middle.
constexpr glm::vec2 kAway{540, 1700};

Label& AddLabel(SceneObject& parent, const char* name) {
    SceneObject& object = parent.CreateChild(name);
    object.AddComponent<RectTransform>().Stretch();
    Label& label = object.AddComponent<Label>();
    // The label is stretched over the whole control, so as a raycast target it could take the
    // press meant for the control beneath it.
    label.SetRaycastTarget(false);
    return label;
}

TEST(CustomInvertableButtonTest, ShowsThePrimaryColourWhilePressedAndSwapsWhenInverted) {
    testing::ControlStage stage;
    const TamboroColours& palette = stage.colours->tamboroColours;
    SceneObject& object = stage.Box("Invertable", {0, 0}, {300, 300});
    CustomInvertableButton* button = nullptr;
    {
        // The palette, label and image are assigned after AddComponent, yet the button works out
        // its colours from them when it wakes. The scope delays that until the block closes, which
        // is why the checks right after it already find the released look.
        const platform::Engine::BuildScope scope(stage.engine);
        object.AddComponent<Button>().colours = palette.NormalButtonBlock();
        button = &object.AddComponent<CustomInvertableButton>();
        button->colours = palette;
        button->isSelectable = true;
        button->label = AddLabel(object, "caption").SelfRef<Label>();
        button->backgroundImage = object.GetComponent<SpriteImage>()->SelfRef<SpriteImage>();
    }
    EXPECT_EQ(button->primaryColour, palette.yellow);
    EXPECT_EQ(button->secondaryColour, palette.black);
    EXPECT_EQ(button->label->Colour(), palette.black) << "created in the released look";
    EXPECT_EQ(button->backgroundImage->Colour(), palette.yellow);

    stage.Press(kCentre);
    EXPECT_EQ(button->label->Colour(), palette.yellow);
    stage.Release(kCentre);
    EXPECT_EQ(button->label->Colour(), palette.black);
    EXPECT_TRUE(button->IsSelected());

    // The button is selected at this point, so the checks below cover selection and inversion
    // together: the caption is black at rest and while pressed, and turns yellow once the release
    // has ended the selection.
    button->InvertColours();
    EXPECT_EQ(button->backgroundImage->Colour(), palette.black);
    EXPECT_EQ(object.GetComponent<Button>()->colours.normal, palette.black) << "inverted block";
    EXPECT_EQ(button->label->Colour(), palette.black) << "selected and inverted";
    stage.Press(kCentre);
    EXPECT_EQ(button->label->Colour(), palette.black);
    stage.Release(kCentre);
    EXPECT_EQ(button->label->Colour(), palette.yellow);

    // The release before this cleared the selection, so one more tap sets it again and gives
    // ResetButton something to clear.
    stage.Tap(kCentre);
    ASSERT_TRUE(button->IsSelected());
    button->ResetButton();
    EXPECT_FALSE(button->IsSelected());
}

// A switch 240 × 120 at the centre; its knob is authored at the off end, 60 left of the
// track's middle.
class CustomToggleButtonTest : public ::testing::Test {
protected:
    CustomToggleButtonTest() {
        const platform::Engine::BuildScope scope(stage.engine);
        SceneObject& track = stage.Box("Switch", {0, 0}, {240, 120});
        SceneObject& knob = stage.Box(track, "Knob", {0, 0}, {100, 100});
        // Set before the scope closes, because the toggle takes its startPosition from where the
        // knob is when it wakes. At 60 from the middle, a knob 100 wide leaves 10 units free at
        // the end of the 240 wide track.
        knob.SetLocalPosition({-60, 0, 0});
        toggle = &track.AddComponent<CustomToggleButton>();
        toggle->background = track.GetComponent<RectTransform>()->SelfRef<RectTransform>();
        toggle->toggle = knob.GetComponent<RectTransform>()->SelfRef<RectTransform>();
        toggle->backgroundImage = track.GetComponent<SpriteImage>()->SelfRef<SpriteImage>();
        toggle->label = AddLabel(track, "caption").SelfRef<Label>();
        toggle->onColour = on;
        toggle->offColour = off;
        toggle->onLabelColour = onLabel;
        toggle->offLabelColour = offLabel;
    }

    float KnobX() const { return toggle->toggle->Object().LocalPosition().x; }
    glm::vec4 Track() const { return toggle->backgroundImage->Colour(); }
    glm::vec4 Caption() const { return toggle->label->Colour(); }
    // Seconds of frames at 60 per second.
    void Wait(float seconds) { stage.Tick(static_cast<int>(std::lround(seconds * 60.0f))); }

    testing::ControlStage stage;
    CustomToggleButton* toggle = nullptr;
    const glm::vec4 on{1, 0.77f, 0.18f, 1};
    const glm::vec4 off{0.09f, 0.09f, 0.09f, 0.5f};
    const glm::vec4 onLabel{1, 1, 1, 1};
    const glm::vec4 offLabel{1, 1, 1, 0.5f};
};

TEST_F(CustomToggleButtonTest, UpdateToggleShowsTheStateAtOnceAndKeepsTheEnds) {
    toggle->UpdateToggle(true);
    EXPECT_FLOAT_EQ(KnobX(), 60.0f);
    EXPECT_EQ(Track(), on);
    EXPECT_EQ(Caption(), onLabel);
    // The on end is the mirror of startPosition, -60 becoming 60. Were it taken from the knob's
    // present place, this second call would send the knob back to -60.
    toggle->UpdateToggle(true);
    EXPECT_FLOAT_EQ(KnobX(), 60.0f) << "a second call while on keeps the knob on the on end";
    EXPECT_EQ(toggle->startPosition, glm::vec3(-60, 0, 0));
    toggle->UpdateToggle(false);
    EXPECT_FLOAT_EQ(KnobX(), -60.0f);
    EXPECT_EQ(Track(), off);
    EXPECT_EQ(Caption(), offLabel);
}

TEST_F(CustomToggleButtonTest, PressGoesToTheMiddleAndReleaseSlidesToTheOtherEndAsColoursFade) {
    toggle->UpdateToggle(false);
    stage.Press(kCentre);
    Wait(0.05f);
    EXPECT_NEAR(KnobX(), -30.0f, 2.0f) << "half way to the middle";
    // Six more frames carry the knob past the end of its move, so it must now stand on the middle
    // exactly, without tolerance.
    Wait(0.1f);
    EXPECT_FLOAT_EQ(KnobX(), 0.0f);

    stage.Release(kCentre);
    // The state flips with the release itself, while the knob and the colours still have their way
    // to go.
    EXPECT_TRUE(toggle->isOn);
    Wait(0.125f);
    EXPECT_NEAR(KnobX(), 30.0f, 3.0f) << "half way to the on end";
    // The caption's alpha goes from 0.5 to 1, so half way is 0.75; the track's red goes from 0.09
    // to 1, so half way is 0.545.
    EXPECT_NEAR(Caption().a, 0.75f, 0.05f) << "the caption half way to its on colour";
    EXPECT_NEAR(Track().r, (on.r + off.r) / 2.0f, 0.05f);
    Wait(0.2f);
    EXPECT_FLOAT_EQ(KnobX(), 60.0f);
    EXPECT_EQ(Track(), on);
    EXPECT_EQ(Caption(), onLabel);
}

TEST_F(CustomToggleButtonTest, AReleaseAwayKeepsTheStateAndSendsTheKnobBack) {
    toggle->UpdateToggle(true);
    stage.Press(kCentre);
    Wait(0.2f);
    // The pointer leaves the switch before it is lifted, so the release does not count as a click.
    // The knob, which the press had moved to the middle, has to return to the end it came from.
    stage.MoveTo(kAway);
    stage.Release(kAway);
    EXPECT_TRUE(toggle->isOn);
    Wait(0.3f);
    EXPECT_FLOAT_EQ(KnobX(), 60.0f);
    EXPECT_EQ(Caption(), onLabel);
}

TEST(CustomToggleTest, GreenWhilePressedAndFlipsOnRelease) {
    testing::ControlStage stage;
    SceneObject& object = stage.Box("Toggle", {0, 0}, {200, 200});
    object.GetComponent<SpriteImage>()->SetColour({0, 0, 0, 1});
    CustomToggle& toggle = object.AddComponent<CustomToggle>();
    // The image was made black beforehand, so finding it white after this frame shows that the
    // toggle sets its resting colour itself. The test never assigns testImage; the toggle finds
    // it.
    stage.Tick();
    EXPECT_EQ(toggle.testImage->Colour(), glm::vec4(1, 1, 1, 1));
    stage.Press(kCentre);
    EXPECT_EQ(toggle.testImage->Colour(), glm::vec4(0, 1, 0, 1));
    stage.Release(kCentre);
    EXPECT_EQ(toggle.testImage->Colour(), glm::vec4(1, 1, 1, 1));
    EXPECT_TRUE(toggle.isOn);
}

// A slider 0..2 across 600 units at the centre, with one label per step.
class CustomSliderTest : public ::testing::Test {
protected:
    CustomSliderTest() {
        SceneObject& object = stage.Box("Rate", {0, 0}, {600, 100});
        // No range is set here; the tests choose their own before giving the slider a value.
        slider = &object.AddComponent<platform::Slider>();
        labels = &object.AddComponent<CustomSlider>();
        labels->slider = slider->SelfRef<platform::Slider>();
        labels->onColour = {1, 1, 1, 1};
        labels->offColour = {1, 1, 1, 0.5f};
        // A label belongs to the step with its index, so three labels serve the steps 0, 1 and 2.
        for (const char* name : {"1/4", "1/8", "1/16"}) {
            labels->labels.push_back(AddLabel(object, name).SelfRef<Label>());
        }
    }

    std::vector<float> Alphas() const {
        std::vector<float> alphas;
        for (const auto& label : labels->labels) {
            alphas.push_back(label->Colour().a);
        }
        return alphas;
    }

    testing::ControlStage stage;
    platform::Slider* slider = nullptr;
    CustomSlider* labels = nullptr;
};

TEST_F(CustomSliderTest, TheSlidersOwnValueLightsTheLabelOfItsStep) {
    slider->SetRange(0, 2, false);
    slider->SetValue(2.7f); // clamped to 2
    slider->SetRange(0, 3, false);
    slider->SetValue(2.7f);
    // Blanks the labels, so the alphas tell what UpdatedSlider did: 1 is lit, 0.5 is dimmed and 0
    // is untouched.
    for (auto& label : labels->labels) {
        label->SetColour({0, 0, 0, 0});
    }
    // The value equals the slider's own, so the labels are updated. 2.7 lights the label at index
    // 2; it is not rounded up to 3, for which there is no label.
    labels->UpdatedSlider(2.7f);
    EXPECT_EQ(Alphas(), (std::vector<float>{0.5f, 0.5f, 1.0f}));

    for (auto& label : labels->labels) {
        label->SetColour({0, 0, 0, 0});
    }
    // 3.0 differs from the slider's 2.7, so the slider is moved and the labels are left alone.
    // Nothing is wired to onValueChanged in this test, so no second call follows to light them.
    labels->UpdatedSlider(3.0f);
    EXPECT_FLOAT_EQ(slider->Value(), 3.0f) << "another value only moves the slider";
    EXPECT_EQ(Alphas(), (std::vector<float>{0, 0, 0}));
}

TEST_F(CustomSliderTest, WiredToTheSliderATapLightsTheStepUnderTheFinger) {
    slider->SetRange(0, 2, true);
    slider->onValueChanged = [this](float value) { labels->UpdatedSlider(value); };
    // Over 600 units a step is 300 wide, so 10 to the right of the middle is about 1.03, which the
    // whole-number range set above turns into 1.
    stage.Tap({540 + 10, 960}); // the middle of the track: step 1
    EXPECT_FLOAT_EQ(slider->Value(), 1.0f);
    EXPECT_EQ(Alphas(), (std::vector<float>{0.5f, 1.0f, 0.5f}));
    // Goes through UpdatedSlider twice: the first call finds the slider at 1 and moves it to 2,
    // and onValueChanged then calls again with 2. Now the values agree, so that call lights the
    // label and moves nothing, which ends the round.
    labels->UpdatedSlider(2.0f);
    EXPECT_FLOAT_EQ(slider->Value(), 2.0f);
    EXPECT_EQ(Alphas(), (std::vector<float>{0.5f, 0.5f, 1.0f}))
        << "the slider's change comes back and lights its step";
}

TEST(TextButtonTest, TheCaptionSoftensWhilePressedAndComesBackOnRelease) {
    for (const bool normal : {true, false}) {
        // A new stage for either colour scheme, so no press or colour carries over from the first
        // to the second.
        testing::ControlStage stage;
        const TamboroColours& palette = stage.colours->tamboroColours;
        SceneObject& object = stage.Box("Text", {0, 0}, {300, 120});
        TextButton* button = nullptr;
        {
            const platform::Engine::BuildScope scope(stage.engine);
            object.AddComponent<Button>().SetInteractable(false); // not consulted
            button = &object.AddComponent<TextButton>();
            button->colours = palette;
            button->isNormalColours = normal;
            button->label = AddLabel(object, "caption").SelfRef<Label>();
        }
        const glm::vec4 resting = normal ? palette.black : palette.lightYellow;
        const glm::vec4 pressed = normal ? palette.black80 : palette.black;
        EXPECT_EQ(button->label->Colour(), resting) << normal;
        stage.Press(kCentre);
        EXPECT_EQ(button->label->Colour(), pressed) << normal;
        stage.Release(kCentre);
        EXPECT_EQ(button->label->Colour(), resting) << normal;
    }
}

TEST(TextButtonTest, WithoutAPlatformButtonItLogsAndSwitchesItselfOff) {
    testing::ControlStage stage;
    SceneObject& object = stage.Box("Lonely", {0, 0}, {100, 100});
    // The capture must exist before the component is added: with no BuildScope open, the button
    // makes its check and logs inside AddComponent.
    const LogCapture log;
    object.AddComponent<TextButton>();
    EXPECT_TRUE(log.Contains(LogLevel::Error, "TextButton 'Lonely' must be attached"));
    EXPECT_FALSE(object.ActiveSelf());
}

TEST(LabelStateTest, PressingALabelOpensItsEntryAndClosesTheOthers) {
    testing::ControlStage stage;
    SceneObject& group = stage.canvas.Object().CreateChild("Group");
    std::vector<LabelState*> entries;
    {
        const platform::Engine::BuildScope scope(stage.engine);
        // The machine sits on the parent of the entries, and all of them are built in one scope,
        // so it is in place when the entries wake.
        group.AddComponent<platform::StateMachine>();
        for (const char* name : {"A", "B", "C"}) {
            entries.push_back(&group.CreateChild(name).AddComponent<LabelState>());
        }
    }
    platform::StateMachine& machine = *group.GetComponent<platform::StateMachine>();
    ASSERT_EQ(machine.CurrentState(), nullptr);
    entries[0]->PressedLabel();
    EXPECT_EQ(machine.CurrentState(), entries[0]);
    entries[1]->PressedLabel();
    EXPECT_EQ(machine.CurrentState(), entries[1]);
    EXPECT_FALSE(entries[0]->Object().ActiveSelf());
    // Pressing the entry that is already open closes it and leaves the machine with no state,
    // unlike the press before, which moved from one entry to another.
    entries[1]->PressedLabel();
    EXPECT_EQ(machine.CurrentState(), nullptr);
    EXPECT_FALSE(entries[1]->Object().ActiveSelf());
}

} // namespace
} // namespace tamboro
