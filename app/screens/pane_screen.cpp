#include "app/screens/pane_screen.h"

#include "app/screens/main_scene_activator.h"
#include "app/screens/popup_menu_activator.h"
#include "app/screens/tamboro_scene_activator.h"
#include "app/tutorial/ftue_controller.h"
#include "platform/canvas.h"

namespace tamboro {
namespace {

template <typename Activator>
bool CanvasShown(const Activator* activator) {
    const platform::Canvas* canvas = activator != nullptr ? activator->canvasRoot.Get() : nullptr;
    return canvas != nullptr && canvas->Object().ActiveInHierarchy();
}

bool TutorialShown(const MainSceneActivator& main) {
    const FTUEController* tutorial = main.ftueController.Get();
    const platform::SceneObject* layer = tutorial != nullptr ? tutorial->hintParent.Get() : nullptr;
    return layer != nullptr && layer->ActiveInHierarchy();
}

} // namespace

layout::landscape::PaneScreen ScreenForPanes() {
    using layout::landscape::PaneScreen;
    if (const PopupMenuActivator* popups = PopupMenuActivator::Instance();
        popups != nullptr && popups->IsPopupInFront()) {
        return PaneScreen::Whole;
    }
    const MainSceneActivator* main = MainSceneActivator::Instance();
    if (CanvasShown(TamboroSceneActivator::Instance())) {
        // The main screen fades out over the play-along screen on the way in: its rows would
        // show through the play-along panes in pieces, so the picture stays whole until the
        // fade is over.
        return CanvasShown(main) ? PaneScreen::Whole : PaneScreen::PlayAlong;
    }
    if (CanvasShown(main) && !TutorialShown(*main)) {
        return PaneScreen::Main;
    }
    return PaneScreen::Whole;
}

} // namespace tamboro
