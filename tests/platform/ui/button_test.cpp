#include "tests/platform/ui/ui_test_support.h"

#include <gtest/gtest.h>

namespace tamboro::platform {
namespace {

using testing::TintProbe;

class ButtonTest : public ::testing::Test {
protected:
    Engine engine;
    Button& button = engine.CreateObject("button").AddComponent<Button>();
    int clicks = 0;

    void SetUp() override {
        button.onClick = [this] { ++clicks; };
    }
};

TEST_F(ButtonTest, ClickReachesTheHandlerOnlyWhileInteractableAndActive) {
    EXPECT_TRUE(button.Click());
    button.SetInteractable(false);
    EXPECT_FALSE(button.Click());
    button.SetInteractable(true);
    button.Object().SetActive(false);
    EXPECT_FALSE(button.Click());
    button.Object().SetActive(true);
    button.SetEnabled(false);
    EXPECT_FALSE(button.Click());
    EXPECT_EQ(clicks, 1);
}

TEST_F(ButtonTest, ClickWithoutAHandlerDoesNothing) {
    button.onClick = nullptr;
    EXPECT_FALSE(button.Click());
}

TEST_F(ButtonTest, HandlerMayReplaceItselfWhileItRuns) {
    button.onClick = [this] { button.onClick = [this] { clicks += 10; }; };
    EXPECT_TRUE(button.Click());
    EXPECT_TRUE(button.Click());
    EXPECT_EQ(clicks, 10);
}

TEST_F(ButtonTest, TargetGraphicShowsTheColourOfTheState) {
    TintProbe& graphic = engine.CreateObject("graphic").AddComponent<TintProbe>();
    button.colours.normal = {1.0f, 0.0f, 0.0f, 1.0f};
    button.colours.disabled = {0.5f, 0.5f, 0.5f, 0.5f};
    button.targetGraphic = graphic.Object().Self();

    button.SetInteractable(false);
    EXPECT_EQ(graphic.tint, button.colours.disabled);
    EXPECT_EQ(button.CurrentColour(), button.colours.disabled);
    button.SetInteractable(true);
    EXPECT_EQ(graphic.tint, button.colours.normal);
}

} // namespace
} // namespace tamboro::platform
