/*
 * Reduces a mesh to its border in three steps: collect the directed edges of its triangles, sum
 * the copies of an edge so opposite ones cancel, and link the remainder head to tail. The linking
 * relies on whole triangles having gone in, since three edges in a ring enter and leave a corner
 * equally often. OutlineOf therefore adds all three edges of a triangle or none.
 */
#include "platform/render/mesh_outline.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <utility>

namespace tamboro::platform {
namespace {

// One directed edge, stored with its ends in increasing order and the direction as sign.
struct EdgeCount {
    // The ends differ, because a triangle that repeats an index has no area and OutlineOf drops it
    // before AddEdge.
    std::uint32_t low;
    std::uint32_t high;
    int count; // +1 for low->high, -1 for high->low
};

// The caller makes sure that first + 2 is still inside the index list.
bool Valid(const Mesh2D& mesh, std::size_t first) {
    const std::size_t n = mesh.vertices.size();
    return mesh.indices[first] < n && mesh.indices[first + 1] < n && mesh.indices[first + 2] < n;
}

void AddEdge(std::vector<EdgeCount>& edges, std::uint32_t from, std::uint32_t to) {
    // Edge 5->2 is stored as {2, 5, -1} and its neighbour's 2->5 as {2, 5, +1}; sorting brings
    // them together and they sum to 0.
    edges.push_back(from < to ? EdgeCount{from, to, 1} : EdgeCount{to, from, -1});
}

// Directed edges that survive cancellation, as (from, to), one entry per copy.
std::vector<std::pair<std::uint32_t, std::uint32_t>> NetEdges(std::vector<EdgeCount> edges) {
    std::sort(edges.begin(), edges.end(), [](const EdgeCount& a, const EdgeCount& b) {
        return a.low != b.low ? a.low < b.low : a.high < b.high;
    });
    std::vector<std::pair<std::uint32_t, std::uint32_t>> net;
    for (std::size_t i = 0; i < edges.size();) {
        int sum = 0;
        std::size_t j = i;
        for (; j < edges.size() && edges[j].low == edges[i].low && edges[j].high == edges[i].high;
             ++j) {
            sum += edges[j].count;
        }
        // Overlapping triangles can run along an edge in the same direction. A sum of 2 then
        // yields two copies, which keeps the winding number right.
        for (int k = 0; k < std::abs(sum); ++k) {
            net.emplace_back(sum > 0 ? edges[i].low : edges[i].high,
                             sum > 0 ? edges[i].high : edges[i].low);
        }
        i = j;
    }
    return net;
}

// Each vertex has as many edges in as out, so a walk from any edge comes back to its start.
std::vector<std::vector<std::uint32_t>>
ChainLoops(std::vector<std::pair<std::uint32_t, std::uint32_t>> edges) {
    // Sorting by start vertex lets lower_bound find the edges leaving a vertex; {vertex, 0} is the
    // smallest pair it can have.
    std::sort(edges.begin(), edges.end());
    std::vector<bool> used(edges.size(), false);
    const auto firstUnusedFrom = [&](std::uint32_t vertex) -> std::size_t {
        auto it = std::lower_bound(edges.begin(), edges.end(), std::pair{vertex, std::uint32_t{0}});
        for (auto i = static_cast<std::size_t>(it - edges.begin());
             i < edges.size() && edges[i].first == vertex; ++i) {
            if (!used[i]) {
                return i;
            }
        }
        // Doubles as the "none left" value, which ends the walk below.
        return edges.size();
    };
    std::vector<std::vector<std::uint32_t>> loops;
    for (std::size_t start = 0; start < edges.size(); ++start) {
        if (used[start]) {
            continue;
        }
        std::vector<std::uint32_t> loop{edges[start].first};
        std::size_t edge = start;
        while (edge < edges.size()) {
            used[edge] = true;
            const std::uint32_t to = edges[edge].second;
            // The start is not repeated at the end: 0->1, 1->2, 2->0 gives {0, 1, 2}. Other
            // vertices may occur twice where loops touch.
            if (to == loop.front()) {
                break;
            }
            loop.push_back(to);
            edge = firstUnusedFrom(to);
        }
        loops.push_back(std::move(loop));
    }
    return loops;
}

} // namespace

MeshOutline OutlineOf(const Mesh2D& mesh) {
    MeshOutline outline;
    std::vector<EdgeCount> edges;
    // Three edges per triangle is one per index, so the list does not grow again.
    edges.reserve(mesh.indices.size());
    // One or two indices left over at the end are ignored.
    for (std::size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
        if (!Valid(mesh, i)) {
            ++outline.badTriangles;
            continue;
        }
        const std::uint32_t a = mesh.indices[i];
        std::uint32_t b = mesh.indices[i + 1];
        std::uint32_t c = mesh.indices[i + 2];
        const glm::dvec2 pa = mesh.vertices[a];
        const glm::dvec2 pb = mesh.vertices[b];
        const glm::dvec2 pc = mesh.vertices[c];
        const double twiceArea = (pb.x - pa.x) * (pc.y - pa.y) - (pb.y - pa.y) * (pc.x - pa.x);
        // A flat triangle covers nothing and is not counted as bad.
        if (!std::isfinite(twiceArea) || twiceArea == 0.0) {
            continue;
        }
        // Corners (0,0), (0,1), (1,0) give -1; swapping the last two gives +1. Without one common
        // turn, shared edges would add up instead of cancelling.
        if (twiceArea < 0.0) {
            std::swap(b, c);
        }
        AddEdge(edges, a, b);
        AddEdge(edges, b, c);
        AddEdge(edges, c, a);
    }
    outline.loops = ChainLoops(NetEdges(std::move(edges)));
    return outline;
}

} // namespace tamboro::platform
