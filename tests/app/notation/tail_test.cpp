/*
 * Checks the flag shapes of eighth and sixteenth notes: the path text, the mesh made from it and
 * its position on the stem. Typed tests run the same steps for both tail components, which fill
 * the renderer on their own object when first shown and share one outline per type.
 */
#include "app/notation/eighth_tail.h"
#include "app/notation/sixteenth_tail.h"
#include "platform/log.h"
#include "platform/ui.h"

#include <gtest/gtest.h>

namespace tamboro {
namespace {

TEST(FlagOutlines, AreThePathsOfTheFlags) {
    EXPECT_EQ(EighthTail::PATH_DATA, "M 0 16 L 0 11 Q 8 8 3 0 C 10 10 1 9 0 16");
    EXPECT_EQ(SixteenthTail::PATH_DATA, "M 0 11 L 0 11 L 0 11 C 0 10 0 9 0 7 C 1 7 7 5 2.75 0 "
                                        "C 8 6 1 6 0 11 L 0 11 C 0 11 0 11 0 11");
}

// Holds no state; it exists so that each typed test runs once per tail type, named TypeParam
// inside the test.
template <typename Tail>
class FlagTest : public ::testing::Test {};

using Tails = ::testing::Types<EighthTail, SixteenthTail>;
TYPED_TEST_SUITE(FlagTest, Tails);

TYPED_TEST(FlagTest, FillsItsMeshOnceWhenFirstShown) {
    platform::Engine engine;
    platform::SceneObject& glyph = engine.CreateObject("Note");
    platform::SceneObject& flag = glyph.CreateChild("flag");
    // The piece is hidden before the tail is added, otherwise the mesh could be filled at once and
    // the first check would fail.
    flag.SetActive(false);
    auto& renderer = flag.AddComponent<platform::MeshRenderer>();
    flag.AddComponent<TypeParam>();
    EXPECT_TRUE(renderer.Mesh().Empty()) << "nothing happens while the piece is hidden";

    flag.SetActive(true);
    ASSERT_FALSE(renderer.Mesh().Empty());
    // Addresses are compared, not contents, so a rebuilt or copied mesh would be caught even if it
    // looked the same.
    const platform::Mesh2D* filled = &renderer.Mesh();
    EXPECT_EQ(filled, TypeParam::Outline().get()) << "every flag shares one outline";

    flag.SetActive(false);
    flag.SetActive(true);
    EXPECT_EQ(&renderer.Mesh(), filled) << "the outline is never rebuilt";
}

// Fills the path a second time, independently of the component. The lower bound rules out two
// degenerate outlines that agree merely because both are empty.
TYPED_TEST(FlagTest, TheOutlineFillsThePathArea) {
    const platform::Result<platform::Mesh2D> direct = platform::FillSvgPath(TypeParam::PATH_DATA);
    ASSERT_TRUE(direct.HasValue()) << direct.Error();
    EXPECT_GT(direct.Value().Area(), 5.0);
    EXPECT_DOUBLE_EQ(TypeParam::Outline()->Area(), direct.Value().Area());
}

TYPED_TEST(FlagTest, APieceWithoutMeshRendererIsLogged) {
    platform::Engine engine;
    platform::LogCapture capture;
    engine.CreateObject("bare").AddComponent<TypeParam>();
    EXPECT_TRUE(capture.Contains(platform::LogLevel::Error, "has no MeshRenderer"));
}

TEST(FlagOutlines, HangFromTheStemTopWithYUp) {
    // The eighth flag's attachment (x = 0 from y = 11 to 16) is its top; its tail ends at
    // the bottom, right of the stem.
    const platform::Mesh2D& eighth = *EighthTail::Outline();
    float top = -1.0f;
    float right = -1.0f;
    for (const glm::vec2& vertex : eighth.vertices) {
        top = std::max(top, vertex.y);
        right = std::max(right, vertex.x);
        // The small tolerance allows for rounding where the curve meets the stem at x = 0.
        EXPECT_GE(vertex.x, -1e-4f);
    }
    EXPECT_FLOAT_EQ(top, 16.0f);
    // The outer curve bulges to about x = 5.6, so a bound of 4 leaves room for coarse flattening.
    EXPECT_GT(right, 4.0f);
}

} // namespace
} // namespace tamboro
