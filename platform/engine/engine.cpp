/*
 * Runs scenes, their objects and components, and routines one frame at a time. `Tick` advances the
 * clocks, then goes through fixed phases: pending scene operations, input, starts, updates,
 * routines, animation, late updates, rendering, end-of-frame routines and deferred destroys.
 * Scenes own their root objects and parents own their children, while `active_` holds plain
 * pointers to components, sorted by creation order, for the passes to walk. Hooks can change these
 * lists in the middle of a pass, so destroys, scene operations and routine stops are recorded
 * first and carried out at a later point.
 */
#include "platform/engine.h"

#include "platform/prefs.h"

#include <algorithm>
#include <stdexcept>

namespace tamboro::platform {
namespace {

// Frame times are sums of steps and waits are often given as floats (0.1f is a hair above
// 0.1): a wait of 0.1 s at 60 frames per second must still resume on the sixth frame.
constexpr double kTimeTolerance = 1e-6;

} // namespace

Engine::Engine() : Engine(Options{}) {}

Engine::Engine(Options options)
    : platform_(options.platform), screen_(options.screen), random_(options.randomSeed),
      preferences_(std::move(options.preferences)) {
    // Without a store from the options, preferences live in memory, so `preferences_` is not left
    // null.
    if (!preferences_) {
        preferences_ = std::make_unique<MemoryPreferenceStore>();
    }
}

// Teardown runs here, while the engine's members still exist, because OnDisable and OnDestroy
// hooks may call back into it. The roots are gathered as refs first, since `DestroyBatch` erases
// from the `roots_` lists.
Engine::~Engine() {
    for (RoutineRecord& record : routines_) {
        record.stopped = true;
    }
    std::vector<Ref<SceneObject>> roots;
    for (const auto& scene : scenes_) {
        for (const auto& root : scene->roots_) {
            roots.push_back(root->Self());
        }
    }
    DestroyBatch(roots);
    RemoveDeadRoutines();
}

// `dt` is unscaled seconds. With `dt` 0.02 and a time scale of 0.5, `time_` advances by 0.01 and
// `realTime_` by 0.02; a scale of 0 freezes only the scaled clock.
void Engine::Tick(double dt) {
    ++frameCount_;
    unscaledDeltaTime_ = dt;
    deltaTime_ = dt * timeScale_;
    time_ += deltaTime_;
    realTime_ += dt;

    phase_ = Phase::Early;
    // Comes before the starts and updates, so a scene built here gets its first Start and Update
    // in this same frame.
    CompleteSceneOperations();
    input_.BeginFrame(realTime_);
    RunFrameSystems(FramePhase::Input);
    phase_ = Phase::Start;
    RunStarts();
    phase_ = Phase::Update;
    RunUpdates(false);
    phase_ = Phase::Routines;
    ResumeRoutines(false);
    phase_ = Phase::Animate;
    RunFrameSystems(FramePhase::Animate);
    phase_ = Phase::LateUpdate;
    RunUpdates(true);
    phase_ = Phase::Render;
    if (renderer_) {
        renderer_(*this);
    }
    phase_ = Phase::EndOfFrame;
    ResumeRoutines(true);
    phase_ = Phase::Destroy;
    // Objects are freed only after rendering and the last routine pass, so pointers to an object
    // destroyed during the updates stay usable until here.
    RunDeferredDestroys();
    RemoveDeadRoutines();
    phase_ = Phase::Idle;
}

// An empty or reversed range returns `minInclusive` without drawing a number. The distribution
// includes both ends, hence the `- 1`: a range of 0 to 3 gives 0, 1 or 2.
int Engine::RandomRange(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) {
        return minInclusive;
    }
    std::uniform_int_distribution<int> distribution(minInclusive, maxExclusive - 1);
    return distribution(random_);
}

// --- Scenes ------------------------------------------------------------------------------

void Engine::RegisterScene(const std::string& name, SceneBuilder builder) {
    // Registering a name again replaces its builder for later loads; scenes already built stay as
    // they are.
    sceneBuilders_[name] = std::move(builder);
}

// Only queues the load; the scene is built when a `Tick` next completes scene operations. An
// unknown name gives null, so callers must check the result.
std::shared_ptr<AsyncOperation> Engine::LoadSceneAdditive(const std::string& name) {
    if (!HasScene(name)) {
        Log::Error("Cannot load scene '" + name + "': no scene of that name is registered");
        return nullptr;
    }
    auto operation = std::make_shared<AsyncOperation>();
    pendingSceneOperations_.push_back({name, operation, PendingSceneOperation::Kind::Load});
    return operation;
}

Scene* Engine::LoadSceneNow(const std::string& name) {
    if (!HasScene(name)) {
        Log::Error("Cannot load scene '" + name + "': no scene of that name is registered");
        return nullptr;
    }
    return &BuildScene(name);
}

// The scene is boxed, so `scene` stays valid if the builder loads another scene and `scenes_`
// reallocates. The inner block ends the build scope before returning: unless an outer build is
// open, Awake and OnEnable have run by then, with the whole scene in place.
Scene& Engine::BuildScene(const std::string& name) {
    scenes_.push_back(std::make_unique<Scene>(Scene::Key{}, *this, name));
    Scene& scene = *scenes_.back();
    {
        const BuildScope scope(*this);
        // Set before the builder runs, so that code inside it can already find this scene or make
        // it active.
        scene.loaded_ = true;
        if (activeScene_ == nullptr) {
            activeScene_ = &scene;
        }
        // Copy: the builder may register further scenes.
        const SceneBuilder builder = sceneBuilders_.at(name);
        builder(scene);
    }
    return scene;
}

Scene* Engine::FindScene(const std::string& name) const {
    for (const auto& scene : scenes_) {
        if (scene->loaded_ && scene->name_ == name) {
            return scene.get();
        }
    }
    return nullptr;
}

// The scene stops counting as loaded at once, so `FindScene` no longer returns it, but its objects
// live on until the deferred destroys run. The active scene passes to the first one still loaded,
// or to none.
std::shared_ptr<AsyncOperation> Engine::UnloadSceneAsync(const std::string& name) {
    Scene* scene = FindScene(name);
    if (scene == nullptr) {
        return nullptr;
    }
    scene->loaded_ = false;
    if (activeScene_ == scene) {
        activeScene_ = nullptr;
        for (const auto& other : scenes_) {
            if (other->loaded_) {
                activeScene_ = other.get();
                break;
            }
        }
    }
    for (const auto& root : scene->roots_) {
        // `Destroy` only queues the object, so `roots_` does not change under this loop.
        Destroy(*root);
    }
    auto operation = std::make_shared<AsyncOperation>();
    pendingSceneOperations_.push_back({name, operation, PendingSceneOperation::Kind::Unload});
    return operation;
}

std::shared_ptr<AsyncOperation> Engine::ReleaseUnusedAssets() {
    auto operation = std::make_shared<AsyncOperation>();
    pendingSceneOperations_.push_back({"", operation, PendingSceneOperation::Kind::Release});
    return operation;
}

// Refusing unloaded scenes, including those being unloaded, keeps new root objects out of a scene
// that is going away.
void Engine::SetActiveScene(Scene& scene) {
    if (!scene.loaded_) {
        throw std::runtime_error("scene '" + scene.name_ + "' is not loaded");
    }
    activeScene_ = &scene;
}

std::vector<Scene*> Engine::LoadedScenes() const {
    std::vector<Scene*> loaded;
    for (const auto& scene : scenes_) {
        if (scene->loaded_) {
            loaded.push_back(scene.get());
        }
    }
    return loaded;
}

void Engine::CompleteSceneOperations() {
    // Taken out of the member first: an operation queued by a builder or hook during this loop
    // lands in the fresh list and waits for the next frame.
    std::vector<PendingSceneOperation> pending = std::move(pendingSceneOperations_);
    pendingSceneOperations_.clear();
    for (PendingSceneOperation& operation : pending) {
        switch (operation.kind) {
        case PendingSceneOperation::Kind::Load:
            BuildScene(operation.name);
            break;
        case PendingSceneOperation::Kind::Unload:
            // Free what the unload marked, then drop the scenes that are left empty.
            RunDeferredDestroys();
            // A scene that still has roots, such as one added after the unload began, is kept so
            // that its objects are not freed without their hooks.
            std::erase_if(scenes_, [](const std::unique_ptr<Scene>& scene) {
                return !scene->loaded_ && scene->roots_.empty();
            });
            break;
        case PendingSceneOperation::Kind::Release:
            break;
        }
        operation.operation->MarkDone();
    }
}

// --- Objects and components ------------------------------------------------------------

SceneObject& Engine::MakeObject(Scene* scene, SceneObject* parent, std::string name) {
    // The new object is owned by its parent, or by the scene's roots when there is none, so
    // `scene` must not be null without a parent. Boxing keeps the returned reference valid as
    // those lists grow.
    auto object =
        std::make_unique<SceneObject>(SceneObject::Key{}, *this, scene, parent, std::move(name));
    SceneObject& made = *object;
    if (parent != nullptr) {
        parent->children_.push_back(std::move(object));
    } else {
        scene->roots_.push_back(std::move(object));
    }
    return made;
}

SceneObject& Engine::CreateObject(std::string name, SceneObject* parent) {
    if (parent != nullptr) {
        return parent->CreateChild(std::move(name));
    }
    // With no active scene, an empty "Default" one is made and activated, so a root object can be
    // created before any load.
    if (activeScene_ == nullptr) {
        scenes_.push_back(std::make_unique<Scene>(Scene::Key{}, *this, "Default"));
        scenes_.back()->loaded_ = true;
        activeScene_ = scenes_.back().get();
    }
    return activeScene_->CreateRoot(std::move(name));
}

// Repeated calls queue the object once. The queue holds a ref because the object may be freed
// earlier together with its parent.
void Engine::Destroy(SceneObject& object) {
    if (object.destroyPending_) {
        return;
    }
    object.destroyPending_ = true;
    destroyQueue_.push_back(object.Self());
}

void Engine::RegisterComponent(Component& component) {
    component.order_ = nextComponentOrder_++;
}

// During a build the component waits in `buildPending_` until the outermost scope ends; otherwise
// its hooks run before this returns.
void Engine::ComponentAttached(Component& component) {
    if (buildDepth_ > 0) {
        component.inBuild_ = true;
        buildPending_.push_back(&component);
        return;
    }
    ActivateComponent(component);
}

// Can be called repeatedly: `awoken_` and `wasActive_` are set before their hooks, so a nested
// call from inside a hook does not run that hook twice. A disabled component still gets Awake, but
// not OnEnable.
void Engine::ActivateComponent(Component& component) {
    if (component.destroyed_ || component.inBuild_ || !component.object_->ActiveInHierarchy()) {
        return;
    }
    if (!component.awoken_) {
        component.awoken_ = true;
        component.Awake();
    }
    // The hierarchy is checked again because Awake may have deactivated the object.
    if (component.enabled_ && !component.wasActive_ && component.object_->ActiveInHierarchy()) {
        component.wasActive_ = true;
        component.OnEnable();
    }
    // After the hooks: they may have turned it off again.
    if (component.IsActiveAndEnabled()) {
        ListActive(component);
    }
}

void Engine::DeactivateComponent(Component& component) {
    if (component.wasActive_) {
        component.wasActive_ = false;
        component.OnDisable();
    }
    // Checked after the hook, since OnDisable may have turned the component back on, in which case
    // it stays listed.
    if (!component.IsActiveAndEnabled()) {
        UnlistActive(component);
    }
}

void Engine::ListActive(Component& component) {
    if (component.listedActive_) {
        return;
    }
    // Inserting by creation order keeps the list sorted, which the binary searches here rely on:
    // order 7 goes between 5 and 9.
    const auto at = std::lower_bound(
        active_.begin(), active_.end(), component.order_,
        [](const Component* listed, std::uint64_t order) { return listed->order_ < order; });
    active_.insert(at, &component);
    component.listedActive_ = true;
    startsPending_ = startsPending_ || !component.started_;
    // Tells a running `ForEachActive` that its index may no longer point at the same component.
    ++activeChanges_;
}

void Engine::UnlistActive(Component& component) {
    if (!component.listedActive_) {
        return;
    }
    const auto at = std::lower_bound(
        active_.begin(), active_.end(), component.order_,
        [](const Component* listed, std::uint64_t order) { return listed->order_ < order; });
    if (at != active_.end() && *at == &component) {
        active_.erase(at);
    }
    component.listedActive_ = false;
    ++activeChanges_;
}

// Visits the listed components in creation order, as they stand when each one's turn
// comes: one turned on or off by an earlier one's hook is seen or skipped as if the pass
// walked every component. Components created during the pass wait for the next one.
template <typename Visit>
void Engine::ForEachActive(Visit visit) {
    const std::uint64_t end = nextComponentOrder_;
    std::uint64_t changes = activeChanges_;
    std::size_t i = 0;
    while (i < active_.size() && active_[i]->order_ < end) {
        const std::uint64_t order = active_[i]->order_;
        visit(*active_[i]);
        if (activeChanges_ == changes) {
            ++i;
            continue;
        }
        changes = activeChanges_;
        // Finds the first component after the one just visited. With orders 2, 5, 9, if the visit
        // to 5 unlists 2, the list becomes 5, 9 and the search gives index 1; a plain increment
        // would give 2 and skip 9.
        i = static_cast<std::size_t>(
            std::upper_bound(active_.begin(), active_.end(), order,
                             [](std::uint64_t before, const Component* listed) {
                                 return before < listed->order_;
                             }) -
            active_.begin());
    }
}

Engine::BuildScope::BuildScope(Engine& engine) : engine_(engine) {
    ++engine_.buildDepth_;
}

Engine::BuildScope::~BuildScope() {
    // Scopes nest, as when a builder loads another scene; only the outermost one releases the
    // waiting components.
    if (--engine_.buildDepth_ == 0) {
        engine_.FlushBuild();
    }
}

void Engine::FlushBuild() {
    std::vector<Component*> pending = std::move(buildPending_);
    buildPending_.clear();
    // The flag is cleared on the whole batch before any hook runs. Otherwise an Awake that
    // activates a later component of the batch would be ignored by `ActivateComponent`.
    for (Component* component : pending) {
        component->inBuild_ = false;
    }
    for (Component* component : pending) {
        ActivateComponent(*component);
    }
}

void Engine::RunStarts() {
    if (!startsPending_) {
        return;
    }
    // Those listed from here on set it again.
    startsPending_ = false;
    ForEachActive([](Component& component) {
        if (!component.started_ && !component.inBuild_ && component.IsActiveAndEnabled()) {
            component.started_ = true;
            component.Start();
        }
    });
}

void Engine::RunUpdates(bool late) {
    ForEachActive([late](Component& component) {
        // A component activated after this frame's starts has not started yet, so it gets neither
        // update until it has had its Start in a later frame.
        if (component.started_ && component.IsActiveAndEnabled()) {
            if (late) {
                component.LateUpdate();
            } else {
                component.Update();
            }
        }
    });
}

void Engine::RunDeferredDestroys() {
    // OnDisable and OnDestroy hooks may destroy more objects; looping until the queue is empty
    // frees those in this call too.
    while (!destroyQueue_.empty()) {
        std::vector<Ref<SceneObject>> batch = std::move(destroyQueue_);
        destroyQueue_.clear();
        DestroyBatch(batch);
    }
}

// Works in three steps: run the hooks of the whole batch while its objects are still in memory,
// drop the engine's pointers to the dead components, then free the objects. Merging the steps
// would let a hook or list reach freed memory.
void Engine::DestroyBatch(const std::vector<Ref<SceneObject>>& objects) {
    for (const Ref<SceneObject>& ref : objects) {
        if (SceneObject* object = ref.Get()) {
            MarkDestroyed(*object);
        }
    }
    // Routines of dead components must go before their frames can touch freed memory.
    RemoveDeadRoutines();
    // `MarkDestroyed` deactivates components while their object still counts as active, so they
    // can still be listed here.
    std::erase_if(active_, [](Component* component) {
        if (component->destroyed_) {
            component->listedActive_ = false;
            return true;
        }
        return false;
    });
    ++activeChanges_;
    std::erase_if(buildPending_, [](const Component* component) { return component->destroyed_; });
    // Each ref is resolved again: if a parent and its child are both in the batch, detaching the
    // parent has already freed the child.
    for (const Ref<SceneObject>& ref : objects) {
        if (SceneObject* object = ref.Get()) {
            Detach(*object);
        }
    }
}

// Runs hooks on an object's own components first, then on its children. The loops use indices
// because a hook may add components or children and reallocate the lists.
void Engine::MarkDestroyed(SceneObject& object) {
    object.destroyPending_ = true;
    for (std::size_t i = 0; i < object.components_.size(); ++i) {
        Component& component = *object.components_[i];
        // A child queued along with its parent is reached twice; this keeps its hooks from running
        // again.
        if (component.destroyed_) {
            continue;
        }
        DeactivateComponent(component);
        component.destroyed_ = true;
        if (component.awoken_) {
            component.OnDestroy();
        }
    }
    object.activeInHierarchy_ = false;
    for (std::size_t i = 0; i < object.children_.size(); ++i) {
        MarkDestroyed(*object.children_[i]);
    }
}

// Erasing the owning pointer frees the object with its components and children, so `object` must
// not be used afterwards.
void Engine::Detach(SceneObject& object) {
    auto& siblings = object.parent_ != nullptr ? object.parent_->children_ : object.scene_->roots_;
    const auto it = std::find_if(siblings.begin(), siblings.end(),
                                 [&](const auto& sibling) { return sibling.get() == &object; });
    if (it != siblings.end()) {
        siblings.erase(it);
    }
}

// --- Routines --------------------------------------------------------------------------

RoutineId Engine::StartRoutine(Component& owner, Routine routine) {
    // The engine takes over the coroutine frame here and frees it in `RemoveDeadRoutines`.
    Routine::Handle handle = routine.Release();
    if (!handle) {
        return {};
    }
    handle.promise().engine = this;
    const RoutineId id{nextRoutineId_++};
    // Recorded before the first resume, so the routine can already be stopped while its first step
    // runs. That step may also start others and reallocate `routines_`, hence the local handle.
    routines_.push_back(RoutineRecord{id, handle, &owner});
    handle.resume();
    return id;
}

// Only marks the record, because a routine may stop itself and its frame cannot be freed while it
// runs. It then continues to its next wait and is not resumed.
void Engine::StopRoutine(RoutineId id) {
    for (RoutineRecord& record : routines_) {
        if (record.id == id) {
            record.stopped = true;
        }
    }
}

void Engine::StopRoutinesOf(const Component& owner) {
    for (RoutineRecord& record : routines_) {
        if (record.owner == &owner) {
            record.stopped = true;
        }
    }
}

std::size_t Engine::RunningRoutineCount() const {
    return static_cast<std::size_t>(
        std::count_if(routines_.begin(), routines_.end(), [](const RoutineRecord& record) {
            return !record.stopped && !record.owner->destroyed_ && !record.handle.done();
        }));
}

void Engine::SuspendCurrent(Routine::Handle handle, RoutineWait wait) {
    wait.suspendedFrame = frameCount_;
    // In these phases this frame's end-of-frame pass has begun or is over. An end-of-frame wait
    // made in frame 7's Update resumes in frame 7; one made during that pass resumes in frame 8.
    wait.suspendedAtEndOfFrame =
        phase_ == Phase::EndOfFrame || phase_ == Phase::Destroy || phase_ == Phase::Idle;
    handle.promise().wait = std::move(wait);
}

// Apart from end-of-frame waits, each kind resumes only in the pass after Update, and no earlier
// than the frame after it was suspended. That keeps a routine from resuming twice in one pass.
bool Engine::IsReady(const RoutineRecord& record, bool endOfFrame) const {
    const RoutineWait& wait = record.handle.promise().wait;
    const bool laterFrame = frameCount_ > wait.suspendedFrame;
    switch (wait.kind) {
    case RoutineWait::Kind::EndOfFrame:
        return endOfFrame && (laterFrame || !wait.suspendedAtEndOfFrame);
    case RoutineWait::Kind::NextFrame:
        return !endOfFrame && laterFrame;
    case RoutineWait::Kind::Seconds:
        return !endOfFrame && laterFrame && time_ >= wait.until - kTimeTolerance;
    case RoutineWait::Kind::RealSeconds:
        return !endOfFrame && laterFrame && realTime_ >= wait.until - kTimeTolerance;
    case RoutineWait::Kind::Condition:
        // The condition is tested last, so it is not called in the frame that began the wait; an
        // empty one never becomes ready.
        return !endOfFrame && laterFrame && wait.condition && wait.condition();
    case RoutineWait::Kind::None:
        return false;
    }
    return false;
}

void Engine::ResumeRoutines(bool endOfFrame) {
    // Routines started while we walk are appended; they resume from the next pass on.
    const std::size_t count = routines_.size();
    for (std::size_t i = 0; i < count; ++i) {
        // A copy, since resuming may append to `routines_` and invalidate references. It is taken
        // at the routine's turn, so stops made earlier in the pass are seen.
        const RoutineRecord record = routines_[i];
        if (record.stopped || record.owner->destroyed_ || record.handle.done()) {
            continue;
        }
        if (IsReady(record, endOfFrame)) {
            record.handle.resume();
        }
    }
}

// Reads `owner->destroyed_`, so it must run before the owners are freed; `DestroyBatch` calls it
// ahead of `Detach` for that reason.
void Engine::RemoveDeadRoutines() {
    std::erase_if(routines_, [](RoutineRecord& record) {
        const bool dead = record.stopped || record.owner->destroyed_ || record.handle.done();
        if (dead) {
            record.handle.destroy();
        }
        return dead;
    });
}

// --- Frame systems ---------------------------------------------------------------------

std::uint64_t Engine::AddFrameSystem(FramePhase phase, std::function<void(Engine&)> system) {
    const std::uint64_t id = nextFrameSystemId_++;
    // Boxed so that a running system can add another: the vector may reallocate, but the function
    // being called stays where it is.
    frameSystems_.push_back(
        {id, phase, std::make_unique<std::function<void(Engine&)>>(std::move(system))});
    return id;
}

// Id 0 marks an entry as removed. Erasing it here would shift the indices of a `RunFrameSystems`
// walk in progress.
void Engine::RemoveFrameSystem(std::uint64_t id) {
    for (FrameSystem& system : frameSystems_) {
        if (system.id == id) {
            system.id = 0;
        }
    }
}

void Engine::RunFrameSystems(FramePhase phase) {
    // The count is fixed up front, so systems added during this walk first run the next time their
    // phase comes.
    const std::size_t count = frameSystems_.size();
    for (std::size_t i = 0; i < count; ++i) {
        if (frameSystems_[i].id != 0 && frameSystems_[i].phase == phase) {
            // Removal only marks the entry, so the boxed function outlives this call.
            std::function<void(Engine&)>* run = frameSystems_[i].run.get();
            (*run)(*this);
        }
    }
    std::erase_if(frameSystems_, [](const FrameSystem& system) { return system.id == 0; });
}

} // namespace tamboro::platform
