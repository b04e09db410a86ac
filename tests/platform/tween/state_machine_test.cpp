/*
 * Checks a state machine whose states are components on the child objects of its own object, with
 * at most one state current and active at a time. The states write their hooks into a journal, so
 * the tests can compare the exact order of exit, disable, enable and enter. The fixture builds one
 * machine with three states; the set-up tests at the end build their own, because there the order
 * of building and awaking is what matters.
 */
#include "platform/log.h"
#include "platform/tween.h"

#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace tamboro::platform {
namespace {

// Journals "<name>.<hook>" for its state hooks and its object's activity.
class JournalState : public State {
public:
    // The journal is held by reference, so it has to outlive the states. The tests declare it
    // before the engine for that reason.
    JournalState(std::vector<std::string>& journal, std::string name)
        : journal_(journal), name_(std::move(name)) {}

    std::function<void()> onEnter; // extra work on entering, for the re-entrancy tests

protected:
    void OnEnable() override { Note("OnEnable"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnEnter() override {
        // The suffix records whether the state was current at the moment of the call. An entering
        // state already is, while the expected "a.OnExit" without a suffix shows that the machine
        // lets go of a state before its exit hook runs.
        Note(std::string("OnEnter") + (IsCurrent() ? "(current)" : ""));
        if (onEnter) {
            onEnter();
        }
    }
    void OnExit() override { Note(std::string("OnExit") + (IsCurrent() ? "(current)" : "")); }

private:
    void Note(const std::string& hook) { journal_.push_back(name_ + "." + hook); }
    std::vector<std::string>& journal_;
    std::string name_;
};

class StateMachineTest : public ::testing::Test {
protected:
    StateMachineTest() {
        // Built the way scenes are: children exist by the time the machine awakes.
        const Engine::BuildScope scope(engine);
        SceneObject& root = engine.CreateObject("popups");
        machine = &root.AddComponent<StateMachine>();
        a = &AddState(root, "a");
        root.CreateChild("backdrop"); // not a state: skipped by indexes
        b = &AddState(root, "b");
        c = &AddState(root, "c");
    }

    JournalState& AddState(SceneObject& parent, const std::string& name) {
        return parent.CreateChild(name).AddComponent<JournalState>(journal, name);
    }
    // Reads the object's own flag, which can be set while an inactive parent still keeps the
    // object from being active.
    static bool Active(const State* state) { return state->Object().ActiveSelf(); }

    std::vector<std::string> journal;
    Engine engine;
    StateMachine* machine = nullptr;
    JournalState* a = nullptr;
    JournalState* b = nullptr;
    JournalState* c = nullptr;
};

TEST_F(StateMachineTest, StatesStartInactiveWithNoneCurrent) {
    EXPECT_EQ(machine->CurrentState(), nullptr);
    EXPECT_FALSE(Active(a));
    EXPECT_FALSE(Active(b));
    EXPECT_FALSE(Active(c));
    EXPECT_TRUE(journal.empty()); // the states never became active, so no hooks ran
    EXPECT_EQ(machine->States(), (std::vector<State*>{a, b, c}));
    EXPECT_EQ(a->Machine(), machine);
}

TEST_F(StateMachineTest, ChangingStateExitsTheOldAndEntersTheNew) {
    machine->ChangeState(a);
    // The object is activated before the state is entered, and leaving runs the other way round:
    // exit first, then disable. The old state has finished both steps before the new one begins.
    EXPECT_EQ(journal, (std::vector<std::string>{"a.OnEnable", "a.OnEnter(current)"}));
    journal.clear();

    machine->ChangeState(b);
    EXPECT_EQ(journal, (std::vector<std::string>{"a.OnExit", "a.OnDisable", "b.OnEnable",
                                                 "b.OnEnter(current)"}));
    EXPECT_EQ(machine->CurrentState(), b);
    EXPECT_TRUE(b->IsCurrent());
    EXPECT_FALSE(a->IsCurrent());
    EXPECT_FALSE(Active(a));
    EXPECT_TRUE(Active(b));
}

TEST_F(StateMachineTest, AChangeToTheCurrentStateIsIgnored) {
    machine->ChangeState(b);
    journal.clear();
    machine->ChangeState(b);
    EXPECT_TRUE(journal.empty());
    EXPECT_TRUE(Active(b));
}

TEST_F(StateMachineTest, ExitingLeavesNoneCurrent) {
    // The two ways of leaving, ExitState and a change to null, must give the same journal. Each
    // round enters c afresh, so the second one does not depend on leftovers from the first.
    for (const bool byNull : {false, true}) {
        machine->ChangeState(c);
        journal.clear();
        if (byNull) {
            machine->ChangeState(nullptr);
        } else {
            machine->ExitState();
        }
        EXPECT_EQ(journal, (std::vector<std::string>{"c.OnExit", "c.OnDisable"}));
        EXPECT_EQ(machine->CurrentState(), nullptr);
        EXPECT_FALSE(Active(c));
        journal.clear();
        machine->ExitState(); // nothing to exit
        EXPECT_TRUE(journal.empty());
    }
}

TEST_F(StateMachineTest, IndexesCountOnlyChildStatesInChildOrder) {
    // The children are a, backdrop, b and c. Index 1 is b because the backdrop has no state and is
    // not counted.
    machine->ChangeStateAt(1);
    EXPECT_EQ(machine->CurrentState(), b);
    EXPECT_EQ(machine->StateAt(2), c);
    EXPECT_EQ(machine->StateAt(3), nullptr);

    LogCapture capture;
    // Three states have indexes 0 to 2. Index 3 gives null from StateAt, while ChangeStateAt logs
    // an error and leaves b current.
    machine->ChangeStateAt(3);
    EXPECT_EQ(machine->CurrentState(), b);
    EXPECT_TRUE(capture.Contains(LogLevel::Error,
                                 "State machine 'popups' has no state at index [3] (3 states)"));
}

TEST_F(StateMachineTest, AStateOfAnotherMachineIsRefused) {
    SceneObject& other = engine.CreateObject("other");
    other.AddComponent<StateMachine>();
    JournalState& stranger = AddState(other, "stranger");
    machine->ChangeState(a);
    journal.clear();

    LogCapture capture;
    // The refusal comes before any change: a stays current, and no exit or enter hook runs.
    machine->ChangeState(&stranger);
    EXPECT_EQ(machine->CurrentState(), a);
    EXPECT_TRUE(journal.empty());
    EXPECT_TRUE(capture.Contains(LogLevel::Error, "State machine 'popups' cannot change to "
                                                  "'stranger': it is not one of its child states"));
}

TEST_F(StateMachineTest, AChangeAskedForWhileEnteringRunsAfterTheChangeInProgress) {
    // The callback asks for c while the change from a to b is still running. State b is fully
    // entered before it is exited, so each state still gets its hooks in pairs.
    b->onEnter = [this] { machine->ChangeState(c); };
    machine->ChangeState(a);
    journal.clear();
    machine->ChangeState(b);
    EXPECT_EQ(journal, (std::vector<std::string>{"a.OnExit", "a.OnDisable", "b.OnEnable",
                                                 "b.OnEnter(current)", "b.OnExit", "b.OnDisable",
                                                 "c.OnEnable", "c.OnEnter(current)"}));
    EXPECT_EQ(machine->CurrentState(), c);
}

TEST_F(StateMachineTest, ADestroyedCurrentStateLeavesNoneCurrent) {
    machine->ChangeState(a);
    engine.Destroy(a->Object());
    engine.Tick(0.1);
    EXPECT_EQ(machine->CurrentState(), nullptr);
    EXPECT_EQ(machine->States(), (std::vector<State*>{b, c}));
    // Cleared only now, so that hooks run by the destruction do not count. The next change then
    // shows no exit for the destroyed state.
    journal.clear();
    machine->ChangeState(b);
    EXPECT_EQ(journal, (std::vector<std::string>{"b.OnEnable", "b.OnEnter(current)"}));
}

TEST_F(StateMachineTest, PressingLabelsOpensOneEntryAtATime) {
    // A group of label entries: pressing a label opens its entry and closes any other;
    // pressing the open entry's label closes it.
    const auto press = [this](State* entry) {
        if (entry->IsCurrent()) {
            machine->ExitState();
        } else {
            machine->ChangeState(entry);
        }
    };
    press(a);
    EXPECT_EQ(machine->CurrentState(), a);
    press(b);
    EXPECT_EQ(machine->CurrentState(), b);
    EXPECT_FALSE(Active(a));
    press(b);
    EXPECT_EQ(machine->CurrentState(), nullptr);
    EXPECT_FALSE(Active(b));
}

TEST_F(StateMachineTest, AClosingTweenCanHandOverToTheNextState) {
    // A popup plays its closing slide before the next one opens, as the popup menu does.
    SceneObject& panel = a->Object().CreateChild("panel");
    machine->ChangeState(a);
    journal.clear();
    // The panel is a child of state a, so the completion callback switches off the parent of the
    // very object that was being moved.
    Tweens::MoveLocal(panel, {0, -800, 0}, 0.3f)
        .Curve(Ease::OutBack)
        .OnComplete([this] { machine->ChangeState(b); })
        .Start();
    // Two ticks cover 0.2 s of the 0.3 s slide, so a is still current. The third one ends it, and
    // the callback changes the state within that tick.
    engine.Tick(0.1);
    engine.Tick(0.1);
    EXPECT_EQ(machine->CurrentState(), a);
    engine.Tick(0.1);
    EXPECT_EQ(machine->CurrentState(), b);
    // The curve overshoots on its way but ends at exactly 1, so the panel lands exactly on its
    // target.
    EXPECT_EQ(panel.LocalPosition().y, -800.0f);
    EXPECT_EQ(journal, (std::vector<std::string>{"a.OnExit", "a.OnDisable", "b.OnEnable",
                                                 "b.OnEnter(current)"}));
}

TEST(StateMachineSetupTest, TheInitialStateIsEnteredWhenTheMachineAwakes) {
    std::vector<std::string> journal;
    Engine engine;
    JournalState* second = nullptr;
    {
        // The initial index and both children are set after the machine is added. The scope holds
        // back its awaking until they are in place, and closing it enters the state at index 1,
        // the second child.
        const Engine::BuildScope scope(engine);
        SceneObject& root = engine.CreateObject("toggle");
        StateMachine& machine = root.AddComponent<StateMachine>();
        machine.initialState = 1;
        root.CreateChild("on").AddComponent<JournalState>(journal, "on");
        second = &root.CreateChild("off").AddComponent<JournalState>(journal, "off");
    }
    EXPECT_TRUE(second->IsCurrent());
    EXPECT_EQ(journal, (std::vector<std::string>{"off.OnEnable", "off.OnEnter(current)"}));
}

TEST(StateMachineSetupTest, StatesThatAwokeBeforeTheMachineAreSwitchedOff) {
    // Children made before the machine component: they awake active, then the machine's
    // Awake switches them off.
    std::vector<std::string> journal;
    Engine engine;
    SceneObject& root = engine.CreateObject("selector");
    JournalState& only = root.CreateChild("only").AddComponent<JournalState>(journal, "only");
    // With no build scope, the machine awakes inside this call and finds a child that is already
    // active.
    StateMachine& machine = root.AddComponent<StateMachine>();
    EXPECT_FALSE(only.Object().ActiveSelf());
    // Being switched on and off is not the same as being entered and exited: the state was never
    // current, so neither OnEnter nor OnExit appears.
    EXPECT_EQ(journal, (std::vector<std::string>{"only.OnEnable", "only.OnDisable"}));
    EXPECT_EQ(machine.CurrentState(), nullptr);
}

TEST(StateMachineSetupTest, AMachineOnAnInactiveObjectStillChangesState) {
    // Asked before it has awoken: it sets its states up first.
    std::vector<std::string> journal;
    Engine engine;
    SceneObject& root = engine.CreateObject("hidden");
    root.SetActive(false);
    StateMachine& machine = root.AddComponent<StateMachine>();
    JournalState& first = root.CreateChild("first").AddComponent<JournalState>(journal, "first");
    JournalState& second = root.CreateChild("second").AddComponent<JournalState>(journal, "second");
    // The parent is inactive, so the chosen state gets its own flag set and is entered, but
    // OnEnable has to wait. The other state is switched off at the same time.
    machine.ChangeState(&second);
    EXPECT_FALSE(first.Object().ActiveSelf());
    EXPECT_TRUE(second.Object().ActiveSelf());
    EXPECT_EQ(journal, std::vector<std::string>{"second.OnEnter(current)"});
    journal.clear();
    root.SetActive(true); // the machine awakes; its current state stays
    EXPECT_EQ(machine.CurrentState(), &second);
    // OnEnable arrives now that the whole branch is active. OnEnter is missing because the state
    // was entered before and is not entered again when the machine awakes.
    EXPECT_EQ(journal, std::vector<std::string>{"second.OnEnable"});
}

} // namespace
} // namespace tamboro::platform
