/*
 * Shoots rays from screen pixels at box colliders and checks what they hit. The fixture sets up
 * one main orthographic camera at z −10 looking along +Z; a test adds boxes, turns a world point
 * into a pixel and casts through it. The ray starts on the camera plane, and the nearest live box
 * it enters comes back, or nothing does. While the camera is unturned the rays run parallel to Z,
 * so a world x and y name the same pixel at every depth, and a distance is the entry point's world
 * z plus 10.
 */
#include "platform/physics.h"

#include <cmath>
#include <gtest/gtest.h>

namespace tamboro::platform {
namespace {

// The phone layout: 1080 × 1920 pixels, a camera whose view is 4.2473845 units wide.
constexpr float kOrthographicSize = 4.2473845f / 1080.0f * 1920.0f * 0.5f;
constexpr float kViewHeight = 2.0f * kOrthographicSize;
constexpr float kViewWidth = kViewHeight * 1080.0f / 1920.0f;
constexpr float kTolerance = 1e-4f;

class RaycastTest : public ::testing::Test {
protected:
    RaycastTest() {
        SceneObject& object = engine.CreateObject("camera");
        object.SetLocalPosition({0.0f, 0.0f, -10.0f});
        camera = &object.AddComponent<Camera>();
        camera->SetOrthographicSize(kOrthographicSize);
        camera->SetMain(true);
    }

    /// The screen pixel that shows world point (x, y) through the unrotated camera.
    static glm::vec2 PixelOf(float x, float y) {
        // Undoes the camera's mapping: world 0 gives 0.5 and so pixel 540, and half the view width
        // gives 1080. Pixel y grows upwards with world y.
        return {(x / kViewWidth + 0.5f) * 1080.0f, (y / kViewHeight + 0.5f) * 1920.0f};
    }

    BoxCollider& AddBox(const std::string& name, const glm::vec3& position,
                        const glm::vec3& size = glm::vec3(1.0f)) {
        SceneObject& object = engine.CreateObject(name);
        object.SetLocalPosition(position);
        BoxCollider& box = object.AddComponent<BoxCollider>();
        box.SetSize(size);
        return box;
    }

    Engine engine;
    Camera* camera = nullptr;
};

TEST_F(RaycastTest, ScreenPixelsMapOntoTheCameraPlane) {
    struct Case {
        glm::vec2 pixel;
        glm::vec2 world;
    };
    const Case cases[] = {
        {{540.0f, 960.0f}, {0.0f, 0.0f}},
        {{0.0f, 0.0f}, {-kViewWidth / 2.0f, -kViewHeight / 2.0f}},
        {{1080.0f, 1920.0f}, {kViewWidth / 2.0f, kViewHeight / 2.0f}},
        {{810.0f, 480.0f}, {kViewWidth / 4.0f, -kViewHeight / 4.0f}},
    };
    for (const Case& c : cases) {
        const std::optional<Ray> ray = ScreenPointToRay(*camera, engine.Screen(), c.pixel);
        ASSERT_TRUE(ray);
        EXPECT_NEAR(ray->origin.x, c.world.x, kTolerance) << c.pixel.x << "," << c.pixel.y;
        EXPECT_NEAR(ray->origin.y, c.world.y, kTolerance) << c.pixel.x << "," << c.pixel.y;
        EXPECT_FLOAT_EQ(ray->origin.z, -10.0f);
        EXPECT_EQ(ray->direction, glm::vec3(0.0f, 0.0f, 1.0f));
    }
}

TEST_F(RaycastTest, ARotatedCameraLooksAlongItsOwnPlusZ) {
    // Turned half a revolution about Y: it looks along world −Z and its right is world −X.
    camera->Object().SetLocalRotation(glm::angleAxis(glm::radians(180.0f), glm::vec3(0, 1, 0)));
    const std::optional<Ray> ray = ScreenPointToRay(*camera, engine.Screen(), {1080.0f, 960.0f});
    ASSERT_TRUE(ray);
    EXPECT_NEAR(ray->direction.z, -1.0f, kTolerance);
    EXPECT_NEAR(ray->origin.x, -kViewWidth / 2.0f, kTolerance);
}

TEST_F(RaycastTest, AnEmptyScreenGivesNoRay) {
    // With a side of zero length a pixel has no place as a fraction of the screen, so the result
    // is empty instead of a division by zero.
    EXPECT_FALSE(ScreenPointToRay(*camera, ScreenSize{0, 1920}, {1.0f, 1.0f}));
    EXPECT_FALSE(ScreenPointToRay(*camera, ScreenSize{1080, 0}, {1.0f, 1.0f}));
}

TEST_F(RaycastTest, HitReportsObjectDistanceAndPoint) {
    BoxCollider& box = AddBox("box", {1.0f, -0.5f, 2.0f});
    const std::optional<RaycastHit> hit = RaycastFromMainCamera(engine, PixelOf(1.2f, -0.3f));
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->object, &box.Object());
    EXPECT_NEAR(hit->distance, 11.5f, kTolerance); // from z −10 to the front face at 1.5
    EXPECT_NEAR(hit->point.x, 1.2f, kTolerance);
    EXPECT_NEAR(hit->point.y, -0.3f, kTolerance);
    EXPECT_NEAR(hit->point.z, 1.5f, kTolerance);
}

TEST_F(RaycastTest, MissesBesideTheBoxAndBehindTheCamera) {
    AddBox("box", {0.0f, 0.0f, 0.0f});
    // This box spans x 1..2 and z −20.5..−19.5. The ray at x 1.5 clears the first box, and its
    // line meets this one at a negative distance, which does not count.
    AddBox("behind", {1.5f, 0.0f, -20.0f});
    EXPECT_FALSE(RaycastFromMainCamera(engine, PixelOf(0.51f, 0.0f)));
    EXPECT_FALSE(RaycastFromMainCamera(engine, PixelOf(0.0f, -0.51f)));
    EXPECT_FALSE(RaycastFromMainCamera(engine, PixelOf(1.5f, 0.0f)));
    EXPECT_TRUE(RaycastFromMainCamera(engine, PixelOf(0.49f, 0.49f)));
}

TEST_F(RaycastTest, TheNearestOfSeveralBoxesWins) {
    // The nearest box is made second, so neither the first nor the last one created can pass as
    // the answer.
    AddBox("far", {0.0f, 0.0f, 5.0f});
    BoxCollider& near = AddBox("near", {0.0f, 0.0f, 1.0f});
    AddBox("middle", {0.0f, 0.0f, 3.0f});
    const std::optional<RaycastHit> hit = RaycastFromMainCamera(engine, PixelOf(0.0f, 0.0f));
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->object, &near.Object());
    EXPECT_NEAR(hit->distance, 10.5f, kTolerance);
}

TEST_F(RaycastTest, InactiveAndDisabledCollidersAreSkipped) {
    BoxCollider& inactive = AddBox("inactive", {0.0f, 0.0f, 1.0f});
    BoxCollider& disabled = AddBox("disabled", {0.0f, 0.0f, 2.0f});
    BoxCollider& live = AddBox("live", {0.0f, 0.0f, 3.0f});
    // Both boxes stand in front of the live one, so a cast that failed to skip either would return
    // it instead.
    inactive.Object().SetActive(false);
    disabled.SetEnabled(false);
    const std::optional<RaycastHit> hit = RaycastFromMainCamera(engine, PixelOf(0.0f, 0.0f));
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->object, &live.Object());
}

TEST_F(RaycastTest, ARotatedBoxTurnsWithItsObject) {
    // A wide, flat bar turned a quarter turn about Z stands upright.
    BoxCollider& bar = AddBox("bar", {0.0f, 0.0f, 0.0f}, {3.0f, 0.2f, 1.0f});
    // The bar now spans x −0.1..0.1 and y −1.5..1.5, so 1.3 up hits while 1.3 and even 0.15 to the
    // side miss.
    bar.Object().SetLocalRotation(glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 0, 1)));
    EXPECT_TRUE(RaycastFromMainCamera(engine, PixelOf(0.0f, 1.3f)));
    EXPECT_FALSE(RaycastFromMainCamera(engine, PixelOf(1.3f, 0.0f)));
    EXPECT_FALSE(RaycastFromMainCamera(engine, PixelOf(0.15f, 0.0f)));
}

TEST_F(RaycastTest, ABoxTiltedAboutXIsEnteredAtItsEdge) {
    // A unit cube turned 45° about X shows an edge to the camera, √2/2 in front of its centre.
    BoxCollider& cube = AddBox("cube", {0.0f, 0.0f, 0.0f});
    cube.Object().SetLocalRotation(glm::angleAxis(glm::radians(45.0f), glm::vec3(1, 0, 0)));
    const std::optional<RaycastHit> hit = RaycastFromMainCamera(engine, PixelOf(0.0f, 0.0f));
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit->distance, 10.0f - std::sqrt(0.5f), kTolerance);
    // Its corners now reach √2/2 up and down.
    EXPECT_TRUE(RaycastFromMainCamera(engine, PixelOf(0.0f, 0.69f)));
    EXPECT_FALSE(RaycastFromMainCamera(engine, PixelOf(0.0f, 0.72f)));
}

TEST_F(RaycastTest, ScaleOfTheObjectAndItsParentsStretchesTheBox) {
    SceneObject& parent = engine.CreateObject("parent");
    parent.SetLocalScale({2.0f, 1.0f, 1.0f});
    parent.SetLocalPosition({0.5f, 0.0f, 0.0f});
    SceneObject& child = parent.CreateChild("child");
    // Scales multiply down the parents: 2 × 1 across and 1 × 3 up, which makes the unit box 2 wide
    // and 3 high.
    child.SetLocalScale({1.0f, 3.0f, 1.0f});
    BoxCollider& box = child.AddComponent<BoxCollider>();
    box.SetCenter({0.25f, 0.0f, 0.0f}); // world centre x = 0.5 + 2 × 0.25 = 1
    // World extent: x 0..2, y −1.5..1.5.
    EXPECT_TRUE(RaycastFromMainCamera(engine, PixelOf(1.95f, 1.45f)));
    EXPECT_TRUE(RaycastFromMainCamera(engine, PixelOf(0.05f, -1.45f)));
    EXPECT_FALSE(RaycastFromMainCamera(engine, PixelOf(-0.05f, 0.0f)));
    EXPECT_FALSE(RaycastFromMainCamera(engine, PixelOf(1.0f, 1.55f)));
}

TEST_F(RaycastTest, NegativeSizeCountsAsItsMagnitude) {
    // Taken with its sign, the size would put the box's left edge right of its right edge; as a
    // magnitude it spans x −1..1 and holds 0.9.
    AddBox("box", {0.0f, 0.0f, 0.0f}, {-2.0f, 1.0f, 1.0f});
    EXPECT_TRUE(RaycastFromMainCamera(engine, PixelOf(0.9f, 0.0f)));
}

TEST_F(RaycastTest, AZeroScaleBoxIsNeverHit) {
    BoxCollider& flat = AddBox("flat", {0.0f, 0.0f, 0.0f});
    // A zero scale leaves the object's matrix without an inverse, and the box is flat in the very
    // plane the ray runs in. It counts as a miss.
    flat.Object().SetLocalScale({1.0f, 0.0f, 1.0f});
    EXPECT_FALSE(RaycastFromMainCamera(engine, PixelOf(0.0f, 0.0f)));
}

TEST_F(RaycastTest, ABoxAroundTheCameraPlaneIsHitAtDistanceZero) {
    // The box spans z −10.5..−9.5, so the ray starts inside it. The entry face lies 0.5 behind the
    // start, and the distance is held at 0.
    BoxCollider& box = AddBox("around", {0.0f, 0.0f, -10.0f});
    const std::optional<RaycastHit> hit = RaycastFromMainCamera(engine, PixelOf(0.0f, 0.0f));
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->object, &box.Object());
    EXPECT_FLOAT_EQ(hit->distance, 0.0f);
}

TEST_F(RaycastTest, NoMainCameraHitsNothing) {
    AddBox("box", {0.0f, 0.0f, 0.0f});
    camera->SetMain(false);
    EXPECT_FALSE(RaycastFromMainCamera(engine, PixelOf(0.0f, 0.0f)));
}

TEST_F(RaycastTest, CollidersOfEveryLoadedSceneTakePart) {
    // The box sits on a child object of another scene, while the camera was made through the
    // engine before that load and still serves.
    engine.RegisterScene("Window", [](Scene& scene) {
        SceneObject& object = scene.CreateRoot("root").CreateChild("target");
        object.SetLocalPosition({0.0f, 0.0f, 4.0f});
        object.AddComponent<BoxCollider>();
    });
    engine.LoadSceneNow("Window");
    const std::optional<RaycastHit> hit = RaycastFromMainCamera(engine, PixelOf(0.0f, 0.0f));
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->object->Name(), "target");
}

} // namespace
} // namespace tamboro::platform
