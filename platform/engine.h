#pragma once

// The engine layer: scene objects with transforms and components, routines, scenes,
// templates, the frame clock, input and the services every part of the app reaches
// through the engine. It runs headless at whatever step `Tick` is given; the desktop
// front end adds a window, audio and input on top.
//
// Frame order of one `Engine::Tick(dt)`:
//   1. time advances (delta time = dt × time scale; real time by dt);
//      pending additive scene loads and unloads complete (their operations report done);
//   2. input is sampled (queued touches and keys become this frame's input), then frame
//      systems of the input phase run (the canvases' pointer events);
//   3. `Start` runs for every active component that has not started yet;
//   4. `Update` runs for every active component;
//   5. routines waiting for a frame, for seconds or for a condition resume;
//   6. frame systems of the animate phase run (tweens, animators; completions fire);
//   7. `LateUpdate` runs for every active component;
//   8. the renderer (if one is set) draws;
//   9. routines waiting for the end of the frame resume;
//  10. deferred destroys run (`OnDisable`, `OnDestroy`, then the objects are freed).
// Within each step components run in creation order.
//
// This header gathers the engine's pieces: platform/engine/ref.h, routine.h, component.h
// (with the component lifecycle), scene_object.h, scene.h, templates.h and input.h. A
// header that only names engine types includes platform/engine_fwd.h; one that defines a
// component or holds Refs and needs no more, platform/component.h.

#include "platform/engine/component.h"
#include "platform/engine/input.h"
#include "platform/engine/ref.h"
#include "platform/engine/routine.h"
#include "platform/engine/scene.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/templates.h"
#include "platform/log.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>
#include <vector>

namespace tamboro::platform {

class PreferenceStore;

/// Where a frame system runs within a frame.
enum class FramePhase { Input, Animate };

/// The engine: owns scenes and objects, runs the frame, the clock and the services.
/// @code
///   Engine engine;
///   engine.RegisterScene("MainScene", BuildMainScene);
///   engine.LoadSceneAdditive("MainScene");
///   engine.Tick(1.0 / 60.0);
/// @endcode
class Engine {
public:
    struct Options {
        RuntimePlatform platform = RuntimePlatform::Headless;
        ScreenSize screen;
        std::uint32_t randomSeed = 5489u;
        std::unique_ptr<PreferenceStore> preferences; // empty: an in-memory store
    };

    Engine();
    explicit Engine(Options options);
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;
    ~Engine();

    /// Runs one frame of `dt` seconds of real time (see the frame order at the top).
    void Tick(double dt);

    // Clock.
    double Time() const { return time_; }           // scaled seconds since start
    double DeltaTime() const { return deltaTime_; } // scaled seconds of this frame
    double UnscaledDeltaTime() const { return unscaledDeltaTime_; }
    double RealTime() const { return realTime_; } // unscaled seconds since start
    std::uint64_t FrameCount() const { return frameCount_; }
    double TimeScale() const { return timeScale_; }
    void SetTimeScale(double scale) { timeScale_ = scale < 0.0 ? 0.0 : scale; }

    /// A uniform random integer in [minInclusive, maxExclusive); minInclusive when the
    /// range is empty.
    int RandomRange(int minInclusive, int maxExclusive);
    void SeedRandom(std::uint32_t seed) { random_.seed(seed); }

    // Scenes.
    void RegisterScene(const std::string& name, SceneBuilder builder);
    bool HasScene(const std::string& name) const { return sceneBuilders_.contains(name); }
    /// Starts an additive load; the scene's objects are built and the operation reports
    /// done on the next frame. Returns nothing for an unknown scene name.
    std::shared_ptr<AsyncOperation> LoadSceneAdditive(const std::string& name);
    /// Loads a scene and builds it at once (for the first scene and for tests).
    Scene* LoadSceneNow(const std::string& name);
    /// A loaded scene by name, or nothing.
    Scene* FindScene(const std::string& name) const;
    /// Starts an asynchronous unload: the scene's objects are destroyed and the operation
    /// reports done on the next frame. Nothing for a scene that is not loaded.
    std::shared_ptr<AsyncOperation> UnloadSceneAsync(const std::string& name);
    /// Completes on the next frame; our assets are owned by value, so nothing is freed.
    std::shared_ptr<AsyncOperation> ReleaseUnusedAssets();
    Scene* ActiveScene() const { return activeScene_; }
    /// Makes a loaded scene the active one. Throws std::runtime_error when the scene is
    /// not loaded.
    void SetActiveScene(Scene& scene);
    /// Loaded scenes, in load order.
    std::vector<Scene*> LoadedScenes() const;

    // Objects.
    /// Creates an object under `parent` (or a root of the active scene when null).
    SceneObject& CreateObject(std::string name, SceneObject* parent = nullptr);
    /// Builds a template under `parent`; Awake and OnEnable run when the build ends.
    template <typename T>
    T& Instantiate(const Template<T>& tmpl, SceneObject& parent) {
        BuildScope scope(*this);
        return tmpl.build(parent);
    }
    /// Destroys `object` and everything below it at the end of the frame.
    void Destroy(SceneObject& object);
    TemplateRegistry& Templates() { return templates_; }

    // Routines.
    RoutineId StartRoutine(Component& owner, Routine routine);
    void StopRoutine(RoutineId id);
    void StopRoutinesOf(const Component& owner);
    std::size_t RunningRoutineCount() const;

    /// Adds a function run every frame in `phase`; returns an id for RemoveFrameSystem.
    std::uint64_t AddFrameSystem(FramePhase phase, std::function<void(Engine&)> system);
    void RemoveFrameSystem(std::uint64_t id);
    /// The renderer, run in the render step of each frame.
    void SetRenderer(std::function<void(Engine&)> renderer) { renderer_ = std::move(renderer); }

    // Services.
    Input& GetInput() { return input_; }
    PreferenceStore& Preferences() { return *preferences_; }
    RuntimePlatform Platform() const { return platform_; }
    ScreenSize Screen() const { return screen_; }
    void SetScreen(ScreenSize screen) { screen_ = screen; }
    void Quit() { quitRequested_ = true; }
    bool QuitRequested() const { return quitRequested_; }
    bool RunInBackground() const { return runInBackground_; }
    void SetRunInBackground(bool run) { runInBackground_ = run; }

    /// This engine's instance of a service kept outside the engine (the canvases'
    /// pointer dispatcher): made as `T(engine)` on first use, freed with the engine.
    template <typename T>
    T& Service() {
        std::shared_ptr<void>& slot = services_[std::type_index(typeid(T))];
        if (!slot) {
            slot = std::make_shared<T>(*this);
        }
        return *static_cast<T*>(slot.get());
    }

    /// RAII marker of a build: components added inside get Awake/OnEnable when the
    /// outermost build ends.
    class BuildScope {
    public:
        explicit BuildScope(Engine& engine);
        BuildScope(const BuildScope&) = delete;
        BuildScope& operator=(const BuildScope&) = delete;
        ~BuildScope();

    private:
        Engine& engine_;
    };

private:
    friend class Component;
    friend class SceneObject;
    friend class Scene;
    friend struct NextFrame;
    friend struct WaitSeconds;
    friend struct WaitSecondsRealtime;
    friend struct WaitEndOfFrame;
    friend struct WaitUntil;

    enum class Phase {
        Idle,
        Early,
        Start,
        Update,
        Routines,
        Animate,
        LateUpdate,
        Render,
        EndOfFrame,
        Destroy
    };

    struct RoutineRecord {
        RoutineId id;
        Routine::Handle handle;
        Component* owner;
        bool stopped = false;
    };
    struct PendingSceneOperation {
        std::string name;
        std::shared_ptr<AsyncOperation> operation;
        enum class Kind { Load, Unload, Release } kind;
    };
    struct FrameSystem {
        std::uint64_t id;
        FramePhase phase;
        // Boxed so it stays put while a running system adds systems.
        std::unique_ptr<std::function<void(Engine&)>> run;
    };

    void RegisterComponent(Component& component);
    void ComponentAttached(Component& component);
    void ActivateComponent(Component& component);
    void DeactivateComponent(Component& component);
    void ListActive(Component& component);
    void UnlistActive(Component& component);
    template <typename Visit>
    void ForEachActive(Visit visit);
    void RunStarts();
    void RunUpdates(bool late);
    void ResumeRoutines(bool endOfFrame);
    bool IsReady(const RoutineRecord& record, bool endOfFrame) const;
    void RunFrameSystems(FramePhase phase);
    void CompleteSceneOperations();
    void RunDeferredDestroys();
    void DestroyBatch(const std::vector<Ref<SceneObject>>& objects);
    void MarkDestroyed(SceneObject& object);
    void RemoveDeadRoutines();
    void Detach(SceneObject& object);
    SceneObject& MakeObject(Scene* scene, SceneObject* parent, std::string name);
    void SuspendCurrent(Routine::Handle handle, RoutineWait wait);
    Scene& BuildScene(const std::string& name);
    void FlushBuild();

    RuntimePlatform platform_;
    ScreenSize screen_;
    std::mt19937 random_;
    std::unique_ptr<PreferenceStore> preferences_;
    Input input_;

    double time_ = 0.0;
    double deltaTime_ = 0.0;
    double unscaledDeltaTime_ = 0.0;
    double realTime_ = 0.0;
    double timeScale_ = 1.0;
    std::uint64_t frameCount_ = 0;
    Phase phase_ = Phase::Idle;

    std::unordered_map<std::string, SceneBuilder> sceneBuilders_;
    std::vector<std::unique_ptr<Scene>> scenes_;
    Scene* activeScene_ = nullptr;
    std::vector<PendingSceneOperation> pendingSceneOperations_;
    TemplateRegistry templates_;

    // Active and enabled components in creation order (each one's `order_`), so a frame's
    // passes skip the inactive ones. A pass rechecks each one as it comes to it.
    std::vector<Component*> active_;
    std::uint64_t nextComponentOrder_ = 0;
    std::uint64_t activeChanges_ = 0; // bumped on each change to `active_`
    bool startsPending_ = false;      // a listed component may not have started yet
    std::vector<Component*> buildPending_;
    int buildDepth_ = 0;
    std::vector<Ref<SceneObject>> destroyQueue_;

    std::vector<RoutineRecord> routines_;
    std::uint64_t nextRoutineId_ = 1;

    std::vector<FrameSystem> frameSystems_;
    std::uint64_t nextFrameSystemId_ = 1;
    std::function<void(Engine&)> renderer_;

    bool quitRequested_ = false;
    bool runInBackground_ = true;
    // Last, so services go before the rest of the engine.
    std::unordered_map<std::type_index, std::shared_ptr<void>> services_;
};

} // namespace tamboro::platform
