/*
 * Loads a small window scene into a test engine and checks how its activator sizes the camera,
 * hides and shows the window, handles buttons and keeps a per-type instance pointer. BuildWindow
 * registers and loads the scene, so the creation steps, including a first Hide, have already run
 * when a test receives the activator. The tests then call the activator directly and read the
 * outcome from its objects or from the journal, which records the calls in order. Anything
 * creation depends on, such as the screen size, has to be set before BuildWindow.
 */
#include "app/shell/scene_activation_behaviour.h"
#include "tests/app/shell/shell_test_support.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace tamboro {
namespace {

using platform::Animator;
using platform::Button;
using platform::Camera;
using platform::Canvas;
using platform::Engine;
using platform::LogCapture;
using platform::LogLevel;
using platform::SceneObject;
using testing::Journal;
using testing::RecordingActivator;

// A second instantiation of the template, needed to show that the instance pointer of one
// activator type is not shared with another.
class OtherActivator : public SceneActivationBehaviour<OtherActivator> {};

// The defaults give a complete window. MissingPiecesAreSkipped fills the fields by position, so
// their order is tied to its mask bits.
struct Parts {
    bool camera = true;
    bool canvas = true;
    bool animator = true;
};

// Builds a window "Window" with an activator and the authored parts asked for: a camera,
// a root canvas with the window's animator, and three buttons under the canvas (one on an
// inactive object, one nested).
RecordingActivator& BuildWindow(Engine& engine, Journal& journal, Parts parts = {}) {
    // Filled in by the scene builder, which captures this function's locals by reference. The
    // builder may therefore run only during this call, and LoadSceneNow has to have run it before
    // the dereference at the end.
    RecordingActivator* built = nullptr;
    engine.RegisterScene("Window", [&](platform::Scene& scene) {
        SceneObject& root = scene.CreateRoot("Window");
        RecordingActivator& activator = root.AddComponent<RecordingActivator>(journal);
        if (parts.camera) {
            activator.canvasCamera =
                root.CreateChild("Camera").AddComponent<Camera>().SelfRef<Camera>();
        }
        // This object and its buttons exist even when parts.canvas is false. Only the Canvas
        // component and the activator's reference to it are left out.
        SceneObject& canvasObject = root.CreateChild("Canvas");
        canvasObject.CreateChild("Play").AddComponent<Button>();
        SceneObject& hidden = canvasObject.CreateChild("Hidden");
        hidden.AddComponent<Button>();
        hidden.SetActive(false);
        canvasObject.CreateChild("Panel").CreateChild("Deep").AddComponent<Button>();
        if (parts.canvas) {
            activator.canvasRoot = canvasObject.AddComponent<Canvas>().SelfRef<Canvas>();
        }
        if (parts.animator) {
            Animator& animator = canvasObject.AddComponent<Animator>();
            // The clip names have to equal the triggers ShowNormal and ShowAnimated, because the
            // tests tell which trigger was picked by the clip that plays.
            animator.AddClip({"Show", 0.1f, false, {}});
            animator.AddClip({"Animated", 0.3f, false, {}});
            activator.canvasAnimator = animator.SelfRef<Animator>();
        }
        built = &activator;
    });
    engine.LoadSceneNow("Window");
    return *built;
}

SceneObject& CameraObject(const RecordingActivator& activator) {
    return activator.canvasCamera->Object();
}
SceneObject& CanvasObject(const RecordingActivator& activator) {
    return activator.canvasRoot->Object();
}
// Searches from the window's root and not through activator.interactables, so a test can also look
// at buttons the activator has not collected.
std::vector<Button*> Buttons(const RecordingActivator& activator) {
    return activator.Object().GetComponentsInChildren<Button>(true);
}

// Members are destroyed in reverse order: the engine with its activators goes first, while the
// journal they write to and the log capture still exist.
class SceneActivationBehaviourTest : public ::testing::Test {
protected:
    LogCapture quiet;
    Journal journal;
    Engine engine;
};

TEST_F(SceneActivationBehaviourTest, CameraShowsTheSameWidthOnEveryScreen) {
    struct Case {
        int width;
        int height;
        float expected;
    };
    // 4.2473845 / width × height × 0.5; 1080 × 1920 gives about 3.7754.
    for (const Case c : {Case{1080, 1920, 3.7754529f}, Case{720, 1280, 3.7754529f},
                         Case{1920, 1080, 1.1945769f}, Case{1000, 1000, 2.1236923f}}) {
        // The size is worked out while the window is created, so each case gets its own engine
        // with the screen set before the build.
        Engine sized;
        sized.SetScreen({c.width, c.height});
        Journal unused;
        const RecordingActivator& activator = BuildWindow(sized, unused);
        // Twice the size times width / height gives back the same visible width: 2 × 3.7754529 ×
        // 1080 / 1920 and 2 × 1.1945769 × 1920 / 1080 are both about 4.24738.
        EXPECT_NEAR(activator.RootCamera()->OrthographicSize(), c.expected, 1e-6f)
            << c.width << " x " << c.height;
    }
    EXPECT_FLOAT_EQ(SceneActivationBehaviour<RecordingActivator>::spinnerWidthRatio, 4.2473845f);
}

TEST_F(SceneActivationBehaviourTest, ScreenWithoutAreaLeavesTheCameraAndSaysSo) {
    // The size formula divides by the width, so a width of 0 has no usable result and the camera
    // has to keep the size of a default-constructed one.
    engine.SetScreen({0, 1920});
    LogCapture capture;
    const RecordingActivator& activator = BuildWindow(engine, journal);
    EXPECT_FLOAT_EQ(activator.RootCamera()->OrthographicSize(), Camera{}.OrthographicSize());
    EXPECT_TRUE(capture.Contains(LogLevel::Error, "screen size [0 x 1920]"));
}

TEST_F(SceneActivationBehaviourTest, WindowIsHiddenAtCreationThroughTheConcreteOverride) {
    const RecordingActivator& activator = BuildWindow(engine, journal);
    // The test itself calls neither Show nor Hide, so this single entry comes from creation and
    // proves that the derived class's Hide was reached.
    EXPECT_EQ(journal, Journal{"Window.Hide"});
    EXPECT_FALSE(CameraObject(activator).ActiveSelf());
    EXPECT_FALSE(CanvasObject(activator).ActiveSelf());
    EXPECT_EQ(activator.canvasAnimator->LastTrigger(), "") << "hiding sets no trigger";
}

TEST_F(SceneActivationBehaviourTest, ShowActivatesCameraAndCanvasAndPicksTheTrigger) {
    RecordingActivator& activator = BuildWindow(engine, journal);
    activator.Show(false);
    // ActiveInHierarchy also requires the parents to be active, while the ActiveSelf checks after
    // Hide look at the objects' own flags.
    EXPECT_TRUE(CameraObject(activator).ActiveInHierarchy());
    EXPECT_TRUE(CanvasObject(activator).ActiveInHierarchy());
    EXPECT_EQ(activator.canvasAnimator->PlayingClip(), "Show");

    activator.Hide();
    EXPECT_FALSE(CameraObject(activator).ActiveSelf());
    EXPECT_FALSE(CanvasObject(activator).ActiveSelf());
    EXPECT_EQ(activator.canvasAnimator->LastTrigger(), "Show");

    activator.Show(true);
    EXPECT_EQ(activator.canvasAnimator->PlayingClip(), "Animated");
}

TEST_F(SceneActivationBehaviourTest, MissingPiecesAreSkipped) {
    for (int mask = 0; mask < 8; ++mask) {
        // Bit 0 is the camera, bit 1 the canvas and bit 2 the animator. Mask 5, for example,
        // builds a camera and an animator without a canvas, so RootCamera is set and interactables
        // stays empty.
        const Parts parts{(mask & 1) != 0, (mask & 2) != 0, (mask & 4) != 0};
        Engine window;
        Journal calls;
        RecordingActivator& activator = BuildWindow(window, calls, parts);
        activator.Show(true);
        activator.Show(false);
        activator.Hide();
        activator.Initialize();
        EXPECT_EQ(activator.RootCamera() != nullptr, parts.camera) << "mask " << mask;
        // The first Hide comes from creation and the other four entries from the calls above. They
        // are recorded whichever parts are absent.
        EXPECT_EQ(calls, (Journal{"Window.Hide", "Window.Show(animated)", "Window.Show",
                                  "Window.Hide", "Window.Initialize"}));
        EXPECT_EQ(activator.interactables.empty(), !parts.canvas) << "mask " << mask;
    }
}

TEST_F(SceneActivationBehaviourTest, InitializeCollectsEveryButtonAndAppendsOnASecondCall) {
    RecordingActivator& activator = BuildWindow(engine, journal);
    activator.Initialize();
    ASSERT_EQ(activator.interactables.size(), 3u) << "inactive and nested buttons included";
    activator.Initialize();
    // The list is not cleared or checked for duplicates: the same three buttons are added again,
    // giving 3 + 3 = 6 entries.
    EXPECT_EQ(activator.interactables.size(), 6u);

    activator.SetButtonsEnabled(false);
    EXPECT_FALSE(activator.areButtonsEnabled);
    for (const Button* button : Buttons(activator)) {
        EXPECT_FALSE(button->Interactable()) << button->Object().Name();
    }
    activator.SetButtonsEnabled(true);
    for (const Button* button : Buttons(activator)) {
        EXPECT_TRUE(button->Interactable()) << button->Object().Name();
    }
}

TEST_F(SceneActivationBehaviourTest, SetButtonsEnabledBeforeInitializeAffectsNoButton) {
    RecordingActivator& activator = BuildWindow(engine, journal);
    activator.SetButtonsEnabled(false);
    // The flag changes although the list is still empty, and the buttons keep their initial
    // interactable state.
    EXPECT_FALSE(activator.areButtonsEnabled);
    for (const Button* button : Buttons(activator)) {
        EXPECT_TRUE(button->Interactable());
    }
}

TEST_F(SceneActivationBehaviourTest, InstanceIsPerTypeLastCreatedWinsAndClearsOnDestroy) {
    auto& first = engine.CreateObject("first").AddComponent<RecordingActivator>(journal);
    auto& second = engine.CreateObject("second").AddComponent<RecordingActivator>(journal);
    auto& other = engine.CreateObject("other").AddComponent<OtherActivator>();
    EXPECT_EQ(RecordingActivator::Instance(), &second);
    EXPECT_EQ(OtherActivator::Instance(), &other);

    engine.Destroy(first.Object());
    engine.Tick(testing::kFrame);
    // The pointer may be cleared only by the object it points to. Clearing it whenever an
    // activator of the type goes away would lose the second one here.
    EXPECT_EQ(RecordingActivator::Instance(), &second) << "destroying another one keeps it";

    engine.Destroy(second.Object());
    engine.Tick(testing::kFrame);
    EXPECT_EQ(RecordingActivator::Instance(), nullptr);
    EXPECT_EQ(OtherActivator::Instance(), &other);
}

TEST_F(SceneActivationBehaviourTest, NameIsTheObjectName) {
    const RecordingActivator& activator = BuildWindow(engine, journal);
    EXPECT_EQ(activator.name(), "Window");
    EXPECT_EQ(SceneActivationBehaviour<RecordingActivator>::ShowAnimated, "Animated");
    EXPECT_EQ(SceneActivationBehaviour<RecordingActivator>::ShowNormal, "Show");
}

} // namespace
} // namespace tamboro
