/*
 * Drives the pack chooser and the view popup on a test canvas, without starting the whole app.
 * Open wires a settings hub and a palette to the shipped catalogue, picks the current variation
 * and then activates a popup that holds the list. The list builds its pack rows on activation, and
 * an expanded pack also has variation rows. Tests choose, preview, collapse or scroll through
 * handlers, clicks or screen touches, then compare the hub's current variation with the colours
 * and button states shown. Two callbacks record label refreshes and view requests in the fixture.
 */
#include "app/model/catalogue_loader.h"
#include "app/profile/server_controller.h"
#include "app/profile/settings_manager.h"
#include "app/scenes/main_screen_layout.h"
#include "app/scenes/pack_chooser_templates.h"
#include "app/screens/pack_list_controller.h"
#include "app/screens/pack_object_controller.h"
#include "app/screens/variation_controller.h"
#include "app/screens/view_it_controller.h"
#include "app/ui/colour_controller.h"
#include "app/ui/custom_button.h"
#include "app/ui/tamboro_colours.h"
#include "platform/log.h"
#include "platform/prefs.h"
#include "platform/ui.h"
#include "tests/platform/ui/canvas_test_support.h"

#include <algorithm>
#include <cmath>
#include <fmt/format.h>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace tamboro {
namespace {

using platform::Ref;

// The chooser on a full-screen canvas over the shipped catalogue and palette, with the
// hub starting on `sku`.
class PackChooserTest : public ::testing::Test {
protected:
    // `listHeight` (layout units) leaves the list shorter than the screen, as in the popup.
    void Open(const std::string& sku, float listHeight = 0.0f) {
        {
            // The logic components are created and wired together inside this block, and the hub
            // is first used after it has closed. The log capture covers only this part of the
            // set-up.
            const platform::LogCapture quiet;
            const platform::Engine::BuildScope scope(stage.engine);
            platform::SceneObject& logic = stage.engine.CreateObject("GlobalLogic");
            auto& server = logic.AddComponent<ServerController>();
            colours = &logic.AddComponent<ColourController>();
            colours->tamboroColours = LoadTamboroColours(ShippedPalettePath());
            hub = &logic.AddComponent<SettingsManager>();
            hub->settings = catalogue.settings.get();
            hub->serverController = server.SelfRef<ServerController>();
            hub->colourController = colours->SelfRef<ColourController>();
        }
        // Has to come before the popup is activated, since the list reads the current variation to
        // decide which pack to expand and which row to mark.
        hub->UpdateCurrentVariation(sku);
        platform::SceneObject& popup = stage.canvas.Object().CreateChild("PackPopup");
        auto& popupRect = popup.AddComponent<platform::RectTransform>();
        popupRect.Stretch();
        // Replaces the stretched layout with a fixed height. By default the popup fills the
        // canvas.
        if (listHeight > 0.0f) {
            popupRect.Place({0.5f, 0.0f}, {layout::REFERENCE_WIDTH, listHeight});
        }
        // The popup stays inactive until the list is built and both callbacks are set, so the
        // first activation already finds them in place.
        popup.SetActive(false);
        list = &BuildPackList(popup);
        list->RefreshPackLabel = [this] { ++labelRefreshes; };
        list->ShowViewIt = [this](const std::string& pack, const VariationData& data) {
            // Stores pack name and SKU as one string, so a test can check both with a single
            // comparison.
            viewed.push_back(pack + "/" + data.SKU);
        };
        popup.SetActive(true);
        stage.Tick();
    }

    PackObjectController& Pack(std::size_t i) const { return *list->activePacks.at(i); }
    // Rows exist only while their pack is expanded. For a collapsed pack the index is out of range
    // and at() throws, so call ToggleVariations first.
    VariationController& Row(std::size_t pack, std::size_t i) const {
        return *Pack(pack).activeVariations.at(i);
    }
    glm::vec4 Colour(TamboroColour colour) const { return colours->ColourForEnum(colour); }
    // The centre of a control in screen pixels (at 1080 x 1920 equal to layout units).
    glm::vec2 ScreenCentre(const platform::Component& control) {
        // Lays the canvas out first, so the centre reflects rows that were just added or moved.
        stage.canvas.Layout();
        return control.Object().GetComponent<platform::RectTransform>()->CanvasBounds().Centre();
    }

    // The chosen row's select button is both selected and disabled, so a click on it cannot choose
    // the row again. The other two buttons are only required to be highlighted.
    void ExpectChosen(const VariationController& row) const {
        EXPECT_TRUE(row.isSelected) << row.data->SKU;
        EXPECT_EQ(row.titleLabel->Colour(), Colour(TamboroColour::Yellow));
        EXPECT_EQ(row.dotImage->Colour(), Colour(TamboroColour::Yellow));
        EXPECT_EQ(row.borderImage->Colour(), Colour(TamboroColour::Yellow));
        EXPECT_TRUE(row.selectButton->IsSelected());
        EXPECT_FALSE(row.selectButton->button->Interactable());
        for (const Ref<CustomButton>& button :
             {row.hearItButton, row.selectButton, row.viewItButton}) {
            EXPECT_TRUE(button->IsHighlighted());
        }
    }
    void ExpectNotChosen(const VariationController& row) const {
        EXPECT_FALSE(row.isSelected) << row.data->SKU;
        EXPECT_EQ(row.titleLabel->Colour(), Colour(TamboroColour::White));
        EXPECT_EQ(row.borderImage->Colour(), Colour(TamboroColour::White50));
        EXPECT_FALSE(row.selectButton->IsSelected());
        EXPECT_TRUE(row.selectButton->button->Interactable());
    }
    // A highlighted pack has a black title on yellow; otherwise the title is white on black with a
    // fainter white outline.
    void ExpectPackHighlighted(const PackObjectController& pack, bool highlighted) const {
        EXPECT_EQ(pack.titleLabel->Colour(),
                  Colour(highlighted ? TamboroColour::Black : TamboroColour::White))
            << pack.packData->SKU;
        EXPECT_EQ(pack.background->Colour(),
                  Colour(highlighted ? TamboroColour::Yellow : TamboroColour::Black));
        EXPECT_EQ(pack.backgroundStroke->Colour(),
                  Colour(highlighted ? TamboroColour::Yellow : TamboroColour::White50));
    }

    // Declared ahead of the stage, so it is destroyed after it: the hub and the rows point into
    // these settings.
    CatalogueLoadResult catalogue = LoadCatalogueFile(ShippedCataloguePath());
    platform::testing::CanvasStage stage;
    ColourController* colours = nullptr;
    SettingsManager* hub = nullptr;
    PackListController* list = nullptr;
    int labelRefreshes = 0;
    std::vector<std::string> viewed;
};

TEST_F(PackChooserTest, OpensOnTheCurrentVariationWithItsPackHighlightedAndExpanded) {
    // Takes the second variation of the third pack, so a list that simply opened on its first
    // entry would fail.
    const PackData& third = catalogue.settings->catalogue.availablePacks.at(2);
    Open(third.variations.at(1).SKU);
    const auto& packs = catalogue.settings->catalogue.availablePacks;
    ASSERT_EQ(list->activePacks.size(), packs.size());
    for (std::size_t i = 0; i < packs.size(); ++i) {
        // Compares addresses: each pack row must point at the catalogue's own entry, not at a
        // copy.
        EXPECT_EQ(Pack(i).packData, &packs[i]) << "catalogue order";
        EXPECT_EQ(Pack(i).titleLabel->Text(), packs[i].packTitle);
        EXPECT_EQ(Pack(i).IsExpanded(), i == 2);
        ExpectPackHighlighted(Pack(i), i == 2);
    }
    ASSERT_EQ(Pack(2).activeVariations.size(), third.variations.size());
    for (std::size_t i = 0; i < third.variations.size(); ++i) {
        EXPECT_EQ(Row(2, i).titleLabel->Text(), third.variations[i].variationName);
        if (i == 1) {
            ExpectChosen(Row(2, i));
        } else {
            ExpectNotChosen(Row(2, i));
        }
    }
}

TEST_F(PackChooserTest, ChoosingInAnotherPackMovesTheChoiceAndTheHighlight) {
    Open("RFV01");
    // Forgets refreshes from opening the list, so the count of 1 below belongs to the choice
    // alone.
    labelRefreshes = 0;
    // Pack 3 starts collapsed and has no rows until this call.
    Pack(3).ToggleVariations();
    VariationController& chosen = Row(3, 1);
    const VariationData& variation = *chosen.data;
    chosen.selectButton->button->Click();
    // The hub takes over everything at once: the variation, its tempo as a whole number, the click
    // style and all four spinners back at index 0.
    EXPECT_EQ(hub->CurrentVariationData(), &variation);
    EXPECT_EQ(hub->GetMetroSpeed(), static_cast<int>(variation.hearItBpm));
    EXPECT_EQ(hub->GetMetroStyle(), 0) << "quarter clicks";
    EXPECT_EQ(hub->CurrentPickerValues(), (std::vector<std::int32_t>{0, 0, 0, 0}));
    EXPECT_EQ(labelRefreshes, 1);
    ExpectChosen(chosen);
    ExpectPackHighlighted(Pack(3), true);
    ExpectPackHighlighted(Pack(0), false);
    // Row(0, 0) can still be reached, which also shows that expanding pack 3 did not collapse pack
    // 0.
    ExpectNotChosen(Row(0, 0));
}

TEST_F(PackChooserTest, ChoosingTheCurrentRowAgainChangesNothing) {
    Open("RFV01");
    // The indexes are moved away from zero first; otherwise a wrong reset to {0, 0, 0, 0} would go
    // unnoticed.
    hub->UpdateSpinnerIndexes(PickerSettings(2, 1, 0, 3));
    // Calls the handler directly, because the current row's select button is disabled and would
    // not pass a click on.
    Row(0, 0).SelectVariationHandler(true);
    EXPECT_EQ(hub->CurrentVariationData()->SKU, "RFV01");
    EXPECT_EQ(hub->CurrentPickerValues(), (std::vector<std::int32_t>{2, 1, 0, 3}))
        << "the spinners are not reset";
}

TEST_F(PackChooserTest, HearingAnUnchosenRowChoosesItFirst) {
    Open("RFV01");
    VariationController& row = Row(0, 2);
    // Puts the button into its pressed state before running the handler. The row must then become
    // the current one without losing that state.
    row.hearItButton->SetButtonSelected();
    row.VariationHearItHandler();
    EXPECT_EQ(hub->CurrentVariationData(), row.data);
    ExpectChosen(row);
    EXPECT_TRUE(row.hearItButton->IsSelected());
    // Choosing a different row deselects this one, and that must release its preview button.
    Row(0, 3).SelectVariationHandler(false);
    EXPECT_FALSE(row.hearItButton->IsSelected()) << "deselecting a row stops its preview";
}

TEST_F(PackChooserTest, ViewingStopsEveryPreviewAndOpensTheViewPopupForThatVariation) {
    Open("RFV01");
    // The preview runs on one row and the view request comes from another, so stopping only the
    // viewed row's own preview would not be enough.
    Row(0, 0).hearItButton->SetButtonSelected();
    VariationController& other = Row(0, 3);
    other.viewItButton->button->Click();
    EXPECT_FALSE(Row(0, 0).hearItButton->IsSelected());
    EXPECT_EQ(viewed, (std::vector<std::string>{"Rock Foundations/" + other.data->SKU}));
}

TEST_F(PackChooserTest, CollapsingAPackRemovesItsRowsAndStopsTheirPreview) {
    Open("RFV01");
    Row(0, 0).hearItButton->SetButtonSelected();
    // Keeps its own reference to the button, since collapsing empties activeVariations and Row(0,
    // 0) could no longer reach it. The object itself survives until the frame ends.
    const Ref<CustomButton> hearIt = Row(0, 0).hearItButton;
    Pack(0).ToggleVariations();
    EXPECT_FALSE(hearIt->IsSelected());
    EXPECT_FALSE(Pack(0).IsExpanded());
    EXPECT_TRUE(Pack(0).activeVariations.empty());
    // Collapsing clears the list at once, but the scene objects go only when a frame completes.
    // The child count is therefore checked after this tick.
    stage.Tick();
    EXPECT_TRUE(Pack(0).variationParent->Children().empty()) << "destroyed at the frame's end";
    Pack(0).ToggleVariations();
    EXPECT_TRUE(Pack(0).IsExpanded());
    // The row is newly built here, so its chosen look must come from the hub's current variation
    // and not from the old row.
    ExpectChosen(Row(0, 0));
}

TEST_F(PackChooserTest, RowsShowTempoAndLessonAndPacksCountTheirGrooves) {
    Open("RFV01");
    const PackData& first = catalogue.settings->catalogue.availablePacks.at(0);
    EXPECT_EQ(Pack(0).countLabel->Text(),
              fmt::format("{} grooves \u203A", first.variations.size()));
    const VariationController& row = Row(0, 0);
    EXPECT_EQ(row.detailLabel->Text(),
              fmt::format("{} BPM · {}", static_cast<int>(std::lround(row.data->hearItBpm)),
                          VariationLesson(*row.data)));
    EXPECT_EQ(row.detailLabel->Colour(), Colour(TamboroColour::Yellow)) << "the chosen row";
    EXPECT_EQ(Row(0, 1).detailLabel->Colour(), Colour(TamboroColour::White));
    stage.canvas.Layout();
    // The smaller side is measured, so a wide but flat button would fail. The select button is not
    // in this list; the height of the whole row is checked below instead.
    for (const Ref<CustomButton>& button : {row.hearItButton, row.viewItButton}) {
        const glm::vec2 size = button->Object().GetComponent<platform::RectTransform>()->Size();
        EXPECT_GE(std::min(size.x, size.y), layout::TOUCH_TARGET) << button->Object().Name();
    }
    EXPECT_GE(row.Object().GetComponent<platform::RectTransform>()->Size().y, layout::TOUCH_TARGET);
}

// Every row of a pack whose lesson lines run long (open hi-hat and more): each line fits its
// text box, cut with "…" where it must, and the box ends before the hear disc.
TEST_F(PackChooserTest, ALongLessonLineIsCutInsideItsBoxClearOfTheHearDisc) {
    Open("DDV01");
    stage.Tick();
    stage.canvas.Layout();
    // Finds the pack that has rows, which is the one expanded for the current variation. If no
    // pack had any, the index would equal the list size and at() would throw.
    const PackObjectController& pack = Pack(static_cast<std::size_t>(
        std::find_if(list->activePacks.begin(), list->activePacks.end(),
                     [](const auto& p) { return !p->activeVariations.empty(); }) -
        list->activePacks.begin()));
    ASSERT_FALSE(pack.activeVariations.empty());
    bool cut = false;
    for (const Ref<VariationController>& row : pack.activeVariations) {
        SCOPED_TRACE(row->data->SKU);
        const auto* box = row->detailLabel->Object().GetComponent<platform::RectTransform>();
        const auto* hear = row->hearItButton->Object().GetComponent<platform::RectTransform>();
        // Preferred width is the room the text wants after cutting, so it must not exceed the box.
        // The next check keeps the box's right edge short of the hear button's left edge.
        EXPECT_LE(row->detailLabel->PreferredSize().x, box->Size().x);
        EXPECT_LT(box->CanvasBounds().max.x, hear->CanvasBounds().min.x);
        EXPECT_GE(row->detailLabel->FontSize(), 30.0f) << "a readable caption";
        // Remembers whether at least one line ended in an ellipsis. If every line fitted uncut,
        // the loop would pass without exercising the cutting.
        cut = cut || row->detailLabel->Text().ends_with("\u2026");
    }
    EXPECT_TRUE(cut) << "no line of the pack needed cutting: the case is not tested";
}

TEST_F(PackChooserTest, ATapOnARowsTextChoosesIt) {
    Open("RFV01");
    VariationController& row = Row(0, 3);
    // Taps the label's place on the screen instead of clicking the select button, so the touch has
    // to find its way from the text to the row's choice.
    stage.Tap(ScreenCentre(*row.detailLabel));
    EXPECT_EQ(hub->CurrentVariationData(), row.data);
    ExpectChosen(row);
    ExpectNotChosen(Row(0, 0));
    EXPECT_FALSE(row.hearItButton->IsSelected()) << "choosing plays nothing";
}

TEST_F(PackChooserTest, OpensWithTheChosenRowOfTheLastPackInView) {
    const PackData& last = catalogue.settings->catalogue.availablePacks.back();
    // The last row of the last pack lies furthest down, and a list 1200 units high is shorter than
    // the screen, so the list has to scroll by itself to show it.
    Open(last.variations.back().SKU, 1200.0f);
    stage.Tick();
    stage.canvas.Layout();
    const VariationController& row = Row(list->activePacks.size() - 1, last.variations.size() - 1);
    ASSERT_TRUE(row.isSelected);
    const platform::LayoutRect shown =
        row.Object().GetComponent<platform::RectTransform>()->CanvasBounds();
    const platform::LayoutRect view =
        list->scrollRect->Object().GetComponent<platform::RectTransform>()->CanvasBounds();
    // y grows upwards: min is the lower edge and max the upper one. Both must lie inside the view,
    // so a row that is only partly visible fails.
    EXPECT_GE(shown.min.y, view.min.y) << "the row's bottom edge shows";
    EXPECT_LE(shown.max.y, view.max.y) << "and its top edge";
}

TEST_F(PackChooserTest, ClosingThePopupTearsTheRowsDownAndOpeningBuildsThemAgain) {
    Open("RFV01");
    // The list sits directly under the popup, and toggling that parent stands for closing and
    // reopening. The list object itself survives; only its rows are torn down.
    platform::SceneObject& popup = *list->Object().Parent();
    popup.SetActive(false);
    stage.Tick();
    EXPECT_TRUE(list->activePacks.empty());
    EXPECT_TRUE(list->contentView->Children().empty());
    // The variation changes while no rows exist, so the reopened list has to read it afresh and
    // expand the pack with SKU JZP01 instead of the earlier one.
    hub->UpdateCurrentVariation("JZV01");
    popup.SetActive(true);
    stage.Tick();
    for (const Ref<PackObjectController>& pack : list->activePacks) {
        EXPECT_EQ(pack->IsExpanded(), pack->packData->SKU == "JZP01");
    }
}

TEST_F(PackChooserTest, DraggingOnTheButtonsScrollsTheListAndATapStillPresses) {
    Open("RFV01");
    // Expands the remaining packs to make the content long enough to scroll. Pack 0 is skipped
    // because it is already open and a toggle would close it.
    for (std::size_t i = 1; i < list->activePacks.size(); ++i) {
        Pack(i).ToggleVariations();
    }
    stage.Tick();
    platform::RectTransform& content = *list->scrollRect->content;
    const float before = content.AnchoredPosition().y;
    const glm::vec2 onButton = ScreenCentre(*Row(0, 2).hearItButton);
    // Drags 600 pixels upwards in 6 steps, starting on a button. The list must follow for more
    // than 400 of them, and the button must not take the gesture as a press.
    stage.Swipe(onButton, onButton + glm::vec2(0.0f, 600.0f), 6);
    EXPECT_GT(content.AnchoredPosition().y, before + 400.0f) << "the list moved with the finger";
    EXPECT_FALSE(Row(0, 2).hearItButton->IsSelected()) << "a drag presses nothing";
    const float released = content.AnchoredPosition().y;
    // No finger is down during these ten frames, so further movement can only be the list's own
    // momentum.
    stage.Tick(10);
    EXPECT_GT(content.AnchoredPosition().y, released) << "it glides on after the release";

    // The same from the select button and from a pack's title row.
    for (const platform::Component* start :
         {static_cast<const platform::Component*>(Row(0, 4).selectButton.Get()),
          static_cast<const platform::Component*>(Pack(1).background.Get())}) {
        // Ends any glide left from the previous drag and returns to the top. Otherwise leftover
        // movement could be counted as part of the next swipe.
        list->scrollRect->StopMovement();
        list->scrollRect->SetVerticalNormalizedPosition(1.0f);
        stage.Tick();
        const float top = content.AnchoredPosition().y;
        const glm::vec2 from = ScreenCentre(*start);
        stage.Swipe(from, from + glm::vec2(0.0f, 300.0f), 6);
        EXPECT_GT(content.AnchoredPosition().y, top + 200.0f) << start->Object().Name();
    }
    EXPECT_EQ(hub->CurrentVariationData()->SKU, "RFV01") << "no drag chose a row";

    list->scrollRect->StopMovement();
    list->scrollRect->SetVerticalNormalizedPosition(1.0f);
    stage.Tick();
    // A tap without travel on the same kind of button must still choose, which shows that
    // scrolling has not swallowed presses altogether.
    VariationController& row = Row(1, 0);
    stage.Tap(ScreenCentre(*row.selectButton));
    EXPECT_EQ(hub->CurrentVariationData(), row.data);
}

TEST_F(PackChooserTest, TheViewPopupShowsTheNamesAndTheRenderersPicture) {
    Open("RFV01");
    platform::SceneObject& popup = stage.canvas.Object().CreateChild("ViewPopup");
    popup.AddComponent<platform::RectTransform>().Stretch();
    ViewItController& view = BuildViewItContent(popup, 1080.0f);
    std::vector<std::string> rendered;
    // Stands in for the picture renderer: it notes the SKU it was asked for and returns a fixed
    // texture name, which the popup must then show.
    view.UpdateViewItRenderer = [&rendered](const VariationData& data) {
        rendered.push_back(data.SKU);
        return std::string("preview.viewIt");
    };
    const VariationData& variation = *catalogue.settings->VariationForSku("FKV02");
    view.SetupViewIt("Funk", variation);
    EXPECT_EQ(view.titleLabel->Text(), "Funk");
    EXPECT_EQ(view.variationLabel->Text(), variation.variationName);
    EXPECT_EQ(view.rawImage->Texture(), "preview.viewIt");
    // Exactly one entry: setting up the popup renders its picture once, for the variation passed
    // in.
    EXPECT_EQ(rendered, (std::vector<std::string>{"FKV02"}));
    view.hearItButton->SetButtonSelected();
    view.CloseHandler();
    EXPECT_FALSE(view.hearItButton->IsSelected()) << "closing stops the preview";
}

} // namespace
} // namespace tamboro
