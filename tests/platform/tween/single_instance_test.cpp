/*
 * Checks the base class that gives a component type one registered instance, reachable through a
 * static accessor. Two test types cover the two policies for a second instance: the default keeps
 * the first, Replaces hands over to the newest. The registration is shared by a whole type and
 * outlives a single engine, so each test ends by freeing the engine and checking that nothing is
 * left registered.
 */
#include "platform/log.h"
#include "platform/tween.h"

#include <gtest/gtest.h>
#include <memory>

namespace tamboro::platform {
namespace {

// Each test type counts its registrations; the first keeps the first instance, the second
// lets the newest one win.
class Hub : public SingleInstance<Hub> {
public:
    int registrations = 0;

protected:
    void OnRegistration() override { ++registrations; }
};

class Window : public SingleInstance<Window, SecondInstance::Replaces> {
public:
    int registrations = 0;

protected:
    void OnRegistration() override { ++registrations; }
};

class SingleInstanceTest : public ::testing::Test {
protected:
    // The engine is freed here and not by the fixture's destructor, so that the checks can run
    // after its components are gone. A registration left behind would point to freed memory and
    // reach the next test in the same process.
    void TearDown() override {
        engine.reset();
        // Freeing the engine frees the instances, which unregister.
        EXPECT_EQ(Hub::Instance(), nullptr);
        EXPECT_EQ(Window::Instance(), nullptr);
    }
    std::unique_ptr<Engine> engine = std::make_unique<Engine>();
};

TEST_F(SingleInstanceTest, RegistersWhenItAwakesAndRunsTheHookOnce) {
    SceneObject& object = engine->CreateObject("global logic");
    object.SetActive(false);
    // Adding a component to an inactive object does not awake it, and registration waits for that.
    Hub& hub = object.AddComponent<Hub>();
    EXPECT_EQ(Hub::Instance(), nullptr); // not awoken while inactive
    EXPECT_FALSE(hub.IsRegistered());

    object.SetActive(true);
    EXPECT_EQ(Hub::Instance(), &hub);
    EXPECT_TRUE(hub.IsRegistered());
    // Switching the object off and on again does not repeat the registration, so the count stays
    // at 1.
    object.SetActive(false);
    object.SetActive(true);
    engine->Tick(0.1);
    EXPECT_EQ(hub.registrations, 1);
    EXPECT_EQ(Hub::Instance(), &hub);
}

TEST_F(SingleInstanceTest, UnregistersWhenDestroyed) {
    SceneObject& object = engine->CreateObject("hub");
    object.AddComponent<Hub>();
    engine->Destroy(object);
    // The checks on destroyed objects come after a tick, by which time the component has
    // unregistered.
    engine->Tick(0.1);
    EXPECT_EQ(Hub::Instance(), nullptr);

    Hub& next = engine->CreateObject("next hub").AddComponent<Hub>();
    EXPECT_EQ(Hub::Instance(), &next);
    EXPECT_EQ(next.registrations, 1);
}

TEST_F(SingleInstanceTest, ASecondInstanceIsIgnoredWithAWarning) {
    Hub& first = engine->CreateObject("first").AddComponent<Hub>();
    // Started after the first instance exists, so it sees only what the second one causes.
    LogCapture capture;
    SceneObject& secondObject = engine->CreateObject("second");
    Hub& second = secondObject.AddComponent<Hub>();
    EXPECT_EQ(Hub::Instance(), &first);
    EXPECT_FALSE(second.IsRegistered());
    EXPECT_EQ(second.registrations, 0);
    EXPECT_TRUE(capture.Contains(LogLevel::Warning,
                                 "Second single instance on 'second' ignored: 'first' stays "
                                 "registered"));

    // Freeing the ignored one leaves the first registered.
    engine->Destroy(secondObject);
    engine->Tick(0.1);
    EXPECT_EQ(Hub::Instance(), &first);
}

TEST_F(SingleInstanceTest, WithReplacesTheNewestInstanceWins) {
    SceneObject& firstObject = engine->CreateObject("first");
    Window& first = firstObject.AddComponent<Window>();
    LogCapture capture;
    Window& second = engine->CreateObject("second").AddComponent<Window>();
    EXPECT_EQ(Window::Instance(), &second);
    EXPECT_FALSE(first.IsRegistered());
    EXPECT_EQ(second.registrations, 1);
    // Replacing is the expected course under this policy, so nothing is logged.
    EXPECT_TRUE(capture.Lines().empty());

    // The replaced one no longer owns the registration.
    engine->Destroy(firstObject);
    engine->Tick(0.1);
    EXPECT_EQ(Window::Instance(), &second);
}

// Both components sit on one object, and neither takes the other's place.
TEST_F(SingleInstanceTest, EachTypeHasItsOwnInstance) {
    SceneObject& object = engine->CreateObject("services");
    Hub& hub = object.AddComponent<Hub>();
    Window& window = object.AddComponent<Window>();
    EXPECT_EQ(Hub::Instance(), &hub);
    EXPECT_EQ(Window::Instance(), &window);
}

} // namespace
} // namespace tamboro::platform
