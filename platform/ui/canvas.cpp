/*
 * Lays out the objects below a canvas and finds the one under a point. `Canvas::Layout` runs three
 * steps whose order matters: `Collect` lists the active objects, `ArrangeStacks` adjusts sizes and
 * anchors from the children up, and `Resolve` computes rectangles and transforms from the parents
 * down. Nodes and cache entries share the same index, which lets unchanged nodes keep their
 * earlier results. `Resolve` also copies its results into each `RectTransform`, where
 * `CanvasBounds` and `ScreenToLocal` read them.
 */
#include "platform/canvas.h"

#include "platform/camera.h"
#include "platform/graphics.h"
#include "platform/log.h"
#include "platform/pointer.h"

#include <algorithm>
#include <cmath>
#include <fmt/format.h>
#include <glm/gtc/quaternion.hpp>
#include <glm/mat3x3.hpp>
#include <limits>

namespace tamboro::platform {
namespace {

// Everything a node's result is computed from besides its parent's result.
struct NodeInputs {
    glm::vec2 anchorMin{0.0f};
    glm::vec2 anchorMax{0.0f};
    glm::vec2 pivot{0.0f};
    glm::vec2 anchoredPosition{0.0f};
    glm::vec2 sizeDelta{0.0f};
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 scale{1.0f};
    // An alpha of 1 and blocking input are the neutral values, used when a node has no group or a
    // disabled one.
    float groupAlpha = 1.0f;
    bool hasRect = false;
    bool groupBlocks = true;
    bool hasMask = false;

    // The defaulted comparison covers each field, so an input added to this struct joins the
    // change test by itself. It must also be filled in `InputsOf`.
    bool operator==(const NodeInputs&) const = default;
};

NodeInputs InputsOf(const LayoutNode& node) {
    NodeInputs inputs;
    const SceneObject& object = *node.object;
    if (const RectTransform* rect = node.rect) {
        inputs.hasRect = true;
        inputs.anchorMin = rect->AnchorMin();
        inputs.anchorMax = rect->AnchorMax();
        inputs.pivot = rect->Pivot();
        inputs.anchoredPosition = rect->AnchoredPosition();
        inputs.sizeDelta = rect->SizeDelta();
    }
    inputs.position = object.LocalPosition();
    inputs.rotation = object.LocalRotation();
    inputs.scale = object.LocalScale();
    if (const OpacityGroup* group = node.group; group != nullptr && group->Enabled()) {
        inputs.groupAlpha = group->Alpha();
        inputs.groupBlocks = group->BlocksInput();
    }
    // A mask does not alter its own node's result, but it alters the clip of the children.
    // Counting it as an input marks this node as changed, and that makes the children recompute.
    inputs.hasMask = node.mask != nullptr && node.mask->Enabled();
    return inputs;
}

glm::mat3 Translation(glm::vec2 offset) {
    glm::mat3 m(1.0f);
    // glm matrices are stored by column, so the offset belongs in the third column.
    m[2] = glm::vec3(offset, 1.0f);
    return m;
}

// The turn about z of a rotation (canvas objects only turn in the screen's plane).
float AngleAboutZ(const glm::quat& rotation) {
    // A turn by `a` about z has w = cos(a/2) and z = sin(a/2). For 90 degrees both are about
    // 0.707, `atan2` gives 45 degrees and doubling restores 90.
    return 2.0f * std::atan2(rotation.z, rotation.w);
}

// Scales first and turns afterwards: with a 90 degree angle and a scale of (2, 1), the point (1,
// 0) lands on (0, 2).
glm::mat3 RotationScale(float angle, glm::vec2 scale) {
    const float c = std::cos(angle);
    const float s = std::sin(angle);
    glm::mat3 m(1.0f);
    m[0] = glm::vec3(c * scale.x, s * scale.x, 0.0f);
    m[1] = glm::vec3(-s * scale.y, c * scale.y, 0.0f);
    return m;
}

// Transforms all four corners, because after a turn any of them can be the extreme one. A square
// from -1 to 1 turned by 45 degrees gets bounds of about -1.414 to 1.414.
LayoutRect BoundsOf(const LayoutRect& local, const glm::mat3& toCanvas) {
    const glm::vec2 corners[] = {
        local.min, {local.max.x, local.min.y}, local.max, {local.min.x, local.max.y}};
    constexpr float kFar = std::numeric_limits<float>::max();
    // Starts inside out, so the first corner sets both ends.
    LayoutRect bounds{glm::vec2(kFar), glm::vec2(-kFar)};
    for (const glm::vec2 corner : corners) {
        const glm::vec2 p = glm::vec2(toCanvas * glm::vec3(corner, 1.0f));
        bounds.min = glm::min(bounds.min, p);
        bounds.max = glm::max(bounds.max, p);
    }
    return bounds;
}

std::optional<glm::vec2> ToLocal(const glm::mat3& toCanvas, glm::vec2 point) {
    const float determinant = glm::determinant(toCanvas);
    // A scale of 0 on an axis makes the matrix impossible to invert. The negated comparison also
    // catches NaN, and callers treat the empty result as a miss.
    if (!(std::abs(determinant) > 1e-12f) || !std::isfinite(determinant)) {
        return std::nullopt;
    }
    return glm::vec2(glm::inverse(toCanvas) * glm::vec3(point, 1.0f));
}

} // namespace

// Rectangles that do not overlap give an empty one, not an inverted one: for 0 to 10 and 20 to 30
// on an axis, `lo` is 20 and `hi` is raised from 10 to 20.
LayoutRect LayoutRect::Intersect(const LayoutRect& other) const {
    const glm::vec2 lo = glm::max(min, other.min);
    const glm::vec2 hi = glm::max(lo, glm::min(max, other.max));
    return {lo, hi};
}

// ---------------------------------------------------------------------------------------
// The layout pass

struct Canvas::Cache {
    // What the previous pass knew of the node at the same index.
    struct Entry {
        Ref<SceneObject> object;
        std::size_t componentCount = 0;
        const StackLayout* stack = nullptr;
        const Label* label = nullptr;
        NodeInputs inputs;
        // The parent's index at the last pass; a different one forces a recompute even if the
        // inputs are equal.
        std::size_t parent = 0;
        // False in a fresh entry, so `Resolve` cannot skip a node that it has not computed yet.
        bool computed = false;
    };
    std::vector<Entry> entries;
    // Set in `Resolve` for each node recomputed in this pass and read by its children.
    std::vector<bool> changed;
    // The maximum lies below the minimum, which no real canvas rectangle matches, so the first
    // pass counts as a canvas change.
    LayoutRect canvasRect{glm::vec2(0.0f), glm::vec2(-1.0f)};

    struct Pending {
        SceneObject* object;
        std::size_t parent;
    };
    // `pending` is the stack of objects still to visit, and `open` holds the chain of nodes whose
    // subtrees are not finished. Both are members so that their memory is reused between passes.
    std::vector<Pending> pending;
    std::vector<std::size_t> open;

    void Collect(SceneObject& root, std::vector<LayoutNode>& nodes);
    void PutNode(const Pending& next, std::size_t index, std::vector<LayoutNode>& nodes);
    void ArrangeStacks(const std::vector<LayoutNode>& nodes);
    std::vector<RectTransform*> stacked;
    std::size_t Resolve(CanvasLayout& layout);
};

// The active objects in draw order, with their canvas pieces.
// Works in place: the node and entry at each index are compared with what the last pass
// left there, and only replaced when another object (or another set of components) is
// found there now.
void Canvas::Cache::Collect(SceneObject& root, std::vector<LayoutNode>& nodes) {
    std::size_t count = 0;
    pending.assign(1, {&root, 0});
    open.clear();
    while (!pending.empty()) {
        const Pending next = pending.back();
        pending.pop_back();
        const std::size_t index = count++;
        // A node is finished once the next object is not below it. If the canvas is 0, its child 1
        // has a child 2, and the next object is another child of the canvas, then 2 and 1 are
        // closed with `subtreeEnd` 3 and 0 stays open.
        while (!open.empty() && open.back() != next.parent) {
            nodes[open.back()].subtreeEnd = index;
            open.pop_back();
        }
        PutNode(next, index, nodes);
        open.push_back(index);
        const auto& children = next.object->Children();
        // Pushed in reverse because the stack hands out the last entry first; siblings are then
        // visited in their own order, each with its whole subtree before the next.
        for (auto child = children.rbegin(); child != children.rend(); ++child) {
            // Testing the object's own flag is enough for descendants, since the children of a
            // skipped object are never reached.
            if ((*child)->ActiveSelf() && !(*child)->IsDestroyPending()) {
                pending.push_back({child->get(), index});
            }
        }
    }
    // Nodes still open when the walk ends reach to the end of the list.
    for (const std::size_t index : open) {
        nodes[index].subtreeEnd = count;
    }
    // Drops what a longer previous pass left behind and keeps both lists the same length.
    nodes.resize(count);
    entries.resize(count);
}

void Canvas::Cache::PutNode(const Pending& next, std::size_t index,
                            std::vector<LayoutNode>& nodes) {
    const auto& components = next.object->Components();
    if (index < entries.size() && index < nodes.size() &&
        entries[index].object.Get() == next.object &&
        entries[index].componentCount == components.size()) {
        // The same object with the same components: keep what was found and resolved.
        nodes[index].parent = next.parent;
        // The kept node still holds its rectangle, transform and clip from the last pass, which
        // `Resolve` relies on when it skips it.
        return;
    }
    Entry entry;
    entry.object = next.object->Self();
    entry.componentCount = components.size();
    LayoutNode node;
    node.object = next.object;
    node.parent = next.parent;
    for (const auto& component : components) {
        Component* c = component.get();
        // The first component of each kind wins, and `continue` stops one component from filling
        // two slots.
        if (node.rect == nullptr) {
            if (auto* rect = dynamic_cast<RectTransform*>(c)) {
                node.rect = rect;
                continue;
            }
        }
        if (node.graphic == nullptr) {
            if (auto* graphic = dynamic_cast<Graphic*>(c)) {
                node.graphic = graphic;
                continue;
            }
        }
        if (node.mask == nullptr) {
            if (auto* mask = dynamic_cast<Mask*>(c)) {
                node.mask = mask;
                continue;
            }
        }
        if (node.group == nullptr) {
            if (auto* group = dynamic_cast<OpacityGroup*>(c)) {
                node.group = group;
                continue;
            }
        }
        if (entry.stack == nullptr) {
            entry.stack = dynamic_cast<StackLayout*>(c);
        }
    }
    // Casting a null graphic gives null, so a node without a graphic simply has no label.
    entry.label = dynamic_cast<const Label*>(node.graphic);
    // The walk hands out indices one by one, so an index not yet in the list is the next one to
    // append.
    if (index < nodes.size()) {
        nodes[index] = node;
        entries[index] = std::move(entry);
    } else {
        nodes.push_back(node);
        entries.push_back(std::move(entry));
    }
}

// Labels that fit their text take its width, and stack layouts place their children;
// children first, so a stack sees the sizes its children fitted.
void Canvas::Cache::ArrangeStacks(const std::vector<LayoutNode>& nodes) {
    // Parents come before their children in the list, so walking backwards meets the children
    // first. With 4 entries the indices are 3, 2 and 1; the canvas at 0 is left out.
    for (std::size_t i = entries.size(); i-- > 1;) {
        RectTransform* rect = nodes[i].rect;
        if (rect == nullptr) {
            continue;
        }
        if (const Label* label = entries[i].label;
            label != nullptr && label->FitsText() && label->Enabled()) {
            const glm::vec2 size = rect->SizeDelta();
            // Only the width follows the text. This runs before the stack step so that a parent
            // stack, reached later, reads the fitted size.
            rect->SetSizeDelta({label->PreferredSize().x, size.y});
        }
        if (const StackLayout* stack = entries[i].stack; stack != nullptr && stack->Enabled()) {
            // The direct children, found through the subtrees of the walk.
            stacked.clear();
            // Jumping to `subtreeEnd` skips grandchildren. For a node at 1 that ends at 6, with
            // children at 2 (ending at 4) and 4 (ending at 6), the loop visits 2 and 4.
            for (std::size_t child = i + 1; child < nodes[i].subtreeEnd;
                 child = nodes[child].subtreeEnd) {
                // A child without a `RectTransform` takes no room in the stack.
                if (nodes[child].rect != nullptr) {
                    stacked.push_back(nodes[child].rect);
                }
            }
            stack->Arrange(*rect, stacked);
        }
    }
}

// Rectangles, transforms, clips and opacity, recomputed where something changed.
std::size_t Canvas::Cache::Resolve(CanvasLayout& layout) {
    std::vector<LayoutNode>& nodes = layout.nodes;
    const bool canvasChanged = !(layout.canvasRect == canvasRect);
    canvasRect = layout.canvasRect;
    changed.assign(nodes.size(), false);
    std::size_t recomputed = 0;
    // Parents precede their children, so a parent's result and its `changed` flag are ready when a
    // child needs them.
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        LayoutNode& node = nodes[i];
        const NodeInputs inputs = InputsOf(node);
        // The canvas has no parent node and follows the canvas rectangle instead. A change there
        // spreads down to each node.
        const bool parentChanged = i == 0 ? canvasChanged : changed[node.parent];
        Entry& entry = entries[i];
        if (entry.computed && !parentChanged && entry.parent == node.parent &&
            inputs == entry.inputs) {
            continue;
        }
        changed[i] = true;
        entry.inputs = inputs;
        entry.parent = node.parent;
        entry.computed = true;
        ++recomputed;
        if (i == 0) {
            // The canvas itself fills the canvas; its own rectangle settings do not apply.
            node.local = layout.canvasRect;
            node.toCanvas = glm::mat3(1.0f);
            node.clip.reset();
            node.alpha = inputs.groupAlpha;
            node.takesInput = inputs.groupBlocks;
        } else {
            const LayoutNode& parent = nodes[node.parent];
            const LayoutRect& p = parent.local;
            glm::vec2 rmin = p.min;
            glm::vec2 rmax = p.max;
            // A node without a `RectTransform` takes over its parent's rectangle and turns about
            // its centre.
            glm::vec2 pivot{0.5f, 0.5f};
            if (const RectTransform* rect = node.rect) {
                // Anchors are fractions of the parent's size, and offsets are added to them. In a
                // parent from 0 to 200, with both anchors 0.5, size 50, pivot 0.5 and position 10,
                // the offsets are -15 and 35 and the edges 85 and 135.
                rmin = p.min + rect->AnchorMin() * p.Size() + rect->OffsetMin();
                rmax = p.min + rect->AnchorMax() * p.Size() + rect->OffsetMax();
                pivot = rect->Pivot();
            }
            const glm::vec2 pivotPoint = rmin + pivot * (rmax - rmin);
            // The rectangle is stored relative to the pivot, so turning and scaling leave the
            // pivot in place. Edges of 85 and 135 around a pivot point of 110 become -25 and 25.
            node.local = {rmin - pivotPoint, rmax - pivotPoint};
            // Read from right to left: scale and turn about the pivot, move to the pivot point
            // plus the object's local position, then apply the parent's transform.
            node.toCanvas = parent.toCanvas * Translation(pivotPoint + glm::vec2(inputs.position)) *
                            RotationScale(AngleAboutZ(inputs.rotation), glm::vec2(inputs.scale));
            // Opacity multiplies down the tree, so 0.5 inside 0.5 gives 0.25. Input works alike:
            // one group that does not block input turns it off for its whole subtree.
            node.alpha = parent.alpha * inputs.groupAlpha;
            node.takesInput = parent.takesInput && inputs.groupBlocks;
            node.clip = parent.clip;
            // The parent's mask is used and not the node's own, so a mask cuts its descendants but
            // not its own graphic.
            if (parent.mask != nullptr && parent.mask->Enabled()) {
                // The clip is an upright rectangle in canvas units; a turned mask therefore clips
                // to its bounding box. Nested masks intersect.
                const LayoutRect maskBounds = BoundsOf(parent.local, parent.toCanvas);
                node.clip = parent.clip ? parent.clip->Intersect(maskBounds) : maskBounds;
            }
        }
        if (RectTransform* rect = node.rect) {
            rect->localRect_ = node.local;
            rect->toCanvas_ = node.toCanvas;
        }
    }
    return recomputed;
}

Canvas::Canvas() : cache_(std::make_unique<Cache>()) {}

Canvas::~Canvas() = default;

void Canvas::SetReferenceResolution(glm::vec2 size) {
    // `ScaleFactor` divides by this size and takes logarithms, so both sides must be positive and
    // finite. NaN fails the comparisons and is refused too.
    if (!(size.x > 0.0f && size.y > 0.0f && std::isfinite(size.x) && std::isfinite(size.y))) {
        Log::Error(fmt::format("Canvas '{}': reference resolution [{} x {}] is not positive; "
                               "kept [{} x {}]",
                               Object().Name(), size.x, size.y, referenceResolution_.x,
                               referenceResolution_.y));
        return;
    }
    referenceResolution_ = size;
}

void Canvas::SetMatchWidthOrHeight(float match) {
    // `std::clamp` would pass NaN through, so values that are not finite become 0, which matches
    // the width.
    match_ = std::isfinite(match) ? std::clamp(match, 0.0f, 1.0f) : 0.0f;
}

void Canvas::SetTargetCamera(Camera* camera) {
    if (camera == nullptr) {
        target_ = CanvasTarget::Screen;
        targetCamera_ = {};
        return;
    }
    target_ = CanvasTarget::CameraTexture;
    targetCamera_ = camera->SelfRef<Camera>();
}

Camera* Canvas::TargetCamera() const {
    return targetCamera_.Get();
}

// Blends the two ratios in logarithmic space, so doubling one and halving the other cancel out at
// a match of 0.5. With ratios of 4 and 1, a match of 0.5 gives 2, not 2.5. Pixel sizes below 1 are
// raised to 1 to keep the logarithms finite.
float Canvas::ScaleFactor(ScreenSize pixels) const {
    const float byWidth = static_cast<float>(std::max(pixels.width, 1)) / referenceResolution_.x;
    const float byHeight = static_cast<float>(std::max(pixels.height, 1)) / referenceResolution_.y;
    return std::exp2(std::lerp(std::log2(byWidth), std::log2(byHeight), match_));
}

ScreenSize Canvas::PixelSize() const {
    // If the camera no longer exists, the size falls back to the screen's.
    if (target_ == CanvasTarget::CameraTexture) {
        if (const Camera* camera = targetCamera_.Get()) {
            return camera->TargetTextureSize();
        }
    }
    return GetEngine().Screen();
}

glm::vec2 Canvas::ScreenToCanvas(glm::vec2 screenPixel) const {
    return screenPixel / ScaleFactor(PixelSize());
}

const CanvasLayout& Canvas::Layout(ScreenSize pixels) {
    layout_.scaleFactor = ScaleFactor(pixels);
    const glm::vec2 size(static_cast<float>(std::max(pixels.width, 1)),
                         static_cast<float>(std::max(pixels.height, 1)));
    // The canvas rectangle is in canvas units: 1920 pixels at a scale factor of 2 make it 960
    // wide.
    layout_.canvasRect = {glm::vec2(0.0f), size / layout_.scaleFactor};
    cache_->Collect(Object(), layout_.nodes);
    cache_->ArrangeStacks(layout_.nodes);
    layout_.recomputed = cache_->Resolve(layout_);
    return layout_;
}

SceneObject* Canvas::HitTest(glm::vec2 point) {
    // Runs a layout pass first, so the test sees the present state of the objects.
    const std::vector<LayoutNode>& nodes = Layout().nodes;
    // Later nodes are drawn on top, so going backwards returns the topmost hit.
    for (std::size_t i = nodes.size(); i-- > 0;) {
        const LayoutNode& node = nodes[i];
        const Graphic* graphic = node.graphic;
        if (graphic == nullptr || !graphic->Enabled() || !graphic->RaycastTarget() ||
            !node.takesInput) {
            continue;
        }
        // The clip is in canvas units and takes the point as it is; the node's rectangle is in its
        // own space, so the point is converted first. This makes turned and scaled nodes test
        // correctly.
        if (node.clip && !node.clip->Contains(point)) {
            continue;
        }
        if (const std::optional<glm::vec2> local = ToLocal(node.toCanvas, point);
            local && node.local.Contains(*local)) {
            return node.object;
        }
    }
    return nullptr;
}

void Canvas::OnEnable() {
    PointerEventsOf(GetEngine()).Register(*this);
}

void Canvas::OnDisable() {
    PointerEventsOf(GetEngine()).Unregister(*this);
}

// ---------------------------------------------------------------------------------------
// RectTransform

void RectTransform::SetAnchors(glm::vec2 min, glm::vec2 max) {
    anchorMin_ = min;
    anchorMax_ = max;
}

// The distance from the lower anchor to the lower corner; `OffsetMax` is its counterpart at the
// upper anchor. Both are derived from position, size and pivot and are not stored.
glm::vec2 RectTransform::OffsetMin() const {
    return anchoredPosition_ - sizeDelta_ * pivot_;
}

glm::vec2 RectTransform::OffsetMax() const {
    return anchoredPosition_ + sizeDelta_ * (glm::vec2(1.0f) - pivot_);
}

void RectTransform::SetOffsets(glm::vec2 offsetMin, glm::vec2 offsetMax) {
    // The size must be set first because the next line uses it. Offsets of -15 and 35 with a pivot
    // of 0.5 give size 50 and position 10, the inverse of `OffsetMin` and `OffsetMax`.
    sizeDelta_ = offsetMax - offsetMin;
    anchoredPosition_ = offsetMin + sizeDelta_ * pivot_;
}

void RectTransform::Stretch(glm::vec2 insetMin, glm::vec2 insetMax) {
    SetAnchors({0.0f, 0.0f}, {1.0f, 1.0f});
    // Offsets point up and right, so an inset of 8 at the upper edge is an offset of -8.
    SetOffsets(insetMin, -insetMax);
}

void RectTransform::Place(glm::vec2 anchor, glm::vec2 size, glm::vec2 position,
                          std::optional<glm::vec2> pivot) {
    SetAnchors(anchor, anchor);
    // Without a pivot the anchor is used, so an anchor of (1, 1) and position 0 put the rectangle
    // inside the parent's upper right corner.
    pivot_ = pivot.value_or(anchor);
    sizeDelta_ = size;
    anchoredPosition_ = position;
}

// Reads what the last layout pass stored and does not start a new one, so later changes do not
// show yet.
LayoutRect RectTransform::CanvasBounds() const {
    return BoundsOf(localRect_, toCanvas_);
}

Canvas* RectTransform::RootCanvas() const {
    // The search begins at the parent and stops at the nearest canvas above.
    for (SceneObject* object = Object().Parent(); object != nullptr; object = object->Parent()) {
        if (Canvas* canvas = object->GetComponent<Canvas>()) {
            return canvas;
        }
    }
    return nullptr;
}

std::optional<glm::vec2> RectTransform::ScreenToLocal(glm::vec2 screenPixel) const {
    Canvas* canvas = RootCanvas();
    if (canvas == nullptr) {
        return std::nullopt;
    }
    // Refreshes `toCanvas_` and `localRect_` before they are used, which `ContainsScreenPoint`
    // depends on as well.
    canvas->Layout();
    return ToLocal(toCanvas_, canvas->ScreenToCanvas(screenPixel));
}

bool RectTransform::ContainsScreenPoint(glm::vec2 screenPixel) const {
    const std::optional<glm::vec2> local = ScreenToLocal(screenPixel);
    return local && localRect_.Contains(*local);
}

// ---------------------------------------------------------------------------------------
// StackLayout

void StackLayout::Arrange(RectTransform& own, std::span<RectTransform* const> children) const {
    const bool vertical = direction == StackDirection::Vertical;
    // padding: left, right, top, bottom
    const float lead = vertical ? padding.z : padding.x;
    const float trail = vertical ? padding.w : padding.y;
    // The distance from the leading edge (top or left) to where the next child starts.
    float cursor = lead;
    std::size_t placed = 0;
    for (RectTransform* rect : children) {
        if (placed > 0) {
            cursor += spacing;
        }
        // Read before `SetOffsets` overwrites them; without `stretchAcross`, the offsets across
        // the stack are put back unchanged.
        const glm::vec2 offsetMin = rect->OffsetMin();
        const glm::vec2 offsetMax = rect->OffsetMax();
        const glm::vec2 size = rect->SizeDelta();
        if (vertical) {
            const glm::vec2 across = stretchAcross
                                         ? glm::vec2(0.0f, 1.0f)
                                         : glm::vec2(rect->AnchorMin().x, rect->AnchorMax().x);
            // Anchoring to the parent's top edge makes the offsets along the stack negative, since
            // y points up.
            rect->SetAnchors({across.x, 1.0f}, {across.y, 1.0f});
            const float left = stretchAcross ? padding.x : offsetMin.x;
            const float right = stretchAcross ? -padding.y : offsetMax.x;
            // With a top padding of 10, spacing of 5 and two children 20 high, the first spans -30
            // to -10 and the second -55 to -35. Each height is preserved, so repeated passes give
            // the same result.
            rect->SetOffsets({left, -cursor - size.y}, {right, -cursor});
            cursor += size.y;
        } else {
            const glm::vec2 across = stretchAcross
                                         ? glm::vec2(0.0f, 1.0f)
                                         : glm::vec2(rect->AnchorMin().y, rect->AnchorMax().y);
            // A horizontal stack hangs on the left edge, so `cursor` is used directly as a
            // positive offset.
            rect->SetAnchors({0.0f, across.x}, {0.0f, across.y});
            const float bottom = stretchAcross ? padding.w : offsetMin.y;
            const float top = stretchAcross ? -padding.z : offsetMax.y;
            rect->SetOffsets({cursor, bottom}, {cursor + size.x, top});
            cursor += size.x;
        }
        ++placed;
    }
    // In the example above `cursor` ends at 55, and a bottom padding of 10 makes the total 65;
    // without children it is just the two paddings. The total is the real size only while the
    // anchors of `own` coincide on that axis, as `SizeDelta` is added to the span between them.
    if (fitContent) {
        const float total = cursor + trail;
        glm::vec2 size = own.SizeDelta();
        (vertical ? size.y : size.x) = total;
        own.SetSizeDelta(size);
    }
}

} // namespace tamboro::platform
