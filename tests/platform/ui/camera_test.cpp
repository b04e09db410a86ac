/*
 * Checks how FindMainCamera picks a camera and when a camera renders to a texture. The choice is
 * computed from the engine's current cameras at each call, so the tests change a flag, a depth or
 * an active state and simply ask again, with no tick between.
 */
#include "platform/ui.h"

#include <gtest/gtest.h>

namespace tamboro::platform {
namespace {

Camera& AddCamera(Engine& engine, const std::string& name, float depth, bool isMain) {
    Camera& camera = engine.CreateObject(name).AddComponent<Camera>();
    camera.SetDepth(depth);
    camera.SetMain(isMain);
    return camera;
}

TEST(CameraTest, NoMainCameraWithoutACameraMarkedMain) {
    Engine engine;
    EXPECT_EQ(FindMainCamera(engine), nullptr);
    AddCamera(engine, "plain", 0.0f, false);
    EXPECT_EQ(FindMainCamera(engine), nullptr);
}

TEST(CameraTest, MainCameraIsTheActiveMarkedOneWithTheLowestDepth) {
    Engine engine;
    // Has the lowest depth of all, so it would win if the main mark were ignored.
    AddCamera(engine, "unmarked", -10.0f, false);
    Camera& deep = AddCamera(engine, "deep", 5.0f, true);
    Camera& shallow = AddCamera(engine, "shallow", 1.0f, true);
    Camera& tie = AddCamera(engine, "tie", 1.0f, true);
    EXPECT_EQ(FindMainCamera(engine), &shallow) << "a tie goes to the first found";

    // The two steps differ on purpose: an inactive object and a disabled component must each take
    // a camera out of the choice.
    shallow.Object().SetActive(false);
    EXPECT_EQ(FindMainCamera(engine), &tie);
    tie.SetEnabled(false);
    EXPECT_EQ(FindMainCamera(engine), &deep);
}

TEST(CameraTest, MainCameraIsFoundBelowTheRootAndAcrossScenes) {
    Engine engine;
    engine.RegisterScene("Window", [](Scene& scene) {
        Camera& camera = scene.CreateRoot("root").CreateChild("camera").AddComponent<Camera>();
        camera.SetMain(true);
        // Below the boot camera's depth of 0, so this one wins only if the search reaches child
        // objects in loaded scenes.
        camera.SetDepth(-1.0f);
    });
    AddCamera(engine, "boot", 0.0f, true);
    engine.LoadSceneNow("Window");
    Camera* main = FindMainCamera(engine);
    ASSERT_NE(main, nullptr);
    EXPECT_EQ(main->Object().Name(), "camera");
}

TEST(CameraTest, TargetTextureSwitchesRenderingOffTheScreen) {
    Engine engine;
    Camera& camera = AddCamera(engine, "preview", 0.0f, false);
    EXPECT_FALSE(camera.RendersToTexture());
    // Naming a texture is the whole switch; there is no separate flag to set.
    camera.SetTargetTexture("preview.image");
    EXPECT_TRUE(camera.RendersToTexture());
    EXPECT_EQ(camera.TargetTexture(), "preview.image");
}

} // namespace
} // namespace tamboro::platform
