/*
 * Checks how mesh renderers and text meshes keep their shape, colour, opacity and font size, with
 * a new engine in each test. Values are set either straight on the component or through tweens and
 * an animator that are aimed at the scene object and reach the component on it. Tweened values are
 * read after two ticks of the engine. Bad input is checked from two sides: the stored value stays
 * usable, and a log capture opened before the bad call holds the error.
 */
#include "platform/log.h"
#include "platform/tween.h"
#include "platform/ui.h"

#include <cmath>
#include <gtest/gtest.h>

namespace tamboro::platform {
namespace {

constexpr double kFrame = 1.0 / 60.0;

TEST(MeshRenderer, BoundsFollowTheMeshOrThePlateWithItsOutline) {
    Engine engine;
    auto& renderer = engine.CreateObject("piece").AddComponent<MeshRenderer>();
    EXPECT_TRUE(renderer.Mesh().Empty());

    renderer.SetMesh({.vertices = {{-1, 2}, {3, 2}, {0, -4}}, .indices = {0, 1, 2}});
    EXPECT_EQ(renderer.Kind(), MeshRendererKind::Mesh);
    EXPECT_EQ(renderer.Bounds().min, glm::vec2(-1, -4));
    EXPECT_EQ(renderer.Bounds().max, glm::vec2(3, 2));

    // The outline straddles the plate's edge, so half its width lies outside: 4 / 2 + 0.5 / 2 =
    // 2.25 across and 2 / 2 + 0.25 = 1.25 up.
    renderer.SetPlate({.size = {4, 2}, .outlineWidth = 0.5f});
    EXPECT_EQ(renderer.Kind(), MeshRendererKind::Plate);
    EXPECT_TRUE(renderer.Mesh().Empty()) << "a plate draws no mesh";
    EXPECT_EQ(renderer.Bounds().min, glm::vec2(-2.25f, -1.25f));
    EXPECT_EQ(renderer.Bounds().max, glm::vec2(2.25f, 1.25f));
}

TEST(MeshRenderer, SharedMeshesAreNotCopied) {
    Engine engine;
    const auto mesh = std::make_shared<const Mesh2D>(
        Mesh2D{.vertices = {{0, 0}, {1, 0}, {0, 1}}, .indices = {0, 1, 2}});
    auto& a = engine.CreateObject("a").AddComponent<MeshRenderer>();
    auto& b = engine.CreateObject("b").AddComponent<MeshRenderer>();
    a.SetSharedMesh(mesh);
    b.SetSharedMesh(mesh);
    EXPECT_EQ(&a.Mesh(), mesh.get());
    EXPECT_EQ(&b.Mesh(), mesh.get());
}

TEST(MeshRenderer, TrianglesNamingMissingVerticesAreDroppedWithAnError) {
    Engine engine;
    auto& renderer = engine.CreateObject("broken").AddComponent<MeshRenderer>();
    LogCapture capture;
    // Read in threes, these are 0 1 2, then 0 1 7, which names a vertex past the last index 2,
    // then a leftover pair that makes no triangle. Just the first three survive.
    renderer.SetMesh({.vertices = {{0, 0}, {1, 0}, {0, 1}}, .indices = {0, 1, 2, 0, 1, 7, 2, 1}});
    EXPECT_EQ(renderer.Mesh().indices, (std::vector<std::uint32_t>{0, 1, 2}));
    EXPECT_TRUE(capture.Contains(LogLevel::Error, "MeshRenderer on 'broken'"));
}

TEST(MeshRenderer, TweensAndAnimatorsDriveItsColourAndOpacity) {
    Engine engine;
    SceneObject& object = engine.CreateObject("piece");
    auto& renderer = object.AddComponent<MeshRenderer>();
    renderer.SetColour({0, 0, 0, 1});
    Tweens::Colour(object, {1, 0, 0, 1}, 0.0f).Start();
    Tweens::Opacity(object, 0.25f, 0.0f).Start();
    engine.Tick(kFrame);
    engine.Tick(kFrame);
    EXPECT_EQ(renderer.Colour(), glm::vec4(1, 0, 0, 1));
    EXPECT_FLOAT_EQ(renderer.Opacity(), 0.25f);
    EXPECT_EQ(renderer.DrawnColour(), glm::vec4(1, 0, 0, 0.25f));

    auto& animator = object.AddComponent<Animator>();
    animator.AddClip({"Fade",
                      1.0f,
                      false,
                      {{AnimatedProperty::Opacity, object.Self(), {{0.0f, glm::vec4(0.5f)}}}}});
    // No tick follows: the trigger itself applies the key at time 0, so the opacity goes from 0.25
    // to 0.5 at once.
    animator.SetTrigger("Fade");
    EXPECT_FLOAT_EQ(renderer.Opacity(), 0.5f);
}

TEST(MeshRenderer, OpacityStaysWithinZeroAndOne) {
    Engine engine;
    auto& renderer = engine.CreateObject("piece").AddComponent<MeshRenderer>();
    renderer.SetOpacity(2.0f);
    EXPECT_FLOAT_EQ(renderer.Opacity(), 1.0f);
    renderer.SetOpacity(-1.0f);
    EXPECT_FLOAT_EQ(renderer.Opacity(), 0.0f);
}

TEST(TextMesh, RefusesASizeThatIsNotPositive) {
    Engine engine;
    auto& text = engine.CreateObject("label").AddComponent<TextMesh>();
    text.SetFontSize(0.5f);
    LogCapture capture;
    text.SetFontSize(0.0f);
    // NaN compares false with everything, so a test for zero or less would let it through; it has
    // to be refused as well.
    text.SetFontSize(std::nanf(""));
    EXPECT_FLOAT_EQ(text.FontSize(), 0.5f);
    EXPECT_EQ(capture.Count(LogLevel::Error), 2u);
    EXPECT_TRUE(capture.Contains(LogLevel::Error, "TextMesh on 'label'"));
}

TEST(TextMesh, ColourAndOpacityAreTweenTargets) {
    Engine engine;
    SceneObject& object = engine.CreateObject("label");
    auto& text = object.AddComponent<TextMesh>();
    text.SetText("12");
    Tweens::Colour(object, {0, 0, 1, 1}, 0.0f).Start();
    Tweens::Opacity(object, 0.5f, 0.0f).Start();
    engine.Tick(kFrame);
    engine.Tick(kFrame);
    EXPECT_EQ(text.DrawnColour(), glm::vec4(0, 0, 1, 0.5f));
    EXPECT_EQ(text.Text(), "12");
}

} // namespace
} // namespace tamboro::platform
