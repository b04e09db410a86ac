/*
 * Runs window loads as coroutines and keeps, for each window, a list of weak references to its
 * activators. A load marks the window as loading, waits for the engine, gathers the new scene's
 * top-level objects into `temp` and turns them into the registered list; the passes and the
 * caller's callback follow. Showing, hiding and switching buttons all go through `CallEach`, which
 * quietly ignores a window that has no entry. Unloading drops the entry first and cleans up in a
 * second coroutine. Requests can overlap at their waits, so `activators` and `currentlyLoading`
 * are what keep them apart.
 */
#include "app/shell/interface_controller.h"

#include "platform/log.h"

#include <algorithm>
#include <fmt/format.h>
#include <stdexcept>

namespace tamboro {
namespace {

using platform::AsyncOperation;
using platform::Log;
using platform::Scene;

// A starting capacity, not a limit: a scene with more top-level objects makes the list grow.
constexpr std::size_t TEMP_CAPACITY = 16;

platform::Ref<InterfaceController>& InstanceSlot() {
    static platform::Ref<InterfaceController> slot;
    return slot;
}

// The newest loaded scene of that name: the one a load has just built.
Scene* FindLoadedScene(const platform::Engine& engine, const std::string& name) {
    const std::vector<Scene*> loaded = engine.LoadedScenes();
    const auto it = std::find_if(loaded.rbegin(), loaded.rend(),
                                 [&](const Scene* scene) { return scene->Name() == name; });
    return it != loaded.rend() ? *it : nullptr;
}

// A null operation counts as done, so waiting on work the engine did not start ends at once. The
// condition shares ownership of the operation and so keeps it alive during the wait.
platform::WaitUntil UntilDone(std::shared_ptr<AsyncOperation> operation) {
    return platform::WaitUntil{
        [operation = std::move(operation)] { return operation == nullptr || operation->IsDone(); }};
}

// Memory is freed as soon as its owner lets go, so there is nothing to collect. The step
// stays so that the clean-up after an unload keeps its place for it.
void CollectGarbage() {}

} // namespace

InterfaceController* InterfaceController::Instance() {
    return InstanceSlot().Get();
}

InterfaceController::InterfaceController() {
    temp.reserve(TEMP_CAPACITY);
    // With this entry `IsRegistered(NoWindow)` holds, so a request naming NoWindow loads nothing
    // for it and its passes walk an empty list.
    activators.emplace(GameWindow::NoWindow, ActivatorList{});
}

void InterfaceController::Awake() {
    InstanceSlot() = SelfRef<InterfaceController>();
}

void InterfaceController::OnDestroy() {
    // A newer registry may have taken the slot since; then this one must leave it alone.
    if (InstanceSlot().Get() == this) {
        InstanceSlot() = {};
    }
}

void InterfaceController::Start() {
    StartSocialPlatform();
    const GameWindow start = startSceneName;
    // The callback runs after the request's Hide pass, so this Show is what remains in effect. The
    // local copy makes sure the window shown is the one loaded, even if `startSceneName` changes
    // meanwhile.
    Load({start}, [this, start] { Show(start, false); });
}

void InterfaceController::Update() {
    platform::Engine& engine = GetEngine();
    if (engine.GetInput().BackKeyDown() && BackKeyQuits(engine.Platform())) {
        engine.Quit();
    }
}

bool InterfaceController::BackKeyQuits(platform::RuntimePlatform platform) {
    return platform == platform::RuntimePlatform::Android ||
           platform == platform::RuntimePlatform::Desktop;
}

// --- Social platform -------------------------------------------------------------------

void InterfaceController::StartSocialPlatform() {
    platform::SocialPlatform* client = social.Get();
    if (client == nullptr) {
        client = &Object().AddComponent<platform::SocialPlatform>();
        social = client->SelfRef<platform::SocialPlatform>();
    }
    if (client->IsInitialized()) {
        client->ActivateApp();
        return;
    }
    // The callbacks hold a reference that is looked up on each call instead of `this`, so one that
    // arrives after the registry is destroyed does nothing.
    const platform::Ref<InterfaceController> self = SelfRef<InterfaceController>();
    client->Init(
        [self] {
            if (InterfaceController* registry = self.Get()) {
                registry->InitCallback();
            }
        },
        [self](bool isGameShown) {
            if (InterfaceController* registry = self.Get()) {
                registry->OnGameShownChanged(isGameShown);
            }
        });
}

void InterfaceController::InitCallback() {
    platform::SocialPlatform* client = social.Get();
    if (client != nullptr && client->IsInitialized()) {
        client->ActivateApp();
    } else {
        Log::Info("Failed to initialize the social-platform SDK");
    }
}

void InterfaceController::OnGameShownChanged(bool isGameShown) {
    GetEngine().SetTimeScale(isGameShown ? 1.0 : 0.0);
}

bool InterfaceController::IsServicesInitialised() const {
    const IServicesClient* client = services.Get();
    return client != nullptr && client->IsInitialised();
}

// --- Loading ---------------------------------------------------------------------------

void InterfaceController::Load(std::vector<GameWindow> scenes, Callback callback) {
    LoadWithProgress(std::move(scenes), std::move(callback), {});
}

void InterfaceController::LoadWithProgress(std::vector<GameWindow> scenes, Callback callback,
                                           ProgressCallback progress) {
    StartRoutine(LoadRoutine(std::move(scenes), std::move(callback), std::move(progress)));
}

bool InterfaceController::IsLoading(GameWindow scene) const {
    return std::find(currentlyLoading.begin(), currentlyLoading.end(), scene) !=
           currentlyLoading.end();
}

// The parameters are taken by value because they must live in the coroutine's frame: the caller's
// own objects may be gone once the first wait has suspended it.
platform::Routine InterfaceController::LoadRoutine(std::vector<GameWindow> scenes,
                                                   Callback callback, ProgressCallback progress) {
    LogLoad("[LOAD] Start loading routine");
    for (std::size_t i = 0; i < scenes.size(); ++i) {
        const GameWindow scene = scenes[i];
        // Skips the loading only; a window registered earlier still gets this request's Initialize
        // and Hide. A window listed twice is registered by its second turn, so its scene is loaded
        // once.
        if (IsRegistered(scene) || IsLoading(scene)) {
            continue;
        }
        const std::string name = GameWindowNames::SceneName(scene);
        LogLoad("[LOAD] Set currently loading for ", name);
        // Set before the first wait, so that another request started meanwhile sees the window as
        // taken and does not load its scene a second time.
        currentlyLoading.push_back(scene);

        LogLoad("[LOAD] Loading scene: ", name);
        const std::shared_ptr<AsyncOperation> operation = BeginSceneLoad(scene, name);
        // The end of a load is noticed at the next check, so with a timeout of 0.1 up to about 0.1
        // seconds late. A null or already finished operation passes without suspending.
        while (operation != nullptr && !operation->IsDone()) {
            co_await platform::WaitSeconds{loadSleepTimeout};
        }

        LogLoad("[LOAD] Gathering activators: ", name);
        // There must be no wait between gathering and registering: `temp` is shared by all
        // requests, and another one running in between would overwrite it.
        GatherRootObjects(name);
        LogLoad("[LOAD] Set real data for ", name);
        RegisterActivators(scene);
        if (progress) {
            // Skipped windows leave gaps in the indices: for three windows of which the second was
            // already registered, the calls get 0 and 2.
            progress(static_cast<std::int32_t>(i));
        }
        LogLoad("[LOAD] Remove currently loading for ", name);
        std::erase(currentlyLoading, scene);
    }
    // Starts after the whole loop, so an Initialize can already reach the activators of the other
    // windows this request loaded.
    RunPass(scenes, "[LOAD] Initialize: ", &ISceneActivationBehaviour::Initialize);
    RunPass(scenes, "[LOAD] Hide: ", &ISceneActivationBehaviour::Hide);
    LogLoad("[LOAD] Callback");
    if (callback) {
        callback();
    }
    LogLoad("[LOAD] End");
}

std::shared_ptr<AsyncOperation> InterfaceController::BeginSceneLoad(GameWindow scene,
                                                                    const std::string& name) {
    std::shared_ptr<AsyncOperation> operation = GetEngine().LoadSceneAdditive(name);
    if (operation == nullptr) {
        Log::Error(fmt::format("Window [{}]: the engine cannot load scene '{}'; the window is "
                               "registered without activators",
                               GameWindowMemberName(scene), name));
    }
    return operation;
}

void InterfaceController::GatherRootObjects(const std::string& name) {
    temp.clear();
    if (const Scene* scene = FindLoadedScene(GetEngine(), name)) {
        const std::vector<platform::SceneObject*> roots = scene->RootObjects();
        temp.insert(temp.end(), roots.begin(), roots.end());
    }
}

void InterfaceController::RegisterActivators(GameWindow scene) {
    ActivatorList list;
    list.reserve(temp.size());
    for (const platform::SceneObject* object : temp) {
        if (auto* activator = object->GetComponent<ISceneActivationBehaviour>()) {
            list.push_back(activator->SelfRef<ISceneActivationBehaviour>());
        }
    }
    // The scratch list must not keep pointers to objects that may be freed later.
    temp.clear();
    // Stored even when the list is empty: the entry itself is what makes the window count as
    // registered. An existing list is replaced, not extended.
    activators[scene] = std::move(list);
}

void InterfaceController::RunPass(const std::vector<GameWindow>& scenes, std::string_view prefix,
                                  ActivatorCall call) {
    for (const GameWindow scene : scenes) {
        if (!IsRegistered(scene)) {
            Log::Warning(fmt::format("Window [{}] is still being loaded by another request; "
                                     "this request skips its activators",
                                     GameWindowMemberName(scene)));
            continue;
        }
        // Calling through the member pointer is still a virtual call, so the concrete activator's
        // override runs.
        CallEach(scene, prefix,
                 [call](ISceneActivationBehaviour& activator) { (activator.*call)(); });
    }
}

void InterfaceController::CallEach(GameWindow scene, std::string_view prefix,
                                   const std::function<void(ISceneActivationBehaviour&)>& call) {
    const auto entry = activators.find(scene);
    if (entry == activators.end()) {
        return;
    }
    // Copy: an activator may load or unload windows while we walk the list.
    const ActivatorList list = entry->second;
    for (const platform::Ref<ISceneActivationBehaviour>& ref : list) {
        // Looked up at each step, so an activator destroyed by an earlier call in this walk is
        // passed over.
        if (ISceneActivationBehaviour* activator = ref.Get()) {
            LogLoad(prefix, activator->name());
            call(*activator);
        }
    }
}

// --- Unloading -------------------------------------------------------------------------

void InterfaceController::Unload(GameWindow scene) {
    if (scene == GameWindow::NoWindow) {
        return;
    }
    // Forgotten before the scene goes, so Show and Hide already ignore the window while the unload
    // is still running.
    activators.erase(scene);
    const std::string& name = GameWindowNames::SceneName(scene);
    if (FindLoadedScene(GetEngine(), name) == nullptr) {
        return;
    }
    StartRoutine(UnloadCleanUp(GetEngine().UnloadSceneAsync(name)));
}

platform::Routine
InterfaceController::UnloadCleanUp(std::shared_ptr<platform::AsyncOperation> unload) {
    co_await UntilDone(std::move(unload));
    // Waits its turn behind the unload: until the scene is gone, its objects can still hold the
    // assets this should release.
    co_await UntilDone(GetEngine().ReleaseUnusedAssets());
    CollectGarbage();
}

// --- Showing and hiding ----------------------------------------------------------------

void InterfaceController::Show(GameWindow scene, bool animated) {
    CallEach(scene, "[LOAD] Show call to ",
             [animated](ISceneActivationBehaviour& activator) { activator.Show(animated); });
}

void InterfaceController::Hide(GameWindow scene) {
    CallEach(scene, "[LOAD] Hide call to ",
             [](ISceneActivationBehaviour& activator) { activator.Hide(); });
}

void InterfaceController::SetButtonsEnabled(bool isEnabled) {
    // Copy the keys: an activator may register or unload windows while we walk.
    std::vector<GameWindow> windows;
    windows.reserve(activators.size());
    for (const auto& entry : activators) {
        windows.push_back(entry.first);
    }
    // A window unloaded during the walk has no entry left and is ignored; one registered during it
    // is not in the copied keys and is not visited.
    for (const GameWindow window : windows) {
        // The empty prefix keeps this walk out of the log even when `showLogs` is on.
        CallEach(window, {}, [isEnabled](ISceneActivationBehaviour& activator) {
            activator.SetButtonsEnabled(isEnabled);
        });
    }
}

void InterfaceController::ShowAndSetActive(GameWindow scene) {
    Show(scene, false);
    try {
        SetSceneActive(scene);
    } catch (const std::exception& error) {
        Log::Error(fmt::format("[LOAD] Cannot set active scene '{}' with name '{}' (cause: {}; "
                               "context: '{}')",
                               GameWindowMemberName(scene), GameWindowNames::SceneName(scene),
                               error.what(), Object().Name()));
        // Rethrows the exception in flight itself, so the caller can still catch it by its
        // original type.
        throw;
    }
}

void InterfaceController::SetSceneActive(GameWindow scene) {
    platform::Engine& engine = GetEngine();
    const std::string& name = GameWindowNames::SceneName(scene);
    Scene* target = FindLoadedScene(engine, name);
    if (target == nullptr) {
        // Fails as the engine itself does for a scene that is not loaded.
        throw std::runtime_error(fmt::format("no loaded scene is named '{}'", name));
    }
    if (engine.ActiveScene() != target) {
        engine.SetActiveScene(*target);
    }
}

void InterfaceController::LogLoad(std::string_view prefix, std::string_view name) const {
    if (showLogs && !prefix.empty()) {
        Log::Info(fmt::format("{}{}", prefix, name));
    }
}

} // namespace tamboro
