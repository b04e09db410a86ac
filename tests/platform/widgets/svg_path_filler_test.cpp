#include "platform/widgets.h"

#include <algorithm>
#include <cmath>
#include <glm/common.hpp>
#include <gtest/gtest.h>
#include <ostream>
#include <random>
#include <string>
#include <vector>

namespace tamboro::platform {
namespace {

// The last cubic ends on the starting point (0,16), so the outline is closed without a Z command.
constexpr const char* kEighthTail = "M 0 16 L 0 11 Q 8 8 3 0 C 10 10 1 9 0 16";
// Holds the awkward input on purpose: lines that go nowhere at (0,11), a first cubic whose control
// points all have x = 0 and so is a straight run from y = 11 to y = 7, and a last cubic collapsed
// onto a single point.
constexpr const char* kSixteenthTail = "M 0 11 L 0 11 L 0 11 C 0 10 0 9 0 7 C 1 7 7 5 2.75 0 "
                                       "C 8 6 1 6 0 11 L 0 11 C 0 11 0 11 0 11";

using Polygon = std::vector<glm::dvec2>;

// A reference outline built by hand from the same control points, sampled far more
// densely than the filler does, so it does not share the filler's parser or flattening.
class ReferenceOutline {
public:
    // The start goes in at once, so points_ is never empty and the curve methods can take
    // points_.back() as the place where their segment begins.
    explicit ReferenceOutline(glm::dvec2 start) : points_{start} {}

    // Returns the object itself so that segments chain in drawing order; each one starts where the
    // one before it ended.
    ReferenceOutline& Line(glm::dvec2 end) {
        points_.push_back(end);
        return *this;
    }
    ReferenceOutline& Quadratic(glm::dvec2 control, glm::dvec2 end) {
        // A copy, not a reference: the push_back calls below may reallocate points_, and the curve
        // needs its original start for every sample.
        const glm::dvec2 start = points_.back();
        // Starts at 1 because t = 0 is the point already stored. The last step has t = 1 exactly,
        // so the curve finishes on `end` without drift and the next segment joins it there.
        for (int i = 1; i <= kSteps; ++i) {
            const double t = static_cast<double>(i) / kSteps;
            points_.push_back((1 - t) * (1 - t) * start + 2 * (1 - t) * t * control + t * t * end);
        }
        return *this;
    }
    ReferenceOutline& Cubic(glm::dvec2 first, glm::dvec2 second, glm::dvec2 end) {
        // Copied for the same reason as in Quadratic: points_ grows while the start is still in
        // use.
        const glm::dvec2 start = points_.back();
        for (int i = 1; i <= kSteps; ++i) {
            const double t = static_cast<double>(i) / kSteps;
            const double u = 1 - t;
            points_.push_back(u * u * u * start + 3 * u * u * t * first + 3 * u * t * t * second +
                              t * t * t * end);
        }
        return *this;
    }
    // The reference lives only as long as the outline. The tests call this on a temporary, so they
    // must copy the result into a Polygon value within the same expression; binding a reference to
    // it would leave it dangling.
    const Polygon& Points() const { return points_; }

private:
    static constexpr int kSteps = 400;
    Polygon points_;
};

// Sums the cross products of neighbouring corners, which gives twice the signed area. For the
// square (0,0) (4,0) (4,4) (0,4) the terms are 0, 16, 16 and 0, so the result is 32 / 2 = 16. The
// absolute value makes the result the same for both drawing directions.
double ShoelaceArea(const Polygon& polygon) {
    double twice = 0.0;
    for (std::size_t i = 0; i < polygon.size(); ++i) {
        const glm::dvec2 a = polygon[i];
        // The modulo joins the last corner to the first. If the outline already repeats its start
        // at the end, that closing term is zero and changes nothing.
        const glm::dvec2 b = polygon[(i + 1) % polygon.size()];
        twice += a.x * b.y - b.x * a.y;
    }
    return std::abs(twice) / 2.0;
}

// Even-odd test: counts the edges crossed by a ray from p towards larger x, and an odd count means
// inside. `j` trails `i` by one and begins at the last corner, so the closing edge is included.
bool InsidePolygon(const Polygon& polygon, glm::dvec2 p) {
    bool inside = false;
    for (std::size_t i = 0, j = polygon.size() - 1; i < polygon.size(); j = i++) {
        const glm::dvec2 a = polygon[i];
        const glm::dvec2 b = polygon[j];
        // The first comparison is true only when the edge's ends lie on different sides of the
        // ray, so b.y - a.y cannot be zero in the division after it. Using a strict > for both
        // ends also counts a corner lying on the ray once when the outline passes through it, and
        // zero or two times when it only touches.
        if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x) {
            inside = !inside;
        }
    }
    return inside;
}

// Shortest distance from p to an edge, the closing edge included. Finds the nearest point on each
// edge by projecting p onto it.
double DistanceToOutline(const Polygon& polygon, glm::dvec2 p) {
    double best = INFINITY;
    for (std::size_t i = 0; i < polygon.size(); ++i) {
        const glm::dvec2 a = polygon[i];
        const glm::dvec2 b = polygon[(i + 1) % polygon.size()];
        const glm::dvec2 ab = b - a;
        const double lengthSquared = ab.x * ab.x + ab.y * ab.y;
        // Position of the projection along the edge, held to 0..1 so that a point beyond an end is
        // measured to that end. An edge of zero length, as when the outline repeats its start,
        // uses t = 0 and avoids dividing by zero.
        const double t =
            lengthSquared > 0
                ? std::clamp(((p - a).x * ab.x + (p - a).y * ab.y) / lengthSquared, 0.0, 1.0)
                : 0.0;
        const glm::dvec2 d = a + t * ab - p;
        best = std::min(best, std::sqrt(d.x * d.x + d.y * d.y));
    }
    return best;
}

// Cross product of ab and ac: positive when a, b, c turn counter-clockwise with y pointing up,
// negative when clockwise and zero when they lie on a line. For (0,0) (4,0) (0,4) it is 16, twice
// the area of 8.
double SignedTwiceArea(glm::dvec2 a, glm::dvec2 b, glm::dvec2 c) {
    return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
}

// A point is in a triangle when it is on the left of, or on, all three edges. This holds only for
// counter-clockwise triangles; a clockwise one would reject its own interior.
bool InsideMesh(const Mesh2D& mesh, glm::dvec2 p) {
    // Written as i + 2 < size because size - 2 would wrap round to a huge unsigned value for an
    // empty mesh.
    for (std::size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
        const glm::dvec2 a = mesh.vertices[mesh.indices[i]];
        const glm::dvec2 b = mesh.vertices[mesh.indices[i + 1]];
        const glm::dvec2 c = mesh.vertices[mesh.indices[i + 2]];
        // Zero counts as inside, so a point on an edge shared by two triangles does not fall into
        // a gap between them.
        if (SignedTwiceArea(a, b, p) >= 0 && SignedTwiceArea(b, c, p) >= 0 &&
            SignedTwiceArea(c, a, p) >= 0) {
            return true;
        }
    }
    return false;
}

// A failed ASSERT leaves only this function, and the calling test carries on.
void ExpectWellFormed(const Mesh2D& mesh) {
    ASSERT_FALSE(mesh.Empty());
    ASSERT_EQ(mesh.indices.size() % 3, 0u);
    // Has to come before the triangle loop, which uses these indices to read the vertices.
    for (const std::uint32_t index : mesh.indices) {
        ASSERT_LT(index, mesh.vertices.size());
    }
    for (std::size_t i = 0; i < mesh.indices.size(); i += 3) {
        // Strictly greater than zero, so triangles without area fail as well as clockwise ones.
        EXPECT_GT(SignedTwiceArea(mesh.vertices[mesh.indices[i]],
                                  mesh.vertices[mesh.indices[i + 1]],
                                  mesh.vertices[mesh.indices[i + 2]]),
                  0.0)
            << "triangle " << i / 3 << " is not counter-clockwise";
    }
}

// Every grid point well inside the reference lies in the mesh and every one well
// outside does not; points within `margin` of the outline may go either way.
void ExpectCoversOutline(const Mesh2D& mesh, const Polygon& outline, double margin) {
    // Starting from a real point instead of zero keeps the box tight for outlines that lie away
    // from the origin.
    glm::dvec2 low = outline.front();
    glm::dvec2 high = outline.front();
    for (const glm::dvec2& p : outline) {
        low = glm::min(low, p);
        high = glm::max(high, p);
    }
    int mismatches = 0;
    // The half unit added around the box makes the grid also probe points outside the shape, where
    // a stray triangle would show up.
    for (double y = low.y - 0.5; y <= high.y + 0.5; y += 0.125) {
        for (double x = low.x - 0.5; x <= high.x + 0.5; x += 0.125) {
            const glm::dvec2 p(x, y);
            // The distance is worked out only after the two answers differ, which saves a walk
            // over the whole outline for the many points that agree.
            if (InsidePolygon(outline, p) != InsideMesh(mesh, p) &&
                DistanceToOutline(outline, p) > margin) {
                ++mismatches;
                ADD_FAILURE() << "mesh and outline disagree at (" << x << ", " << y << ")";
            }
            // Stops after the sixth mismatch, since a badly wrong mesh would otherwise report a
            // failure for nearly every grid point.
            if (mismatches > 5) {
                return;
            }
        }
    }
}

TEST(SvgPathFiller, EighthTailFillsItsOutline) {
    const Result<Mesh2D> result = FillSvgPath(kEighthTail);
    ASSERT_TRUE(result.HasValue()) << result.Error();
    ExpectWellFormed(result.Value());
    const Polygon outline = ReferenceOutline({0, 16})
                                .Line({0, 11})
                                .Quadratic({8, 8}, {3, 0})
                                .Cubic({10, 10}, {1, 9}, {0, 16})
                                .Points();
    EXPECT_NEAR(result.Value().Area(), ShoelaceArea(outline), 0.01 * ShoelaceArea(outline));
    ExpectCoversOutline(result.Value(), outline, 0.02);
}

TEST(SvgPathFiller, SixteenthTailWithRepeatedPointsFillsItsOutline) {
    const Result<Mesh2D> result = FillSvgPath(kSixteenthTail);
    ASSERT_TRUE(result.HasValue()) << result.Error();
    ExpectWellFormed(result.Value());
    const Polygon outline = ReferenceOutline({0, 11})
                                .Cubic({0, 10}, {0, 9}, {0, 7})
                                .Cubic({1, 7}, {7, 5}, {2.75, 0})
                                .Cubic({8, 6}, {1, 6}, {0, 11})
                                .Points();
    EXPECT_NEAR(result.Value().Area(), ShoelaceArea(outline), 0.01 * ShoelaceArea(outline));
    ExpectCoversOutline(result.Value(), outline, 0.02);
}

struct AreaCase {
    const char* name;
    const char* path;
    double area;
    // Total length of the curves; chords within the default tolerance of 0.01 lose at
    // most 0.01 of area per unit of curve length.
    double curveLength = 0.0;
};

// Test names show the case's name, not its bytes.
void PrintTo(const AreaCase& tested, std::ostream* out) {
    *out << tested.name;
}

// Rounded arc length of the quadratic from (10,0) to (0,10) with its control point at (10,10). It
// lies between the chord, about 14.1, and the two control legs, 20 together.
constexpr double kQuadraticLength = 16.2;

class SvgPathAreaTest : public testing::TestWithParam<AreaCase> {};

TEST_P(SvgPathAreaTest, FillsToTheExpectedArea) {
    const Result<Mesh2D> result = FillSvgPath(GetParam().path);
    ASSERT_TRUE(result.HasValue()) << result.Error();
    ExpectWellFormed(result.Value());
    EXPECT_NEAR(result.Value().Area(), GetParam().area, 1e-9 + 0.01 * GetParam().curveLength);
}

// A quadratic bulge over the triangle (10,0) (10,10) (0,10) adds 2/3 of that triangle's
// area to the right triangle under the chord: 50 + 100/3. The cubic case is the same
// curve raised to degree three.
INSTANTIATE_TEST_SUITE_P(
    Shapes, SvgPathAreaTest,
    testing::Values(
        AreaCase{"SquareCounterClockwise", "M 0 0 L 4 0 L 4 4 L 0 4 Z", 16},
        AreaCase{"SquareClockwise", "M 0 0 L 0 4 L 4 4 L 4 0 Z", 16},
        AreaCase{"ConcaveL", "M 0 0 L 3 0 L 3 1 L 1 1 L 1 3 L 0 3 Z", 5},
        AreaCase{"ConcaveLClockwise", "M 0 0 L 0 3 L 1 3 L 1 1 L 3 1 L 3 0 Z", 5},
        AreaCase{"Quadratic", "M 0 0 L 10 0 Q 10 10 0 10 Z", 50 + 100.0 / 3, kQuadraticLength},
        AreaCase{"Cubic", "M 0 0 L 10 0 C 10 6.666666666667 6.666666666667 10 0 10 Z",
                 50 + 100.0 / 3, kQuadraticLength},
        AreaCase{"RelativeCommands", "m 0 0 l 10 0 q 0 10 -10 10 z", 50 + 100.0 / 3,
                 kQuadraticLength},
        AreaCase{"RelativeCubic", "m 1 1 h 10 c 0 6.666666666667 -3.333333333333 10 -10 10 z",
                 50 + 100.0 / 3, kQuadraticLength},
        AreaCase{"HorizontalVertical", "M 0 0 H 4 V 3 H 0 Z", 12},
        AreaCase{"RelativeHorizontalVertical", "M 1 1 h 4 v 3 h -4 z", 12},
        AreaCase{"ImplicitLineTosAfterMove", "M 0 0 4 0 4 4 0 4", 16},
        AreaCase{"ImplicitRepeatedCurves", "M 0 0 L 10 0 Q 10 10 0 10 Q -10 10 -10 0 Z",
                 100 + 200.0 / 3, 2 * kQuadraticLength},
        AreaCase{"CommasNoSpaces", "M0,0L4,0,4,4,0,4z", 16},
        AreaCase{"SignsAsSeparators", "M-2-2L2-2L2,2L-2,2z", 16},
        AreaCase{"ExponentsAndPlus", "M -2e0 -2E0 L 2 -0.2e1 L +2 +2 L -20e-1 2 Z", 16},
        AreaCase{"DotsAsSeparators", "M0 0L1 0 1.5.5", 0.25},
        AreaCase{"TabsAndNewlines", "M\t0\n0\r\nL 4 0 L 4 4 L 0 4\tZ", 16},
        AreaCase{"InnerSubpathIsFilledNotCutOut",
                 "M 0 0 L 4 0 L 4 4 L 0 4 Z M 1 1 L 3 1 L 3 3 L 1 3 Z", 16 + 4},
        AreaCase{"TwoSubpaths", "M 0 0 L 1 0 L 1 1 L 0 1 Z M 3 0 L 5 0 L 5 2 L 3 2 Z", 5},
        AreaCase{"DrawingAfterCloseStartsAtTheSubpathStart", "M 0 0 L 2 0 L 2 2 Z L -2 0 L -2 2 Z",
                 4},
        AreaCase{"SpikeAndStraightRun", "M 0 0 L 2 0 L 4 0 L 4 4 L 4 6 L 4 4 L 0 4 Z", 16},
        AreaCase{"TouchesItselfAtACorner", "M 0 0 L 2 0 L 2 2 L 4 2 L 4 4 L 2 4 L 2 2 L 0 2 Z", 8}),
    [](const testing::TestParamInfo<AreaCase>& param) { return param.param.name; });

std::string PolygonPath(const Polygon& polygon) {
    std::string path;
    for (const glm::dvec2& p : polygon) {
        path += (path.empty() ? "M " : " L ") + std::to_string(p.x) + " " + std::to_string(p.y);
    }
    return path + " Z";
}

// Polygons with many reflex vertices: a comb of thin teeth and a spiral band.
std::vector<Polygon> ManyReflexPolygons() {
    // Teeth one unit wide and one unit apart rise from y = 1 to y = 10 on a base one unit high.
    // The first adds (0,10) (1,10) (1,1) (2,1), and the next starts at x = 2. With the two base
    // corners that makes 2002 points and an area of 1000 + 500 * 9 = 5500.
    Polygon comb{{0, 0}};
    for (int tooth = 0; tooth < 500; ++tooth) {
        comb.push_back({tooth * 2.0, 10.0});
        comb.push_back({tooth * 2.0 + 1.0, 10.0});
        comb.push_back({tooth * 2.0 + 1.0, 1.0});
        comb.push_back({tooth * 2.0 + 2.0, 1.0});
    }
    comb.push_back({1000, 0});
    Polygon spiral;
    // The outer edge, nearly five turns. The radius grows by about 15.7 per turn, far more than
    // the band's width of 1, so neighbouring turns never touch.
    for (int i = 0; i < 1500; ++i) {
        const double angle = i * 0.02;
        spiral.push_back({(10 + i * 0.05) * std::cos(angle), (10 + i * 0.05) * std::sin(angle)});
    }
    // The inner edge, one unit closer to the centre, is walked backwards so that both edges join
    // into one loop that does not cross itself.
    for (int i = 1499; i >= 0; --i) {
        const double angle = i * 0.02;
        spiral.push_back({(9 + i * 0.05) * std::cos(angle), (9 + i * 0.05) * std::sin(angle)});
    }
    return {comb, spiral};
}

TEST(SvgPathFiller, ManyReflexCornersFillExactly) {
    for (const Polygon& polygon : ManyReflexPolygons()) {
        const Result<Mesh2D> result = FillSvgPath(PolygonPath(polygon));
        ASSERT_TRUE(result.HasValue()) << result.Error();
        ExpectWellFormed(result.Value());
        EXPECT_NEAR(result.Value().Area(), ShoelaceArea(polygon), 1e-4 * ShoelaceArea(polygon));
        EXPECT_EQ(result.Value().TriangleCount() + 2, result.Value().vertices.size());
    }
}

TEST(SvgPathFiller, ConcaveNotchStaysEmpty) {
    const Result<Mesh2D> result = FillSvgPath("M 0 0 L 3 0 L 3 1 L 1 1 L 1 3 L 0 3 Z");
    ASSERT_TRUE(result.HasValue()) << result.Error();
    EXPECT_FALSE(InsideMesh(result.Value(), {2.0, 2.0}));
    EXPECT_TRUE(InsideMesh(result.Value(), {0.5, 2.5}));
    EXPECT_TRUE(InsideMesh(result.Value(), {2.5, 0.5}));
}

TEST(SvgPathFiller, FinerToleranceGivesMorePointsAndSmallerError) {
    const double exact = 50 + 100.0 / 3;
    const double curveLength = 16.2; // of the quadratic, a little over its quarter-circle
    std::size_t previousVertices = 0;
    for (const double tolerance : {1.0, 0.1, 0.01, 0.001}) {
        SvgFillOptions options;
        options.tolerance = tolerance;
        const Result<Mesh2D> result = FillSvgPath("M 0 0 L 10 0 Q 10 10 0 10 Z", options);
        ASSERT_TRUE(result.HasValue()) << result.Error();
        EXPECT_LE(std::abs(result.Value().Area() - exact), tolerance * curveLength)
            << "tolerance " << tolerance;
        EXPECT_GT(result.Value().vertices.size(), previousVertices) << "tolerance " << tolerance;
        previousVertices = result.Value().vertices.size();
    }
}

TEST(SvgPathFiller, VerticesStayWithinTheControlPolygon) {
    const Result<Mesh2D> result = FillSvgPath(kEighthTail);
    ASSERT_TRUE(result.HasValue()) << result.Error();
    for (const glm::vec2& v : result.Value().vertices) {
        EXPECT_GE(v.x, 0.0f);
        EXPECT_LE(v.x, 10.0f);
        EXPECT_GE(v.y, 0.0f);
        EXPECT_LE(v.y, 16.0f);
    }
}

struct MalformedCase {
    const char* name;
    // An owning string, unlike the path in AreaCase, because some cases build their input at run
    // time.
    std::string path;
    // Only has to occur somewhere in the error, so a case can pin down just the position or the
    // wording it is about.
    const char* errorFragment;
};

// Test names show the case's name, not its bytes.
void PrintTo(const MalformedCase& tested, std::ostream* out) {
    *out << tested.name;
}

class SvgPathMalformedTest : public testing::TestWithParam<MalformedCase> {};

TEST_P(SvgPathMalformedTest, GivesAClearErrorAndNoMesh) {
    const Result<Mesh2D> result = FillSvgPath(GetParam().path);
    EXPECT_FALSE(result.HasValue());
    EXPECT_NE(result.Error().find(GetParam().errorFragment), std::string::npos)
        << "error was: " << result.Error();
    EXPECT_LT(result.Error().size(), 200u) << result.Error();
}

INSTANTIATE_TEST_SUITE_P(
    Inputs, SvgPathMalformedTest,
    testing::Values(
        MalformedCase{"Empty", "", "empty path"},
        MalformedCase{"OnlySpaces", "   \n", "empty path"},
        MalformedCase{"LineBeforeMove", "L 0 0", "start with a move-to (M or m) at position 0"},
        MalformedCase{"CurveBeforeMove", "  C 0 0 1 1 2 2", "at position 2"},
        MalformedCase{"MissingNumber", "M 0", "expected a number for 'M' at position 3"},
        MalformedCase{"UnknownCommand", "M 0 0 X 1 2", "unknown command 'X' at position 6"},
        MalformedCase{"NotANumber", "M nan 0 L 1 1 L 0 1",
                      "expected a number for 'M' at position 2, found \"nan 0 L 1 1 ...\""},
        MalformedCase{"Infinity", "M 0 0 L inf 0 L 0 1", "expected a number for 'L' at position 8"},
        MalformedCase{"DegenerateLine", "M 0 0 L 1 1", "subpath at position 0 encloses no area"},
        MalformedCase{"CollinearPoints", "M 0 0 L 1 1 L 2 2 Z", "encloses no area"},
        // Found by fuzzing: positive area in double, a line once rounded to float.
        MalformedCase{"FlatAtFloatPrecision", "m2 54,0\t7E-7,7,0",
                      "subpath at position 0 encloses no area once its points are rounded"},
        MalformedCase{"LoneMoveAfterShape", "M 0 0 L 1 0 L 1 1 Z M 5 5",
                      "subpath at position 20 encloses no area"},
        MalformedCase{"CurveMissingPoint", "M 0 0 L 1 0 Q 1 1",
                      "expected a number for 'Q' at position 17"},
        MalformedCase{"NumberAfterClose", "M 0 0 L 1 0 L 1 1 Z 5 5",
                      "expected a command letter at position 20"},
        MalformedCase{"ArcUnsupported", "M 0 0 A 1 1 0 0 0 1 1", "unsupported command 'A'"},
        MalformedCase{"SmoothCurveUnsupported", "M 0 0 s 1 1 2 2", "unsupported command 's'"},
        MalformedCase{"HugeExponent", "M 0 0 L 1e999 0 L 0 1", "out of range at position 8"},
        MalformedCase{"OutsideCoordinateRange", "M 0 0 L 2e6 0 L 0 1", "lies outside"},
        MalformedCase{"RelativeRunsOutOfRange", "M 9e5 0 l 9e5 0 l 0 1", "lies outside"},
        MalformedCase{"BowTie", "M 0 0 L 4 4 L 4 0 L 0 2 Z",
                      "subpath at position 0 crosses itself (edges drawn at positions 6 and 18)"},
        MalformedCase{"DoubleComma", "M 0 0 L 1 0 L 0 1 ,, L 1 1", "at position 19"},
        MalformedCase{"ControlByte", "M 0 0 L 1 0\x01 L 0 1", "\\x01"},
        MalformedCase{"LongGarbage", std::string(100000, '@'), "...\""},
        MalformedCase{"GarbageAfterGoodStart", "M 0 0 L 1 0 L 0 1 " + std::string(50000, '#'),
                      "position 18"},
        MalformedCase{"TooManyVertices",
                      [] {
                          std::string path = "M 0 0";
                          // Ten thousand lines that revisit the same 35 points again and again.
                          // The path also runs over itself, so the expected message requires the
                          // vertex limit to be reported ahead of any crossing.
                          for (int i = 0; i < 10000; ++i) {
                              path += " L " + std::to_string(i % 7) + " " + std::to_string(i % 5);
                          }
                          return path;
                      }(),
                      "more than 8192 vertices"}),
    [](const testing::TestParamInfo<MalformedCase>& param) { return param.param.name; });

TEST(SvgPathFiller, SliversFlattenedByFloatRoundingAreLeftOut) {
    // The corner at y = 10 + 1e-7 is a real turn in double; the ear it makes is a line in float.
    const Result<Mesh2D> result = FillSvgPath("M 5 10.0000001 L 0 10 L 0 0 L 10 0 L 10 10 Z");
    ASSERT_TRUE(result.HasValue()) << result.Error();
    ExpectWellFormed(result.Value());
    EXPECT_NEAR(result.Value().Area(), 100.0, 1e-4);
}

TEST(SvgPathFiller, RefusesANonPositiveTolerance) {
    SvgFillOptions options;
    options.tolerance = 0.0;
    const Result<Mesh2D> result = FillSvgPath("M 0 0 L 1 0 L 0 1 Z", options);
    EXPECT_FALSE(result.HasValue());
    EXPECT_NE(result.Error().find("tolerance"), std::string::npos) << result.Error();
}

// Random bytes drawn from the path alphabet: whatever comes back must be either an error
// line, or a well-formed mesh.
TEST(SvgPathFiller, RandomPathsNeverGiveHalfResults) {
    std::mt19937 random(1234);
    const std::string alphabet = "MLHVQCZmlhvqcz0123456789.-+eE ,";
    std::uniform_int_distribution<std::size_t> pick(0, alphabet.size() - 1);
    std::uniform_int_distribution<int> length(1, 60);
    int filled = 0;
    for (int round = 0; round < 3000; ++round) {
        std::string path = "M";
        const int n = length(random);
        for (int i = 0; i < n; ++i) {
            path += alphabet[pick(random)];
        }
        const Result<Mesh2D> result = FillSvgPath(path);
        if (result.HasValue()) {
            ++filled;
            ExpectWellFormed(result.Value());
        } else {
            EXPECT_FALSE(result.Error().empty()) << path;
        }
    }
    RecordProperty("filled", filled);
}

} // namespace
} // namespace tamboro::platform
