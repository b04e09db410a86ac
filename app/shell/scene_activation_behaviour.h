#pragma once

#include "app/shell/i_scene_activation_behaviour.h"
#include "platform/component.h"
#include "platform/log.h"
#include "platform/ui.h"

#include <fmt/format.h>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace tamboro {

/// The base of every window's activator. `T` is the concrete activator deriving from it
/// (`class MainSceneActivator : public SceneActivationBehaviour<MainSceneActivator>`).
///
/// When the engine creates the activator (Awake) it becomes `T::Instance()`, sizes
/// `canvasCamera` so that every window shows `spinnerWidthRatio` world units across, and
/// calls the concrete `Hide()`, so every window starts invisible. Overrides of `Show` and
/// `Hide` call the base first. Concrete types hook creation and destruction through
/// `OnAwake` and `OnDestroyed`.
/// @code
///   class MainSceneActivator : public SceneActivationBehaviour<MainSceneActivator> {
///       void Show(bool animated) override { SceneActivationBehaviour::Show(animated);
///                                           SetButtonsEnabled(true); }
///   };
/// @endcode
template <typename T>
class SceneActivationBehaviour : public ISceneActivationBehaviour {
public:
    /// World units across that every window camera shows.
    static constexpr float spinnerWidthRatio = 4.2473845f;
    /// Animator trigger of an animated show.
    static constexpr std::string_view ShowAnimated = "Animated";
    /// Animator trigger of a plain show.
    static constexpr std::string_view ShowNormal = "Show";

    /// The activator of type T created last; nothing once that one has been destroyed.
    static T* Instance() { return InstanceSlot().Get(); }

    // Authored references; each may be absent.
    platform::Ref<platform::Camera> canvasCamera;
    platform::Ref<platform::Canvas> canvasRoot;
    platform::Ref<platform::Animator> canvasAnimator;

    /// The last value passed to SetButtonsEnabled.
    bool areButtonsEnabled = false;
    /// The buttons collected by Initialize.
    std::vector<platform::Ref<platform::Button>> interactables;

    const std::string& name() const override { return Object().Name(); }
    platform::Camera* RootCamera() const override { return canvasCamera.Get(); }

    /// Appends every button under the root canvas, inactive ones included. A second call
    /// appends them again.
    void Initialize() override {
        const platform::Canvas* canvas = canvasRoot.Get();
        if (canvas == nullptr) {
            return;
        }
        for (platform::Button* button :
             canvas->Object().GetComponentsInChildren<platform::Button>(true)) {
            interactables.push_back(button->SelfRef<platform::Button>());
        }
    }

    /// Activates the camera and canvas objects and sets the show trigger on the animator.
    void Show(bool animated) override {
        if (platform::Camera* camera = canvasCamera.Get()) {
            camera->Object().SetActive(true);
        }
        if (platform::Canvas* canvas = canvasRoot.Get()) {
            canvas->Object().SetActive(true);
        }
        if (platform::Animator* animator = canvasAnimator.Get()) {
            animator->SetTrigger(animated ? ShowAnimated : ShowNormal);
        }
    }

    /// Deactivates the camera and canvas objects; the animator gets no trigger.
    void Hide() override {
        if (platform::Camera* camera = canvasCamera.Get()) {
            camera->Object().SetActive(false);
        }
        if (platform::Canvas* canvas = canvasRoot.Get()) {
            canvas->Object().SetActive(false);
        }
    }

    void SetButtonsEnabled(bool isEnabled) override {
        areButtonsEnabled = isEnabled;
        for (const platform::Ref<platform::Button>& ref : interactables) {
            if (platform::Button* button = ref.Get()) {
                button->SetInteractable(isEnabled);
            }
        }
    }

protected:
    /// Runs at the end of the activator's Awake, after the window has been hidden.
    virtual void OnAwake() {}
    /// Runs when the activator is destroyed, before Instance is cleared.
    virtual void OnDestroyed() {}

    void Awake() final {
        static_assert(std::is_base_of_v<SceneActivationBehaviour<T>, T>,
                      "T must derive from SceneActivationBehaviour<T>");
        InstanceSlot() = this->template SelfRef<T>();
        FitCameraToScreen();
        // Awake runs on the complete object, so this reaches the concrete override.
        Hide();
        OnAwake();
    }

    void OnDestroy() final {
        OnDestroyed();
        if (InstanceSlot().Get() == static_cast<T*>(this)) {
            InstanceSlot() = {};
        }
    }

private:
    static platform::Ref<T>& InstanceSlot() {
        static platform::Ref<T> slot;
        return slot;
    }

    void FitCameraToScreen() {
        platform::Camera* camera = canvasCamera.Get();
        if (camera == nullptr) {
            return;
        }
        const platform::ScreenSize screen = GetEngine().Screen();
        if (screen.width <= 0 || screen.height <= 0) {
            platform::Log::Error(fmt::format(
                "Activator '{}': screen size [{} x {}] has no area; camera size left at {}", name(),
                screen.width, screen.height, camera->OrthographicSize()));
            return;
        }
        camera->SetOrthographicSize(spinnerWidthRatio / static_cast<float>(screen.width) *
                                    static_cast<float>(screen.height) * 0.5f);
    }
};

} // namespace tamboro
