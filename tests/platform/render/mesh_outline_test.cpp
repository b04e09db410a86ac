#include "platform/render/mesh_outline.h"

#include <cmath>
#include <gtest/gtest.h>

namespace tamboro::platform {
namespace {

// Uses the shoelace formula, with the modulo joining the last vertex to the first. The sign
// follows the direction of the loop: the unit square taken as 0, 1, 2, 3 sums to 2 and gives 1,
// and taken backwards it gives -1.
double LoopArea(const Mesh2D& mesh, const std::vector<std::uint32_t>& loop) {
    double twice = 0.0;
    for (std::size_t i = 0; i < loop.size(); ++i) {
        const glm::dvec2 a = mesh.vertices[loop[i]];
        const glm::dvec2 b = mesh.vertices[loop[(i + 1) % loop.size()]];
        twice += a.x * b.y - b.x * a.y;
    }
    return twice / 2.0;
}

// The areas keep their signs, so loops of opposite direction cancel. A total that matches the mesh
// therefore also shows that the loops run the right way.
double TotalArea(const Mesh2D& mesh, const MeshOutline& outline) {
    double total = 0.0;
    for (const auto& loop : outline.loops) {
        total += LoopArea(mesh, loop);
    }
    return total;
}

const Mesh2D kSquare{.vertices = {{0, 0}, {1, 0}, {1, 1}, {0, 1}}, .indices = {0, 1, 2, 0, 2, 3}};

TEST(MeshOutline, SharedEdgesCancel) {
    const MeshOutline outline = OutlineOf(kSquare);
    ASSERT_EQ(outline.loops.size(), 1u);
    EXPECT_EQ(outline.loops[0].size(), 4u);
    EXPECT_DOUBLE_EQ(LoopArea(kSquare, outline.loops[0]), 1.0);
}

// Here both triangles run along the diagonal from 2 to 0, in the same direction. Cancelling only
// opposite directions would leave it in the outline.
TEST(MeshOutline, MixedWindingsGiveTheSameOutline) {
    Mesh2D mesh = kSquare;
    mesh.indices = {0, 1, 2, 0, 3, 2};
    const MeshOutline outline = OutlineOf(mesh);
    ASSERT_EQ(outline.loops.size(), 1u);
    EXPECT_EQ(outline.loops[0].size(), 4u);
    EXPECT_DOUBLE_EQ(TotalArea(mesh, outline), 1.0);
}

TEST(MeshOutline, SeparateTrianglesGiveSeparateLoops) {
    const Mesh2D mesh{.vertices = {{0, 0}, {1, 0}, {0, 1}, {5, 5}, {6, 5}, {5, 6}},
                      .indices = {0, 1, 2, 3, 5, 4}};
    const MeshOutline outline = OutlineOf(mesh);
    EXPECT_EQ(outline.loops.size(), 2u);
    EXPECT_DOUBLE_EQ(TotalArea(mesh, outline), 1.0);
}

// Vertices 3 and 4 repeat the positions of 0 and 2. Edges are matched by index and not by
// position, so the diagonal stays in both loops.
TEST(MeshOutline, SplitVerticesKeepEveryEdgeButTheSameArea) {
    const Mesh2D mesh{.vertices = {{0, 0}, {1, 0}, {1, 1}, {0, 0}, {1, 1}, {0, 1}},
                      .indices = {0, 1, 2, 3, 4, 5}};
    const MeshOutline outline = OutlineOf(mesh);
    EXPECT_EQ(outline.loops.size(), 2u);
    EXPECT_DOUBLE_EQ(TotalArea(mesh, outline), 1.0);
}

TEST(MeshOutline, SkipsDegenerateAndCountsBadTriangles) {
    Mesh2D mesh = kSquare;
    // Adds {0, 0, 1}, which has no area, {0, 1, 7}, which names a vertex beyond the four, and an
    // incomplete 1, 2 at the end. Just the second counts as bad; the others are passed over and
    // the outline stays as it was.
    mesh.indices.insert(mesh.indices.end(), {0, 0, 1, 0, 1, 7, 1, 2});
    const MeshOutline outline = OutlineOf(mesh);
    EXPECT_EQ(outline.badTriangles, 1u);
    ASSERT_EQ(outline.loops.size(), 1u);
    EXPECT_DOUBLE_EQ(TotalArea(mesh, outline), 1.0);
}

TEST(MeshOutline, FilledFlagOutlineEnclosesTheMeshArea) {
    const Result<Mesh2D> flag = FillSvgPath("M 0 16 L 0 11 Q 8 8 3 0 C 10 10 1 9 0 16");
    ASSERT_TRUE(flag.HasValue()) << flag.Error();
    const MeshOutline outline = OutlineOf(flag.Value());
    ASSERT_EQ(outline.loops.size(), 1u);
    EXPECT_EQ(outline.loops[0].size(), flag.Value().vertices.size());
    EXPECT_NEAR(TotalArea(flag.Value(), outline), flag.Value().Area(), 1e-4);
}

} // namespace
} // namespace tamboro::platform
