#pragma once

// Screen-space interface: canvases, layout rectangles and stack layouts.
//
// Units and axes. A canvas is laid out in layout units: the authored layout is made for
// the canvas's reference resolution (1080 × 1920 by default), and the canvas scales it to
// the pixels it is drawn into by one factor (see Canvas::ScaleFactor), so one layout fits
// every portrait size. Layout coordinates have their origin at the canvas's bottom-left
// corner with y growing upward, like touches (platform/engine.h); a layout unit is one
// pixel at the reference resolution.
//
// Layout rectangles. Each object below a canvas is placed by its RectTransform: the
// anchors pick a part of the parent's rectangle (fractions 0..1 of its width and height),
// the offsets move the rectangle's corners away from the anchors, and the pivot is the
// point of the rectangle that the object's local transform turns and scales about. The
// object's local position (x, y) moves the rectangle on top of that, and its local scale
// (x, y) and rotation about z act about the pivot, so tweens and animators of the local
// transform move, grow and turn canvas controls too (z is ignored). An object without a
// RectTransform fills its parent's rectangle.
//
// Layout is resolved by the canvas when it is hit tested or drawn. Each pass walks the
// tree and recomputes a node only when what it depends on changed (its rectangle's
// settings, its local transform, its parent's result), so an unchanged canvas costs one
// comparison per node.
//
// Draw order is the tree's order: depth first, a parent before its children, earlier
// siblings before later ones. Canvases draw after every camera's scene, in ascending
// sorting order (platform/render/frame_renderer.h).

#include "platform/engine.h"

#include <cstddef>
#include <cstdint>
#include <glm/mat3x3.hpp>
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>
#include <memory>
#include <optional>
#include <span>
#include <vector>

namespace tamboro::platform {

class Camera;
class Graphic;
class Mask;
class OpacityGroup;
class RectTransform;
class ScrollView;
class StackLayout;

/// An axis-aligned rectangle by its corners. In layout units unless said otherwise.
struct LayoutRect {
    glm::vec2 min{0.0f};
    glm::vec2 max{0.0f};

    glm::vec2 Size() const { return max - min; }
    float Width() const { return max.x - min.x; }
    float Height() const { return max.y - min.y; }
    glm::vec2 Centre() const { return (min + max) * 0.5f; }
    /// Inside or on the edge.
    bool Contains(glm::vec2 point) const {
        return point.x >= min.x && point.x <= max.x && point.y >= min.y && point.y <= max.y;
    }
    /// The overlap of both; empty (zero size at `min`) when they do not overlap.
    LayoutRect Intersect(const LayoutRect& other) const;
    bool operator==(const LayoutRect&) const = default;
};

/// Where a canvas is drawn: over the screen, or into the target texture of a camera.
enum class CanvasTarget { Screen, CameraTexture };

/// One object of a canvas as its last layout pass resolved it. The pointers stay valid
/// until the canvas's tree changes (the next pass sees the change).
struct LayoutNode {
    SceneObject* object = nullptr;
    RectTransform* rect = nullptr; // null: the object fills its parent
    Graphic* graphic = nullptr;    // the first graphic (drawn while enabled), or null
    const Mask* mask = nullptr;
    const OpacityGroup* group = nullptr;
    std::size_t parent = 0;     // index of the parent node (the root is its own parent)
    std::size_t subtreeEnd = 0; // one past the last node below this one
    /// Local rectangle: pivot at the origin, in the object's own units.
    LayoutRect local;
    /// Local units → canvas layout units.
    glm::mat3 toCanvas{1.0f};
    /// The clip of the masks above (and of this node's own mask for its children), in
    /// canvas units; nothing when no mask is above.
    std::optional<LayoutRect> clip;
    /// The product of the opacity groups' alphas on the way down, this node's own included.
    float alpha = 1.0f;
    /// False when an opacity group on the way down does not take input.
    bool takesInput = true;
};

/// The resolved layout of a canvas: its nodes in draw order (index 0 is the canvas).
struct CanvasLayout {
    LayoutRect canvasRect;    // the canvas in layout units
    float scaleFactor = 1.0f; // pixels per layout unit
    std::vector<LayoutNode> nodes;
    /// How many nodes the last pass had to recompute (0 for an unchanged canvas).
    std::size_t recomputed = 0;
};

/// The root of a screen-space interface. A canvas draws after every camera's scene in
/// ascending sorting order, or into a camera's target texture when `target` says so.
/// While enabled it takes part in pointer events (platform/pointer.h).
/// @code
///   Canvas& canvas = root.AddComponent<Canvas>();
///   canvas.SetSortingOrder(10); // over canvases of lower order
///   RectTransform& title = root.CreateChild("Title").AddComponent<RectTransform>();
///   title.Place({0.5f, 1.0f}, {900, 120}, {0, -48}); // top centre, 48 below the edge
/// @endcode
class Canvas : public Component {
public:
    Canvas();
    ~Canvas() override;

    int SortingOrder() const { return sortingOrder_; }
    void SetSortingOrder(int order) { sortingOrder_ = order; }

    /// The layout's authored size; 1080 × 1920 by default.
    glm::vec2 ReferenceResolution() const { return referenceResolution_; }
    void SetReferenceResolution(glm::vec2 size);
    /// Which side of the reference the pixels follow: 0 the width (the default, so a
    /// taller screen gets a taller canvas), 1 the height, between them a geometric blend.
    float MatchWidthOrHeight() const { return match_; }
    void SetMatchWidthOrHeight(float match);

    CanvasTarget Target() const { return target_; }
    /// Draws into `camera`'s target texture (after that camera's scene) instead of the
    /// screen; such a canvas takes no pointer events. Null draws over the screen again.
    void SetTargetCamera(Camera* camera);
    Camera* TargetCamera() const;

    /// Pixels per layout unit when drawn into `pixels`.
    float ScaleFactor(ScreenSize pixels) const;
    /// The pixel size this canvas is drawn into: the engine's screen, or the target
    /// texture's size.
    ScreenSize PixelSize() const;

    /// Resolves the layout for a canvas of `pixels` (see the top of this file).
    const CanvasLayout& Layout(ScreenSize pixels);
    /// Resolves the layout for PixelSize().
    const CanvasLayout& Layout() { return Layout(PixelSize()); }

    /// The topmost object under `point` (layout units) that takes input: active, with an
    /// enabled graphic whose raycast target is on, inside every mask above it and below
    /// no opacity group that refuses input. Lays the canvas out first.
    SceneObject* HitTest(glm::vec2 point);

    /// Screen pixels (y up) → layout units, for the canvas's pixel size.
    glm::vec2 ScreenToCanvas(glm::vec2 screenPixel) const;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    struct Cache;

    int sortingOrder_ = 0;
    glm::vec2 referenceResolution_{1080.0f, 1920.0f};
    float match_ = 0.0f;
    CanvasTarget target_ = CanvasTarget::Screen;
    Ref<Camera> targetCamera_;
    CanvasLayout layout_;
    std::unique_ptr<Cache> cache_; // what each node's result was computed from
};

/// A layout rectangle: where an object of a canvas sits within its parent's rectangle.
///
/// With both anchors at one point the rectangle has a fixed size (`SizeDelta`) and its
/// pivot sits `AnchoredPosition` away from that point; with anchors apart the rectangle
/// stretches with the parent, `SizeDelta` being how much larger it is than the anchored
/// part. `OffsetMin` and `OffsetMax` are the same settings seen as the distances of the
/// lower-left and upper-right corners from their anchors.
/// @code
///   rect.Stretch();                                   // fill the parent
///   rect.Stretch({48, 48}, {48, 168});                // inset: left/bottom, right/top
///   rect.Place({0.0f, 1.0f}, {144, 144}, {48, -12});  // a 144 box by the top-left corner
/// @endcode
class RectTransform : public Component {
public:
    glm::vec2 AnchorMin() const { return anchorMin_; }
    glm::vec2 AnchorMax() const { return anchorMax_; }
    void SetAnchors(glm::vec2 min, glm::vec2 max);
    glm::vec2 Pivot() const { return pivot_; }
    void SetPivot(glm::vec2 pivot) { pivot_ = pivot; }
    glm::vec2 AnchoredPosition() const { return anchoredPosition_; }
    void SetAnchoredPosition(glm::vec2 position) { anchoredPosition_ = position; }
    glm::vec2 SizeDelta() const { return sizeDelta_; }
    void SetSizeDelta(glm::vec2 size) { sizeDelta_ = size; }

    glm::vec2 OffsetMin() const;
    glm::vec2 OffsetMax() const;
    /// Sets the corners' distances from their anchors (the pivot stays).
    void SetOffsets(glm::vec2 offsetMin, glm::vec2 offsetMax);

    /// Anchors at the parent's corners; `insetMin` and `insetMax` are the distances of
    /// the lower-left and upper-right edges inward from the parent's.
    void Stretch(glm::vec2 insetMin = {0.0f, 0.0f}, glm::vec2 insetMax = {0.0f, 0.0f});
    /// A fixed `size` whose pivot (by default equal to `anchor`) sits `position` away
    /// from the point `anchor` of the parent.
    void Place(glm::vec2 anchor, glm::vec2 size, glm::vec2 position = {0.0f, 0.0f},
               std::optional<glm::vec2> pivot = std::nullopt);

    // Results of the last layout pass of the canvas above.
    /// The rectangle in its own local units, the pivot at the origin.
    LayoutRect LocalRect() const { return localRect_; }
    /// The size of the rectangle.
    glm::vec2 Size() const { return localRect_.Size(); }
    /// Local units → canvas layout units.
    const glm::mat3& LocalToCanvas() const { return toCanvas_; }
    /// The axis-aligned box of the rectangle in canvas layout units.
    LayoutRect CanvasBounds() const;
    /// The canvas above, or null.
    Canvas* RootCanvas() const;
    /// Whether a screen pixel (y up) falls inside the rectangle. Resolves the canvas's
    /// layout first, so it answers for the current settings.
    bool ContainsScreenPoint(glm::vec2 screenPixel) const;
    /// A screen pixel (y up) in the rectangle's local units; nothing when the rectangle
    /// has no area or no canvas.
    std::optional<glm::vec2> ScreenToLocal(glm::vec2 screenPixel) const;

private:
    friend class Canvas;

    glm::vec2 anchorMin_{0.5f, 0.5f};
    glm::vec2 anchorMax_{0.5f, 0.5f};
    glm::vec2 pivot_{0.5f, 0.5f};
    glm::vec2 anchoredPosition_{0.0f, 0.0f};
    glm::vec2 sizeDelta_{100.0f, 100.0f};
    LayoutRect localRect_;
    glm::mat3 toCanvas_{1.0f};
};

enum class StackDirection { Vertical, Horizontal };

/// Places the active children of its object one after another: top to bottom
/// (Vertical) or left to right (Horizontal), `spacing` apart, within the padding. Each
/// child keeps its own size along the stack; across it the child fills the padded width
/// (or height) when `stretchAcross`. With `fitContent` the object's own size along the
/// stack becomes what its children need (its anchors should then be at one point on that
/// axis), so a scroll view's content grows with its rows.
/// @code
///   StackLayout& rows = content.AddComponent<StackLayout>();
///   rows.spacing = 24.0f;
///   rows.fitContent = true;
/// @endcode
class StackLayout : public Component {
public:
    StackDirection direction = StackDirection::Vertical;
    float spacing = 0.0f;
    /// Padding inside the object's rectangle: left, right, top, bottom.
    glm::vec4 padding{0.0f};
    bool stretchAcross = true;
    bool fitContent = false;

    /// Places `children`, the rectangles of the object's active children in order (the
    /// canvas calls it before resolving rectangles).
    void Arrange(RectTransform& own, std::span<RectTransform* const> children) const;
};

} // namespace tamboro::platform
