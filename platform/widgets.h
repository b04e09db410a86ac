#pragma once

// Widgets of the platform layer that the engine does not provide itself: the SVG path
// filler (outline text to a triangle mesh) and the drag relay of scroll views.

#include "platform/result.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <glm/vec2.hpp>
#include <string>
#include <string_view>
#include <vector>

namespace tamboro::platform {

/// A flat triangle mesh. Every three entries of `indices` name one triangle.
struct Mesh2D {
    std::vector<glm::vec2> vertices;
    std::vector<std::uint32_t> indices;

    bool Empty() const { return indices.empty(); }
    std::size_t TriangleCount() const { return indices.size() / 3; }
    /// Sum of the unsigned triangle areas, in squared mesh units.
    double Area() const;
};

struct SvgFillOptions {
    /// Largest distance between a curve and the chords that replace it, in path units.
    /// Each curve is split into as many equal parameter steps as this bound needs.
    double tolerance = 0.01;
    /// A path that needs more vertices than this is refused (keeps hostile input cheap).
    std::size_t maxVertices = 8192;
};

/// Largest absolute coordinate a path may reach, in path units.
inline constexpr double kSvgMaxCoordinate = 1.0e6;

/// Fills the outline(s) of SVG path data with triangles.
///
/// Commands: M L H V Q C Z and their relative lowercase forms; numbers repeated after a
/// command repeat it (after M/m they are line-tos). S, T and A are refused. Each subpath
/// (up to Z, the next M or the end) is one closed polygon, closed implicitly if it has no
/// Z; subpaths are filled separately, so one inside another is not cut out as a hole.
/// Outlines that cross themselves are refused. Vertices are in path units as written
/// (SVG convention: y grows downward); triangles have positive signed area in those
/// units, i.e. counter-clockwise with y up. Pure function: it logs nothing. A refused path
/// gives no mesh at all, and one error line naming the position (0-based byte offset).
/// @code
///   Result<Mesh2D> flag = FillSvgPath("M 0 16 L 0 11 Q 8 8 3 0 C 10 10 1 9 0 16");
///   if (!flag.HasValue()) Log::Error("eighth flag: " + flag.Error());
/// @endcode
Result<Mesh2D> FillSvgPath(std::string_view pathData, const SvgFillOptions& options = {});

/// Hands a drag that began on a button over to a scroll view, so a list of buttons
/// still scrolls when the finger lands on one of them. The button calls BeginDrag, Drag
/// and EndDrag with pointer positions in screen pixels; the relay keeps the calls
/// balanced (no Drag or EndDrag without a BeginDrag) and passes them to its hooks, which
/// by default forward to the target's functions.
/// @code
///   DragRelay relay({.beginDrag = [&](glm::vec2 p) { view.BeginDrag(p); },
///                    .drag = [&](glm::vec2 p) { view.Drag(p); },
///                    .endDrag = [&](glm::vec2 p) { view.EndDrag(p); }});
/// @endcode
class DragRelay {
public:
    using PointerHandler = std::function<void(glm::vec2 position)>;

    /// Receivers of the relayed drag; an empty function ignores its call.
    struct Target {
        PointerHandler beginDrag;
        PointerHandler drag;
        PointerHandler endDrag;
    };

    DragRelay() = default;
    explicit DragRelay(Target target);
    virtual ~DragRelay() = default;
    DragRelay(const DragRelay&) = default;
    DragRelay& operator=(const DragRelay&) = default;
    DragRelay(DragRelay&&) = default;
    DragRelay& operator=(DragRelay&&) = default;

    void SetTarget(Target target);

    /// Starts a drag. A drag still running is ended first at its last position.
    void BeginDrag(glm::vec2 position);
    /// Moves the running drag; ignored when no drag runs.
    void Drag(glm::vec2 position);
    /// Ends the running drag; ignored when no drag runs.
    void EndDrag(glm::vec2 position);

    bool IsDragging() const { return dragging_; }
    /// Where the running (or last) drag began, and its latest position.
    glm::vec2 StartPosition() const { return start_; }
    glm::vec2 LastPosition() const { return last_; }

protected:
    virtual void OnBeginDrag(glm::vec2 position);
    virtual void OnDrag(glm::vec2 position);
    virtual void OnEndDrag(glm::vec2 position);

private:
    Target target_;
    bool dragging_ = false;
    glm::vec2 start_{0.0f};
    glm::vec2 last_{0.0f};
};

} // namespace tamboro::platform
