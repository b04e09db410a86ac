/*
 * Pins down the engine's frame loop and object lifecycle by letting small components write what
 * happens to them into a journal of strings. A test builds objects, runs whole frames with Tick
 * and compares the journal with the exact expected order, so an extra, missing or moved hook fails
 * it. The same loop carries the routines, which are coroutines that wait for a later point in a
 * frame or in time, and the loading and unloading of scenes. The remaining tests cover templates,
 * lookups, transforms, random numbers and input. Much of what is requested takes effect only in
 * the next Tick, which is why many tests check the state both before and after one.
 */
#include "platform/engine.h"

#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace tamboro::platform {
namespace {

constexpr double kFrame = 1.0 / 60.0;

// Records every hook it receives as "<name>.<hook>" into a shared journal.
class Recorder : public Component {
public:
    // The journal is held by reference and must outlive the component, as OnDestroy still writes
    // to it.
    Recorder(std::vector<std::string>& journal, std::string name)
        : journal_(journal), name_(std::move(name)) {}

    Recorder* partner = nullptr; // an authored reference, set during the build

protected:
    // Shows whether the reference was already set when Awake ran, which is what a scene build has
    // to guarantee.
    void Awake() override { Note(partner != nullptr ? "Awake(partner)" : "Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void OnDisable() override { Note("OnDisable"); }
    void Start() override { Note("Start"); }
    void Update() override { Note("Update"); }
    void LateUpdate() override { Note("LateUpdate"); }
    void OnDestroy() override { Note("OnDestroy"); }

private:
    void Note(const std::string& hook) { journal_.push_back(name_ + "." + hook); }
    std::vector<std::string>& journal_;
    std::string name_;
};

class EngineTest : public ::testing::Test {
protected:
    std::vector<std::string> journal; // outlives the engine, whose shutdown still journals
    Engine engine;

    // Outside a scene build, and on an active object, Awake and OnEnable have already run when
    // this returns, so their lines are in the journal before the first Tick.
    Recorder& AddRecorder(SceneObject& object, const std::string& name) {
        return object.AddComponent<Recorder>(journal, name);
    }
    void Tick(int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            engine.Tick(kFrame);
        }
    }
};

TEST_F(EngineTest, LifecycleRunsInOrderAndComponentsInCreationOrder) {
    SceneObject& first = engine.CreateObject("first");
    AddRecorder(first, "a");
    SceneObject& second = engine.CreateObject("second");
    AddRecorder(second, "b");
    EXPECT_EQ(journal,
              (std::vector<std::string>{"a.Awake", "a.OnEnable", "b.Awake", "b.OnEnable"}));

    journal.clear();
    Tick();
    // The passes go across all components: both Starts come before the first Update, and both
    // Updates before the first LateUpdate.
    EXPECT_EQ(journal, (std::vector<std::string>{"a.Start", "b.Start", "a.Update", "b.Update",
                                                 "a.LateUpdate", "b.LateUpdate"}));
    journal.clear();
    Tick();
    // Start belongs to the first frame only.
    EXPECT_EQ(journal,
              (std::vector<std::string>{"a.Update", "b.Update", "a.LateUpdate", "b.LateUpdate"}));
}

// A probe that writes one journal line from each step of the frame.
class FrameProbe : public Component {
public:
    explicit FrameProbe(std::vector<std::string>& journal) : journal_(journal) {}

protected:
    // Both routines run up to their first wait here and write nothing yet, since each waits before
    // it writes.
    void Start() override {
        StartRoutine(EveryFrame());
        StartRoutine(AtEndOfFrame());
    }
    void Update() override { journal_.push_back("Update"); }
    void LateUpdate() override { journal_.push_back("LateUpdate"); }

private:
    // Never returns by itself. It runs for as long as its component does, one line each frame.
    Routine EveryFrame() {
        for (;;) {
            co_await NextFrame{};
            journal_.push_back("Routine");
        }
    }
    Routine AtEndOfFrame() {
        for (;;) {
            co_await WaitEndOfFrame{};
            journal_.push_back("EndOfFrame");
        }
    }
    std::vector<std::string>& journal_;
};

TEST_F(EngineTest, FrameStepsRunInTheDocumentedOrder) {
    SceneObject& object = engine.CreateObject("probe");
    object.AddComponent<FrameProbe>(journal);
    engine.AddFrameSystem(FramePhase::Animate, [&](Engine&) { journal.push_back("Animate"); });
    engine.SetRenderer([&](Engine&) { journal.push_back("Render"); });
    Tick(); // Start runs here; the routines begin waiting
    // Drops the first frame, in which the routines were only being started, so that a complete
    // ordinary frame is compared.
    journal.clear();
    Tick();
    // A routine waiting for the next frame resumes between Update and LateUpdate, ahead of the
    // Animate systems; one waiting for the end of the frame resumes after rendering.
    EXPECT_EQ(journal, (std::vector<std::string>{"Update", "Routine", "Animate", "LateUpdate",
                                                 "Render", "EndOfFrame"}));
}

TEST_F(EngineTest, BuildDefersAwakeUntilReferencesAreSet) {
    engine.RegisterScene("Window", [&](Scene& scene) {
        Recorder& a = AddRecorder(scene.CreateRoot("a"), "a");
        Recorder& b = AddRecorder(scene.CreateRoot("b"), "b");
        // b does not exist yet when a is created, so the link can be made only now. An Awake run
        // at creation would have found it null.
        a.partner = &b;
        EXPECT_TRUE(journal.empty()) << "no hook may run inside the build";
    });
    engine.LoadSceneNow("Window");
    // Once the build is done, each component gets Awake and OnEnable together before the next one
    // gets its turn.
    EXPECT_EQ(journal, (std::vector<std::string>{"a.Awake(partner)", "a.OnEnable", "b.Awake",
                                                 "b.OnEnable"}));
}

TEST_F(EngineTest, InactiveObjectAwakesAtFirstActivationAndTogglesEnable) {
    SceneObject& parent = engine.CreateObject("parent");
    SceneObject& child = parent.CreateChild("child");
    // Switched off before the component is added, so adding it runs no hook at all.
    child.SetActive(false);
    AddRecorder(child, "c");
    EXPECT_TRUE(journal.empty());

    child.SetActive(true);
    EXPECT_EQ(journal, (std::vector<std::string>{"c.Awake", "c.OnEnable"}));
    journal.clear();
    parent.SetActive(false);
    EXPECT_FALSE(child.ActiveInHierarchy());
    // Switching the parent off leaves the child's own flag alone, so the child comes back when the
    // parent does.
    EXPECT_TRUE(child.ActiveSelf());
    Tick();
    parent.SetActive(true);
    // The frame ran while the parent was off, so only the two switches show. Awake is not repeated
    // on the second activation.
    EXPECT_EQ(journal, (std::vector<std::string>{"c.OnDisable", "c.OnEnable"}))
        << "an inactive component gets neither Start nor Update";
}

TEST_F(EngineTest, DisabledComponentGetsNoUpdateButAwakes) {
    SceneObject& object = engine.CreateObject("o");
    Recorder& recorder = AddRecorder(object, "r");
    // The component was enabled when added, so Awake and OnEnable have run by now; the journal is
    // cleared to look only at what follows.
    recorder.SetEnabled(false);
    journal.clear();
    Tick();
    EXPECT_TRUE(journal.empty());
    recorder.SetEnabled(true);
    Tick();
    // Start was put off while the component was disabled and comes in the first frame it is
    // enabled, before its first Update.
    EXPECT_EQ(journal,
              (std::vector<std::string>{"r.OnEnable", "r.Start", "r.Update", "r.LateUpdate"}));
}

TEST_F(EngineTest, DestroyIsDeferredToTheEndOfTheFrameAndTakesChildren) {
    SceneObject& parent = engine.CreateObject("parent");
    SceneObject& child = parent.CreateChild("child");
    AddRecorder(parent, "p");
    AddRecorder(child, "c");
    // A Ref turns false when its object is gone, so it can be tested after the destruction, where
    // a plain reference would dangle.
    Ref<SceneObject> childRef = child.Self();
    Ref<SceneObject> parentRef = parent.Self();
    Tick();
    journal.clear();

    engine.Destroy(parent);
    engine.Destroy(child); // destroying a child of a destroyed object is harmless
    EXPECT_TRUE(childRef) << "still there until the frame ends";
    Tick();
    // The doomed objects take part in the whole frame first. Then they go parent before child,
    // each with OnDisable before OnDestroy, and the second request for the child adds no second
    // pair of hooks.
    EXPECT_EQ(journal, (std::vector<std::string>{"p.Update", "c.Update", "p.LateUpdate",
                                                 "c.LateUpdate", "p.OnDisable", "p.OnDestroy",
                                                 "c.OnDisable", "c.OnDestroy"}));
    EXPECT_FALSE(childRef);
    EXPECT_FALSE(parentRef);
    journal.clear();
    Tick();
    EXPECT_TRUE(journal.empty());
}

// A recorder that runs a one-off action from its Start or Update, to change which
// components are active while a pass of the frame is under way.
class Switcher : public Recorder {
public:
    using Recorder::Recorder;
    // Runs once, right after this component has noted its Start.
    std::function<void()> onStart;
    // Runs once, right after this component has noted its Update, and so in the middle of the
    // Update pass.
    std::function<void()> onUpdate;

protected:
    void Start() override {
        Recorder::Start();
        RunOnce(onStart);
    }
    void Update() override {
        Recorder::Update();
        RunOnce(onUpdate);
    }

private:
    static void RunOnce(std::function<void()>& action) {
        if (action) {
            // The action is moved out and its slot cleared before it runs, so it happens only once
            // and may even set a new action without destroying itself. The explicit null is needed
            // because a moved-from std::function is not guaranteed to be empty.
            const std::function<void()> run = std::move(action);
            action = nullptr;
            run();
        }
    }
};

// Three objects a, b, c created in that order, each with a switcher of its name; the
// case arranges them, and the journal of each of the next two frames is what a walk over
// every component in creation order, checking each at its turn, gives.
struct MidPassCase {
    std::string name;
    // Called after a first frame, when a, b and c have had their Start. It sets up the actions and
    // may switch or add components; what that writes is cleared before the first compared frame.
    std::function<void(Engine&, std::vector<Switcher*>&, std::vector<std::string>&)> arrange;
    // One string for each of the two frames, its journal lines joined with single spaces.
    std::vector<std::string> frames;
};

class EngineMidPassTest : public ::testing::TestWithParam<MidPassCase> {};

TEST_P(EngineMidPassTest, ComponentsTurnedOnOrOffDuringAPassAreSeenAtTheirTurn) {
    // Declared before the engine, so it is destroyed after it: components may still write while
    // the engine shuts down.
    std::vector<std::string> journal;
    Engine engine;
    std::vector<Switcher*> switchers;
    for (const char* name : {"a", "b", "c"}) {
        switchers.push_back(&engine.CreateObject(name).AddComponent<Switcher>(journal, name));
    }
    // Gets the Starts out of the way, so that they do not show up in the expected frames.
    engine.Tick(kFrame);
    GetParam().arrange(engine, switchers, journal);
    std::vector<std::string> frames;
    for (int frame = 0; frame < 2; ++frame) {
        // Also removes the hooks that arrange itself set off, such as the OnDisable of a component
        // it switched off.
        journal.clear();
        engine.Tick(kFrame);
        std::string joined;
        for (const std::string& line : journal) {
            joined += (joined.empty() ? "" : " ") + line;
        }
        frames.push_back(joined);
    }
    EXPECT_EQ(frames, GetParam().frames);
}

// In each case the second frame shows the settled state, because the actions run only once.
// Together the cases fix one rule: a component is judged when its turn in a pass comes, not when
// the pass begins.
INSTANTIATE_TEST_SUITE_P(
    Cases, EngineMidPassTest,
    ::testing::Values(
        MidPassCase{"Untouched",
                    [](Engine&, std::vector<Switcher*>&, std::vector<std::string>&) {},
                    {"a.Update b.Update c.Update a.LateUpdate b.LateUpdate c.LateUpdate",
                     "a.Update b.Update c.Update a.LateUpdate b.LateUpdate c.LateUpdate"}},
        MidPassCase{"EarlierDisablesLater",
                    [](Engine&, std::vector<Switcher*>& s, std::vector<std::string>&) {
                        // The switch takes effect at once, within a's Update. c has not had its
                        // turn yet and so misses Update and LateUpdate.
                        s[0]->onUpdate = [c = s[2]] { c->SetEnabled(false); };
                    },
                    {"a.Update c.OnDisable b.Update a.LateUpdate b.LateUpdate",
                     "a.Update b.Update a.LateUpdate b.LateUpdate"}},
        MidPassCase{"LaterEnablesEarlier",
                    [](Engine&, std::vector<Switcher*>& s, std::vector<std::string>&) {
                        s[0]->SetEnabled(false);
                        // a's turn in the Update pass is over when c enables it, so a gets no
                        // Update in this frame, but it is in time for the LateUpdate pass.
                        s[2]->onUpdate = [a = s[0]] { a->SetEnabled(true); };
                    },
                    {"b.Update c.Update a.OnEnable a.LateUpdate b.LateUpdate c.LateUpdate",
                     "a.Update b.Update c.Update a.LateUpdate b.LateUpdate c.LateUpdate"}},
        MidPassCase{"EarlierActivatesLaterObject",
                    [](Engine&, std::vector<Switcher*>& s, std::vector<std::string>&) {
                        s[2]->Object().SetActive(false);
                        // The other way round from enabling an earlier one: c's turn is still to
                        // come, so it gets its Update in the same frame.
                        s[0]->onUpdate = [c = s[2]] { c->Object().SetActive(true); };
                    },
                    {"a.Update c.OnEnable b.Update c.Update a.LateUpdate b.LateUpdate c.LateUpdate",
                     "a.Update b.Update c.Update a.LateUpdate b.LateUpdate c.LateUpdate"}},
        MidPassCase{"SelfDisableAndLaterReenable",
                    [](Engine&, std::vector<Switcher*>& s, std::vector<std::string>&) {
                        s[1]->onUpdate = [b = s[1]] { b->SetEnabled(false); };
                        // b is off for only part of the pass. It has had its Update and is on
                        // again before LateUpdate begins, so it misses nothing.
                        s[2]->onUpdate = [b = s[1]] { b->SetEnabled(true); };
                    },
                    {"a.Update b.Update b.OnDisable c.Update b.OnEnable a.LateUpdate "
                     "b.LateUpdate c.LateUpdate",
                     "a.Update b.Update c.Update a.LateUpdate b.LateUpdate c.LateUpdate"}},
        MidPassCase{
            "CreatedDuringUpdateStartsNextFrame",
            [](Engine& engine, std::vector<Switcher*>& s, std::vector<std::string>& journal) {
                s[0]->onUpdate = [&engine, &journal] {
                    // Awake and OnEnable run inside a's Update, but the Start pass of this frame
                    // is over. Without a Start there is no Update or LateUpdate either, so d joins
                    // fully in the next frame.
                    engine.CreateObject("d").AddComponent<Switcher>(journal, "d");
                };
            },
            {"a.Update d.Awake d.OnEnable b.Update c.Update a.LateUpdate b.LateUpdate "
             "c.LateUpdate",
             "d.Start a.Update b.Update c.Update d.Update "
             "a.LateUpdate b.LateUpdate c.LateUpdate d.LateUpdate"}},
        MidPassCase{"DestroyedDuringUpdateGoesAtTheEndOfTheFrame",
                    [](Engine& engine, std::vector<Switcher*>& s, std::vector<std::string>&) {
                        // Unlike a disabled component, a destroyed one still gets its Update and
                        // LateUpdate in this frame, even though its turn comes after the call.
                        s[0]->onUpdate = [&engine, b = s[1]] { engine.Destroy(b->Object()); };
                    },
                    {"a.Update b.Update c.Update a.LateUpdate b.LateUpdate c.LateUpdate "
                     "b.OnDisable b.OnDestroy",
                     "a.Update c.Update a.LateUpdate c.LateUpdate"}},
        MidPassCase{"StartEnablesAnEarlierOneThatStartsNextFrame",
                    [](Engine& engine, std::vector<Switcher*>&, std::vector<std::string>& journal) {
                        // x comes before y in creation order, so its turn in the Start pass has
                        // gone by when y's Start enables it. x gets OnEnable at once, then waits
                        // for the next frame's Start before its first Update.
                        Switcher& x = engine.CreateObject("x").AddComponent<Switcher>(journal, "x");
                        x.SetEnabled(false);
                        Switcher& y = engine.CreateObject("y").AddComponent<Switcher>(journal, "y");
                        y.onStart = [&x] { x.SetEnabled(true); };
                    },
                    {"y.Start x.OnEnable a.Update b.Update c.Update y.Update a.LateUpdate "
                     "b.LateUpdate c.LateUpdate y.LateUpdate",
                     "x.Start a.Update b.Update c.Update x.Update y.Update a.LateUpdate "
                     "b.LateUpdate c.LateUpdate x.LateUpdate y.LateUpdate"}}),
    [](const ::testing::TestParamInfo<MidPassCase>& param) { return param.param.name; });

// Destroys another object from its Update, and starts a routine on it first.
class Killer : public Component {
public:
    // Set by the test after creation; while it is empty, Update does nothing.
    Ref<SceneObject> victim;

protected:
    void Update() override {
        // Destruction waits for the end of the frame. In later frames Get gives null, so the
        // object is not destroyed twice.
        if (SceneObject* target = victim.Get()) {
            GetEngine().Destroy(*target);
        }
    }
};

// Waits once, counted in the engine's scaled time, and records how often and in which frame it
// resumed.
class Waiter : public Component {
public:
    int resumed = 0;
    // Read when Start begins the wait, so a test has to change it before the first Tick.
    double seconds = 0.1;
    std::vector<std::uint64_t> frames;

protected:
    void Start() override { StartRoutine(Wait()); }

private:
    Routine Wait() {
        co_await WaitSeconds{seconds};
        ++resumed;
        frames.push_back(GetEngine().FrameCount());
    }
};

TEST_F(EngineTest, RoutineWaitingSecondsResumesOnTheFirstFrameAtOrAfterTheTime) {
    Waiter& waiter = engine.CreateObject("w").AddComponent<Waiter>();
    Tick(); // Start at t = 1/60; waits until 1/60 + 0.1
    // Six frames have now run and the time is 6/60 s, still short of the 7/60 s at which the wait
    // ends.
    Tick(5);
    EXPECT_EQ(waiter.resumed, 0);
    Tick();
    ASSERT_EQ(waiter.resumed, 1);
    // The wait began in frame 1 and 0.1 s is six frames, so it ends in frame 7.
    EXPECT_EQ(waiter.frames.front(), 7u);
    EXPECT_EQ(engine.RunningRoutineCount(), 0u);
}

TEST_F(EngineTest, TimeScaleZeroPausesScaledWaits) {
    Waiter& waiter = engine.CreateObject("w").AddComponent<Waiter>();
    Tick();
    // Scaled time stands still from here on. The 60 frames that follow would otherwise be ten
    // times what the wait needs.
    engine.SetTimeScale(0.0);
    Tick(60);
    EXPECT_EQ(waiter.resumed, 0);
    // The scaled step is zero, while the unscaled one keeps the real length of the frame.
    EXPECT_DOUBLE_EQ(engine.DeltaTime(), 0.0);
    EXPECT_DOUBLE_EQ(engine.UnscaledDeltaTime(), kFrame);
    engine.SetTimeScale(1.0);
    // The pause did not use up any of the wait: it still needs its full six frames.
    Tick(6);
    EXPECT_EQ(waiter.resumed, 1);
}

TEST_F(EngineTest, RoutineDiesWithItsObject) {
    SceneObject& object = engine.CreateObject("w");
    Waiter& waiter = object.AddComponent<Waiter>();
    // 10 s is 600 frames, so the wait cannot end by itself before the object is destroyed.
    waiter.seconds = 10.0;
    Tick();
    EXPECT_EQ(engine.RunningRoutineCount(), 1u);
    Killer& killer = engine.CreateObject("k").AddComponent<Killer>();
    killer.victim = object.Self();
    // The killer's first Update comes in this frame, and the victim goes at the end of it, taking
    // its waiting routine along.
    Tick();
    EXPECT_EQ(engine.RunningRoutineCount(), 0u);
    Tick(700); // long past the wait: nothing may resume into the freed component
}

// Runs a scripted routine from Awake and journals each step with the frame number.
class Stepper : public Component {
public:
    explicit Stepper(std::vector<std::string>& journal) : journal_(journal) {}

protected:
    // Started from Awake, so the routine already runs while the scene is being brought up, before
    // the frame's other steps.
    void Awake() override { StartRoutine(Steps()); }

private:
    // "eof@2" means the step after an end-of-frame wait ran in frame 2.
    void Note(const std::string& what) {
        journal_.push_back(what + "@" + std::to_string(GetEngine().FrameCount()));
    }
    // Each wait begins where the one before it left off. After "eof@2" the routine is already at
    // the end of frame 2, so waiting for the end of the frame again leads to frame 3 and not to a
    // second resume in the same frame.
    Routine Steps() {
        Note("begin");
        co_await WaitEndOfFrame{};
        Note("eof");
        co_await NextFrame{};
        Note("next");
        co_await WaitEndOfFrame{};
        Note("eof");
        co_await WaitEndOfFrame{};
        Note("eof");
        // The condition is already being waited on from frame 3, but holds first in frame 6.
        co_await WaitUntil{[this] { return GetEngine().FrameCount() >= 6; }};
        Note("until");
    }
    std::vector<std::string>& journal_;
};

TEST_F(EngineTest, EachKindOfWaitResumesWhereDocumented) {
    engine.RegisterScene(
        "S", [&](Scene& scene) { scene.CreateRoot("s").AddComponent<Stepper>(journal); });
    engine.LoadSceneAdditive("S"); // built in frame 1's early step
    // Eight frames go beyond the last step in frame 6, so a step that ran twice or too late would
    // show.
    Tick(8);
    EXPECT_EQ(journal, (std::vector<std::string>{"begin@1", "eof@1", "next@2", "eof@2", "eof@3",
                                                 "until@6"}));
}

TEST_F(EngineTest, StartedRoutineRunsUntilItsFirstWaitBeforeStartReturns) {
    struct Immediate : Component {
        int steps = 0;
        Routine Run() {
            ++steps;
            co_await NextFrame{};
            ++steps;
        }
    };
    Immediate& component = engine.CreateObject("i").AddComponent<Immediate>();
    component.StartRoutine(component.Run());
    // The first part ran inside StartRoutine itself, with no Tick so far. A caller must expect the
    // routine's first effects before the call returns.
    EXPECT_EQ(component.steps, 1);
    Tick();
    EXPECT_EQ(component.steps, 2);
}

TEST_F(EngineTest, StopAllRoutinesStopsThemBeforeTheyResume) {
    Waiter& waiter = engine.CreateObject("w").AddComponent<Waiter>();
    Tick();
    waiter.StopAllRoutines();
    // The wait would have ended in frame 7, so 20 more frames would bring out a routine that had
    // survived.
    Tick(20);
    EXPECT_EQ(waiter.resumed, 0);
    EXPECT_EQ(engine.RunningRoutineCount(), 0u);
}

TEST_F(EngineTest, AdditiveLoadCompletesOnALaterFrame) {
    int built = 0;
    engine.RegisterScene("Main", [&](Scene& scene) {
        ++built;
        scene.CreateRoot("root").CreateChild("child");
        scene.CreateRoot("second");
    });
    // Only asks for the load: the builder has not run, and the scene cannot be found until the
    // next Tick.
    auto operation = engine.LoadSceneAdditive("Main");
    ASSERT_TRUE(operation);
    EXPECT_FALSE(operation->IsDone());
    EXPECT_EQ(engine.FindScene("Main"), nullptr);
    Tick();
    EXPECT_TRUE(operation->IsDone());
    EXPECT_EQ(built, 1);
    Scene* scene = engine.FindScene("Main");
    ASSERT_NE(scene, nullptr);
    // The child is part of the tree but not a root, so two roots are listed, in creation order.
    ASSERT_EQ(scene->RootObjects().size(), 2u);
    EXPECT_EQ(scene->RootObjects()[0]->Name(), "root");
    EXPECT_EQ(engine.ActiveScene(), scene) << "the first scene loaded becomes active";
}

TEST_F(EngineTest, UnknownSceneGivesNoOperationAndAnError) {
    // Has to exist before the call, so that it catches the message.
    LogCapture capture;
    EXPECT_EQ(engine.LoadSceneAdditive("Nowhere"), nullptr);
    EXPECT_TRUE(capture.Contains(LogLevel::Error, "'Nowhere'"));
}

TEST_F(EngineTest, UnloadDestroysTheSceneObjectsOnALaterFrame) {
    engine.RegisterScene("A", [&](Scene& scene) { AddRecorder(scene.CreateRoot("a"), "a"); });
    engine.RegisterScene("B", [](Scene& scene) { scene.CreateRoot("b"); });
    engine.LoadSceneNow("A");
    // A stays loaded next to B; loading a scene this way does not replace the ones already there.
    engine.LoadSceneNow("B");
    journal.clear();
    auto unload = engine.UnloadSceneAsync("A");
    ASSERT_TRUE(unload);
    // The scene disappears from lookups as soon as the unload is asked for, and B becomes active,
    // although A's objects get their last hooks only in the next Tick.
    EXPECT_EQ(engine.FindScene("A"), nullptr);
    EXPECT_EQ(engine.ActiveScene(), engine.FindScene("B"));
    Tick();
    EXPECT_TRUE(unload->IsDone());
    EXPECT_EQ(journal, (std::vector<std::string>{"a.OnDisable", "a.OnDestroy"}));
    EXPECT_EQ(engine.LoadedScenes().size(), 1u);
    // A scene that is no longer loaded gives null instead of an operation, so a caller must check
    // the result.
    EXPECT_EQ(engine.UnloadSceneAsync("A"), nullptr);
    auto release = engine.ReleaseUnusedAssets();
    Tick();
    EXPECT_TRUE(release->IsDone());
}

TEST_F(EngineTest, SettingAnUnloadedSceneActiveThrows) {
    engine.RegisterScene("A", [](Scene&) {});
    Scene* scene = engine.LoadSceneNow("A");
    ASSERT_NE(scene, nullptr);
    engine.UnloadSceneAsync("A");
    // No Tick has come between, so the scene is refused because its unload was requested, not
    // because its objects have been destroyed.
    EXPECT_THROW(engine.SetActiveScene(*scene), std::runtime_error);
}

// A component without hooks, used to have a type to look for.
struct Marker : Component {
    int value = 0;
};

TEST_F(EngineTest, TemplatesBuildTreesAndResolveByNameAndType) {
    // A template pairs a name with a builder. The builder adds its tree under the parent it is
    // given and returns the component that callers get back.
    const Template<Marker> tmpl{"marker", [](SceneObject& parent) -> Marker& {
                                    SceneObject& root = parent.CreateChild("marker");
                                    root.CreateChild("part");
                                    Marker& marker = root.AddComponent<Marker>();
                                    marker.value = 7;
                                    return marker;
                                }};
    engine.Templates().Register(tmpl);
    SceneObject& anchor = engine.CreateObject("anchor");
    auto found = engine.Templates().Find<Marker>("marker");
    ASSERT_TRUE(found);
    // Hands back the very component the builder returned, with the value 7 it had set, and
    // attached under anchor.
    Marker& instance = engine.Instantiate(*found, anchor);
    EXPECT_EQ(instance.value, 7);
    EXPECT_EQ(instance.Object().Parent(), &anchor);
    EXPECT_EQ(anchor.GetComponentsInChildren<Marker>().size(), 1u);
    // The name is registered, but for a Marker. Name and type must both match.
    EXPECT_FALSE(engine.Templates().Find<Recorder>("marker")) << "wrong type finds nothing";
    EXPECT_FALSE(engine.Templates().Find<Marker>("absent"));
}

TEST_F(EngineTest, ComponentLookupsHonourInactiveObjects) {
    SceneObject& root = engine.CreateObject("root");
    SceneObject& hidden = root.CreateChild("hidden");
    hidden.AddComponent<Marker>();
    hidden.SetActive(false);
    // Inactive objects are left out by default; passing true includes them.
    EXPECT_EQ(root.GetComponentInChildren<Marker>(), nullptr);
    EXPECT_NE(root.GetComponentInChildren<Marker>(true), nullptr);
    EXPECT_EQ(root.GetComponentsInChildren<Marker>(true).size(), 1u);
}

TEST_F(EngineTest, WorldTransformsFollowTheParentChain) {
    SceneObject& parent = engine.CreateObject("parent");
    parent.SetLocalPosition({1.0f, 0.0f, 0.0f});
    parent.RotateLocal({0.0f, 0.0f, 1.0f}, 90.0f);
    SceneObject& child = parent.CreateChild("child");
    child.SetLocalPosition({1.0f, 0.0f, 0.0f});
    // The parent's quarter turn about z carries the child's offset (1, 0, 0) to (0, 1, 0); added
    // to the parent's position (1, 0, 0) that gives (1, 1, 0).
    const glm::vec3 world = child.WorldPosition();
    EXPECT_NEAR(world.x, 1.0f, 1e-5f);
    EXPECT_NEAR(world.y, 1.0f, 1e-5f);

    const glm::quat target = glm::angleAxis(glm::radians(30.0f), glm::vec3(1.0f, 0.0f, 0.0f));
    child.SetWorldRotation(target);
    const glm::quat back = child.WorldRotation();
    // A quaternion and its negative are the same rotation, so the dot product may be 1 or -1 and
    // only its size is compared.
    EXPECT_NEAR(std::abs(glm::dot(back, target)), 1.0f, 1e-5f);
    // The setter must undo the parent's transform: the offset (4, 5, 0) from the parent, turned
    // back by 90 degrees, is the local position (5, -4, 0).
    child.SetWorldPosition({5.0f, 5.0f, 0.0f});
    EXPECT_NEAR(child.WorldPosition().x, 5.0f, 1e-4f);
    EXPECT_NEAR(child.WorldPosition().y, 5.0f, 1e-4f);
}

TEST_F(EngineTest, RandomIsSeedableAndStaysInRange) {
    Engine other;
    engine.SeedRandom(42);
    other.SeedRandom(42);
    for (int i = 0; i < 100; ++i) {
        const int value = engine.RandomRange(3, 9);
        // Two engines with the same seed give the same sequence, so each has its own generator and
        // drawing from one does not disturb the other.
        EXPECT_EQ(value, other.RandomRange(3, 9));
        EXPECT_GE(value, 3);
        // The upper bound is excluded: the range 3, 9 gives 3 to 8.
        EXPECT_LT(value, 9);
    }
    // With equal bounds there is no value below the upper one, and the bound itself comes back.
    EXPECT_EQ(engine.RandomRange(5, 5), 5);
}

TEST_F(EngineTest, QueuedTouchesBecomeTheNextFramesInputWithDeltas) {
    Input& input = engine.GetInput();
    input.QueueTouch(3, TouchPhase::Began, {100.0f, 200.0f});
    Tick();
    ASSERT_EQ(input.Touches().size(), 1u);
    // A new touch has no earlier position, so its delta is zero.
    EXPECT_EQ(input.Touches()[0].deltaPosition, glm::vec2(0.0f));
    input.QueueTouch(3, TouchPhase::Moved, {100.0f, 260.0f});
    Tick();
    ASSERT_EQ(input.Touches().size(), 1u);
    // The delta is taken from the same finger's position in the frame before: 260 less 200 in y.
    EXPECT_EQ(input.Touches()[0].deltaPosition, glm::vec2(0.0f, 60.0f));
    EXPECT_NEAR(input.Touches()[0].deltaTime, kFrame, 1e-6);
    Tick();
    // Nothing was queued for this frame, so the list is empty although the finger never ended. The
    // source has to queue a held finger again in each frame.
    EXPECT_TRUE(input.Touches().empty());
    input.QueueBackKey();
    Tick();
    EXPECT_TRUE(input.BackKeyDown());
    Tick();
    // A key counts as down for the one frame that follows its queueing.
    EXPECT_FALSE(input.BackKeyDown());
    input.QueueKey(Key::Space);
    Tick();
    EXPECT_TRUE(input.KeyDown(Key::Space));
    EXPECT_FALSE(input.KeyDown(Key::Enter));
    // Each key is tracked apart: Space sets neither Enter nor the back key.
    EXPECT_FALSE(input.BackKeyDown());
    Tick();
    EXPECT_FALSE(input.KeyDown(Key::Space));
}

TEST_F(EngineTest, PadHitsArriveForOneFrameInOrder) {
    Input& input = engine.GetInput();
    input.QueuePadHit({PadSource::Keyboard, 36, 100});
    input.QueuePadHit({PadSource::Midi, 38, 64});
    // Queued hits stay out of sight until the next frame begins.
    EXPECT_TRUE(input.PadHits().empty());
    Tick();
    ASSERT_EQ(input.PadHits().size(), 2u);
    // Hits from different sources share one list and keep the order in which they were queued.
    EXPECT_EQ(input.PadHits()[0].note, 36);
    EXPECT_EQ(input.PadHits()[1].source, PadSource::Midi);
    EXPECT_EQ(input.PadHits()[1].velocity, 64);
    Tick();
    EXPECT_TRUE(input.PadHits().empty());
}

TEST_F(EngineTest, ServicesKeepTheirFlags) {
    EXPECT_EQ(engine.Platform(), RuntimePlatform::Headless);
    EXPECT_FALSE(engine.QuitRequested());
    engine.Quit();
    // Quit only raises a flag. The engine goes on working, and it is up to the loop around it to
    // stop.
    EXPECT_TRUE(engine.QuitRequested());
    engine.SetRunInBackground(false);
    EXPECT_FALSE(engine.RunInBackground());
    // No screen size was set here, so this is the width an engine starts with.
    EXPECT_EQ(engine.Screen().width, 1080);
}

} // namespace
} // namespace tamboro::platform
