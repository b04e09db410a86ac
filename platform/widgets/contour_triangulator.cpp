#include "platform/widgets/contour_triangulator.h"

#include <algorithm>
#include <cmath>
#include <fmt/format.h>
#include <glm/geometric.hpp>
#include <numeric>
#include <optional>
#include <utility>

namespace tamboro::platform::svg {
namespace {

// Points closer than this fraction of the outline's size count as one point.
constexpr double kRepeatFraction = 1e-9;
// Three points whose turn has a sine below this count as one straight run.
constexpr double kStraightSine = 1e-10;

struct Ring {
    std::vector<glm::dvec2> points;
    std::vector<std::size_t> sources;

    std::size_t Size() const { return points.size(); }
    void Add(glm::dvec2 point, std::size_t source) {
        points.push_back(point);
        sources.push_back(source);
    }
};

// Twice the signed area of (a, b, c): positive when c lies left of a->b (y up).
double Cross(glm::dvec2 a, glm::dvec2 b, glm::dvec2 c) {
    const glm::dvec2 ab = b - a;
    const glm::dvec2 ac = c - a;
    return ab.x * ac.y - ab.y * ac.x;
}

bool Straight(glm::dvec2 a, glm::dvec2 b, glm::dvec2 c) {
    return std::abs(Cross(a, b, c)) <= kStraightSine * glm::length(b - a) * glm::length(c - b);
}

double Extent(const std::vector<glm::dvec2>& points) {
    glm::dvec2 low = points.front();
    glm::dvec2 high = points.front();
    for (const glm::dvec2& p : points) {
        low = glm::min(low, p);
        high = glm::max(high, p);
    }
    return std::max(high.x - low.x, high.y - low.y);
}

double SignedArea(const std::vector<glm::dvec2>& points) {
    double twice = 0.0;
    for (std::size_t i = 0; i < points.size(); ++i) {
        const glm::dvec2& a = points[i];
        const glm::dvec2& b = points[(i + 1) % points.size()];
        twice += a.x * b.y - b.x * a.y;
    }
    return twice / 2.0;
}

// Doubly linked ring of indices, so removing a vertex is O(1).
struct Links {
    explicit Links(std::size_t n) : prev(n), next(n), remaining(n) {
        for (std::size_t i = 0; i < n; ++i) {
            prev[i] = (i + n - 1) % n;
            next[i] = (i + 1) % n;
        }
    }
    void Remove(std::size_t i) {
        next[prev[i]] = next[i];
        prev[next[i]] = prev[i];
        --remaining;
    }
    std::vector<std::size_t> prev;
    std::vector<std::size_t> next;
    std::size_t remaining;
};

Ring WithoutRepeats(const Contour& contour) {
    const double epsilon = kRepeatFraction * std::max(1.0, Extent(contour.points));
    Ring ring;
    for (std::size_t i = 0; i < contour.points.size(); ++i) {
        if (ring.Size() == 0 || glm::distance(ring.points.back(), contour.points[i]) > epsilon) {
            ring.Add(contour.points[i], contour.sources[i]);
        }
    }
    while (ring.Size() > 1 && glm::distance(ring.points.back(), ring.points.front()) <= epsilon) {
        ring.points.pop_back();
        ring.sources.pop_back();
    }
    return ring;
}

// Drops points in the middle of a straight run and the tips of zero-width spikes; neither
// adds area, and both would stall ear clipping.
Ring WithoutStraightRuns(const Ring& ring) {
    if (ring.Size() < 3) {
        return ring;
    }
    Links links(ring.Size());
    std::vector<bool> removed(ring.Size(), false);
    std::vector<std::size_t> pending(ring.Size());
    std::iota(pending.begin(), pending.end(), std::size_t{0});
    while (!pending.empty() && links.remaining >= 3) {
        const std::size_t i = pending.back();
        pending.pop_back();
        if (removed[i] ||
            !Straight(ring.points[links.prev[i]], ring.points[i], ring.points[links.next[i]])) {
            continue;
        }
        removed[i] = true;
        links.Remove(i);
        pending.push_back(links.prev[i]);
        pending.push_back(links.next[i]);
    }
    Ring kept;
    const auto first = static_cast<std::size_t>(std::find(removed.begin(), removed.end(), false) -
                                                removed.begin());
    std::size_t i = first;
    do {
        kept.Add(ring.points[i], ring.sources[i]);
        i = links.next[i];
    } while (i != first && kept.Size() < links.remaining);
    return kept;
}

bool SignsOppose(double a, double b) {
    return (a > 0.0 && b < 0.0) || (a < 0.0 && b > 0.0);
}

bool EdgesCross(glm::dvec2 a, glm::dvec2 b, glm::dvec2 c, glm::dvec2 d) {
    return SignsOppose(Cross(c, d, a), Cross(c, d, b)) &&
           SignsOppose(Cross(a, b, c), Cross(a, b, d));
}

// Returns the pair of edges (by start index) that cross, if any. Edges are swept in
// order of their left end so only edges that overlap in x are compared.
std::optional<std::pair<std::size_t, std::size_t>> FindCrossing(const Ring& ring) {
    const std::size_t n = ring.Size();
    const auto from = [&](std::size_t e) { return ring.points[e]; };
    const auto to = [&](std::size_t e) { return ring.points[(e + 1) % n]; };
    std::vector<std::size_t> order(n);
    std::iota(order.begin(), order.end(), std::size_t{0});
    const auto left = [&](std::size_t e) { return std::min(from(e).x, to(e).x); };
    std::sort(order.begin(), order.end(),
              [&](std::size_t a, std::size_t b) { return left(a) < left(b); });
    for (std::size_t i = 0; i < n; ++i) {
        const std::size_t a = order[i];
        const double right = std::max(from(a).x, to(a).x);
        for (std::size_t j = i + 1; j < n && left(order[j]) <= right; ++j) {
            const std::size_t b = order[j];
            const bool adjacent = (a + 1) % n == b || (b + 1) % n == a;
            if (!adjacent && EdgesCross(from(a), to(a), from(b), to(b))) {
                return std::pair{std::min(a, b), std::max(a, b)};
            }
        }
    }
    return std::nullopt;
}

bool InsideOrOn(glm::dvec2 p, glm::dvec2 a, glm::dvec2 b, glm::dvec2 c) {
    if (p == a || p == b || p == c) {
        return false; // an outline touching itself at a corner does not block the ear
    }
    return Cross(a, b, p) >= 0.0 && Cross(b, c, p) >= 0.0 && Cross(c, a, p) >= 0.0;
}

// Buckets the reflex vertices of a ring by position, so that an ear test only looks at
// those near its triangle. Clipping only ever turns reflex vertices convex, so the grid
// is built once and stale entries are skipped by the caller.
class ReflexGrid {
public:
    ReflexGrid(const std::vector<glm::dvec2>& points, const std::vector<std::size_t>& reflex) {
        low_ = high_ = points.front();
        for (const glm::dvec2& p : points) {
            low_ = glm::min(low_, p);
            high_ = glm::max(high_, p);
        }
        side_ =
            std::clamp(static_cast<int>(std::ceil(std::sqrt(static_cast<double>(reflex.size())))),
                       1, kMaxSide);
        cell_ = (high_ - low_) / static_cast<double>(side_);
        cell_ = glm::dvec2(cell_.x > 0.0 ? cell_.x : 1.0, cell_.y > 0.0 ? cell_.y : 1.0);
        cells_.resize(static_cast<std::size_t>(side_) * static_cast<std::size_t>(side_));
        for (const std::size_t k : reflex) {
            cells_[Index(Column(points[k].x), Row(points[k].y))].push_back(k);
        }
    }

    // True when `test` holds for some vertex filed in a cell that meets the box.
    template <typename Test>
    bool Any(glm::dvec2 low, glm::dvec2 high, Test test) const {
        const int firstColumn = Column(low.x);
        const int lastColumn = Column(high.x);
        const int lastRow = Row(high.y);
        for (int row = Row(low.y); row <= lastRow; ++row) {
            for (int column = firstColumn; column <= lastColumn; ++column) {
                for (const std::size_t k : cells_[Index(column, row)]) {
                    if (test(k)) {
                        return true;
                    }
                }
            }
        }
        return false;
    }

private:
    static constexpr int kMaxSide = 128;

    int Column(double x) const {
        return std::clamp(static_cast<int>((x - low_.x) / cell_.x), 0, side_ - 1);
    }
    int Row(double y) const {
        return std::clamp(static_cast<int>((y - low_.y) / cell_.y), 0, side_ - 1);
    }
    std::size_t Index(int column, int row) const {
        return static_cast<std::size_t>(row) * static_cast<std::size_t>(side_) +
               static_cast<std::size_t>(column);
    }

    glm::dvec2 low_{0.0};
    glm::dvec2 high_{0.0};
    glm::dvec2 cell_{1.0};
    int side_ = 1;
    std::vector<std::vector<std::size_t>> cells_;
};

class EarClipper {
public:
    explicit EarClipper(const std::vector<glm::dvec2>& points)
        : points_(points), links_(points.size()), removed_(points.size(), false),
          grid_(points, ReflexVertices()) {}

    // Clips ears of a counter-clockwise ring; false when no ear can be found.
    bool Run(std::vector<std::uint32_t>& indices) {
        std::size_t i = 0;
        std::size_t misses = 0;
        while (links_.remaining > 3) {
            const std::size_t prev = links_.prev[i];
            const std::size_t next = links_.next[i];
            if (Straight(points_[prev], points_[i], points_[next])) {
                Remove(i); // a clip left a zero-area corner behind
            } else if (IsEar(i)) {
                Emit(indices, prev, i, next);
                Remove(i);
            } else if (++misses > links_.remaining) {
                return false;
            } else {
                i = next;
                continue;
            }
            // Both neighbours changed shape: look at the previous one again first.
            misses = 0;
            i = prev;
        }
        const std::size_t prev = links_.prev[i];
        const std::size_t next = links_.next[i];
        if (Cross(points_[prev], points_[i], points_[next]) > 0.0) {
            Emit(indices, prev, i, next);
        }
        return true;
    }

private:
    std::vector<std::size_t> ReflexVertices() const {
        std::vector<std::size_t> reflex;
        for (std::size_t i = 0; i < points_.size(); ++i) {
            if (!Convex(i)) {
                reflex.push_back(i);
            }
        }
        return reflex;
    }

    bool Convex(std::size_t i) const {
        return Cross(points_[links_.prev[i]], points_[i], points_[links_.next[i]]) > 0.0;
    }

    // Only a reflex vertex can lie inside a candidate ear of a simple polygon.
    bool IsEar(std::size_t i) const {
        if (!Convex(i)) {
            return false;
        }
        const std::size_t prev = links_.prev[i];
        const std::size_t next = links_.next[i];
        const glm::dvec2 a = points_[prev];
        const glm::dvec2 b = points_[i];
        const glm::dvec2 c = points_[next];
        const glm::dvec2 low = glm::min(a, glm::min(b, c));
        const glm::dvec2 high = glm::max(a, glm::max(b, c));
        return !grid_.Any(low, high, [&](std::size_t k) {
            return !removed_[k] && k != prev && k != i && k != next && !Convex(k) &&
                   InsideOrOn(points_[k], a, b, c);
        });
    }

    void Remove(std::size_t i) {
        removed_[i] = true;
        links_.Remove(i);
    }

    static void Emit(std::vector<std::uint32_t>& indices, std::size_t a, std::size_t b,
                     std::size_t c) {
        indices.push_back(static_cast<std::uint32_t>(a));
        indices.push_back(static_cast<std::uint32_t>(b));
        indices.push_back(static_cast<std::uint32_t>(c));
    }

    const std::vector<glm::dvec2>& points_;
    Links links_;
    std::vector<bool> removed_;
    ReflexGrid grid_;
};

Triangulation Failure(std::string message) {
    Triangulation failed;
    failed.error = std::move(message);
    return failed;
}

} // namespace

Triangulation TriangulateContour(const Contour& contour) {
    const std::string subpath = fmt::format("subpath at position {}", contour.start);
    if (contour.points.empty()) {
        return Failure(subpath + " has no points");
    }
    Ring ring = WithoutStraightRuns(WithoutRepeats(contour));
    const double extent = ring.Size() > 0 ? Extent(ring.points) : 0.0;
    if (ring.Size() < 3 || !(std::abs(SignedArea(ring.points)) > 1e-12 * extent * extent)) {
        return Failure(subpath + " encloses no area (it needs three points off one line)");
    }
    if (const auto crossing = FindCrossing(ring)) {
        return Failure(fmt::format("{} crosses itself (edges drawn at positions {} and {})",
                                   subpath, ring.sources[(crossing->first + 1) % ring.Size()],
                                   ring.sources[(crossing->second + 1) % ring.Size()]));
    }
    if (SignedArea(ring.points) < 0.0) {
        std::reverse(ring.points.begin(), ring.points.end());
        std::reverse(ring.sources.begin(), ring.sources.end());
    }
    Triangulation result;
    if (!EarClipper(ring.points).Run(result.indices)) {
        return Failure(subpath + " could not be cut into triangles (does it touch itself?)");
    }
    result.vertices = std::move(ring.points);
    return result;
}

} // namespace tamboro::platform::svg
