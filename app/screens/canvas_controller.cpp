/*
 * Finishes the switch to the play-along screen in order: the spinners change over, the notes are
 * set up, and the main window is hidden last. A step whose singleton has no instance is skipped.
 */
#include "app/screens/canvas_controller.h"

#include "app/screens/tamboro_scene_activator.h"
#include "app/shell/game_window.h"
#include "app/shell/interface_controller.h"
#include "app/spinners/spinner_scene_activator.h"

namespace tamboro {

void CanvasController::PostAnimationHide() {
    if (SpinnerSceneActivator* spinners = SpinnerSceneActivator::Instance()) {
        spinners->ShowBpmSpinner(true);
        spinners->ShowSpinners(false);
    }
    if (TamboroSceneActivator* playAlong = TamboroSceneActivator::Instance()) {
        playAlong->SetupNotes();
    }
    if (InterfaceController* registry = InterfaceController::Instance()) {
        registry->Hide(GameWindow::MainScene);
    }
}

} // namespace tamboro
