#pragma once

#include "app/shell/game_window.h"
#include "app/shell/i_scene_activation_behaviour.h"
#include "app/shell/i_services_client.h"
#include "platform/component.h"
#include "platform/social.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace tamboro {

/// The window registry: the one object that loads and unloads windows, collects their
/// activators, initialises and hides them, and shows or hides a window on request. It
/// lives in the first scene.
///
/// A load request loads its windows strictly one after another, registering each one's
/// activators before the next load starts; then it initialises every activator of the
/// request, then hides every one, then calls back. The request runs inside the call that
/// starts it until its first wait, so a request whose windows are all registered ends,
/// callback included, before `Load` returns.
///
/// Choices where the behaviour is open:
///   - a window whose scene the engine cannot load (no operation) is registered at once
///     with no activators, and an error is logged;
///   - a window that another request is still loading is skipped by this request's
///     passes (with a warning), since it has no activators registered yet;
///   - `NoWindow` stays registered with its empty list; `Unload(NoWindow)` does nothing;
///   - the back key quits on Android and on the desktop (where Escape is the back key);
///     headless runs ignore it;
///   - "[LOAD]" diagnostic lines follow `showLogs`; the error of `ShowAndSetActive` is
///     always written.
/// @code
///   registry.Load({GameWindow::MainScene, GameWindow::PopupMenu},
///                 [&] { registry.Show(GameWindow::MainScene, false); });
/// @endcode
class InterfaceController : public platform::Component {
public:
    using Callback = std::function<void()>;
    using ProgressCallback = std::function<void(std::int32_t index)>;
    using ActivatorList = std::vector<platform::Ref<ISceneActivationBehaviour>>;

    /// The registry created last; nothing once it has been destroyed.
    static InterfaceController* Instance();

    /// Seconds between two checks of a running scene load.
    float loadSleepTimeout = 0.1f;
    /// The window loaded and shown when the registry starts.
    GameWindow startSceneName = GameWindow::LoadingScene;
    /// Writes the "[LOAD]" diagnostic lines.
    bool showLogs = false;
    /// The remote services client; unset reads as not initialised.
    platform::Ref<IServicesClient> services;
    /// The social-platform client; when unset at start the registry adds one to its own
    /// object.
    platform::Ref<platform::SocialPlatform> social;

    /// Scratch list of a loaded scene's top-level objects, reused for every load.
    std::vector<platform::SceneObject*> temp;
    /// The registered windows and their activators, in top-level object order.
    std::map<GameWindow, ActivatorList> activators;
    /// Windows whose load has begun and whose activators are not registered yet.
    std::vector<GameWindow> currentlyLoading;

    InterfaceController();

    /// Starts a load request; `callback` (may be empty) runs once when it ends.
    void Load(std::vector<GameWindow> scenes, Callback callback = {});
    /// As Load; `progress` (may be empty) gets the index in `scenes` of each window this
    /// request loaded, after that window has been registered.
    void LoadWithProgress(std::vector<GameWindow> scenes, Callback callback,
                          ProgressCallback progress);
    /// Forgets the window's activators and unloads its scene if it is loaded, then
    /// releases unused assets.
    void Unload(GameWindow scene);

    /// Calls Show(animated) on each activator of the window; nothing if not registered.
    void Show(GameWindow scene, bool animated);
    /// Show(scene, false), then makes the window's scene the active one. When that fails
    /// the error is logged and passed on to the caller (the window is shown by then).
    void ShowAndSetActive(GameWindow scene);
    /// Calls Hide() on each activator of the window; nothing if not registered.
    void Hide(GameWindow scene);
    /// Passes `isEnabled` to every activator of every registered window.
    void SetButtonsEnabled(bool isEnabled);

    bool IsRegistered(GameWindow scene) const { return activators.contains(scene); }
    bool IsLoading(GameWindow scene) const;
    /// Whether the services client has finished its start-up.
    bool IsServicesInitialised() const;

    /// Completion of the social-platform client's initialisation.
    void InitCallback();
    /// The social platform covers (false) or uncovers (true) the app: pauses or resumes.
    void OnGameShownChanged(bool isGameShown);

    /// Whether the back key quits on `platform`.
    static bool BackKeyQuits(platform::RuntimePlatform platform);

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    using ActivatorCall = void (ISceneActivationBehaviour::*)();

    platform::Routine LoadRoutine(std::vector<GameWindow> scenes, Callback callback,
                                  ProgressCallback progress);
    platform::Routine UnloadCleanUp(std::shared_ptr<platform::AsyncOperation> unload);
    std::shared_ptr<platform::AsyncOperation> BeginSceneLoad(GameWindow scene,
                                                             const std::string& name);
    void GatherRootObjects(const std::string& name);
    void RegisterActivators(GameWindow scene);
    void RunPass(const std::vector<GameWindow>& scenes, std::string_view prefix,
                 ActivatorCall call);
    void CallEach(GameWindow scene, std::string_view prefix,
                  const std::function<void(ISceneActivationBehaviour&)>& call);
    void SetSceneActive(GameWindow scene);
    void StartSocialPlatform();
    void LogLoad(std::string_view prefix, std::string_view name = {}) const;
};

} // namespace tamboro
