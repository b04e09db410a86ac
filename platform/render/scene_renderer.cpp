/*
 * Turns the loaded scenes into a depth-sorted list of items, then paints that list or hashes it.
 * Prepare rebuilds items_ and size_ by walking the object trees with Collect, which passes
 * components to AddMeshRenderer and AddTextMesh for culling. Draw and BatchFootprints read that
 * shared list, so they need a Prepare for the same view first. JoinsBatch decides where a run of
 * meshes starts, and both of them number parts by it, so they must keep using the same rule. Items
 * hold raw pointers into the scene, so the scene must not change between collecting and drawing.
 */
#include "platform/render/scene_renderer.h"

#include "platform/canvas.h"
#include "platform/engine.h"
#include "platform/render/affine.h"
#include "platform/render/signature_hash.h"
#include "platform/ui.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <span>

namespace tamboro::platform {
namespace {

// A front whose normal turns less than this toward the camera counts as edge-on.
constexpr float kEdgeOn = 1e-4f;

// View depth grows away from the camera, so a front pointing back at it has a negative z. An
// unrotated object gives -1 and is drawn; half a turn about Y gives +1, and a quarter turn about
// 0, and both are culled.
bool FacesCamera(const glm::quat& viewRotation) {
    const glm::vec3 front = viewRotation * glm::vec3(0.0f, 0.0f, -1.0f);
    return front.z < -kEdgeOn;
}

using affine::Finite;

// Camera depth of the farthest corner of a local box, and of the nearest.
struct DepthRange {
    float nearest;
    float farthest;
};

// Depth is linear in x and y, so each axis can pick its extremes separately instead of trying four
// corners. With toView[0].z = 0.5, x from -2 to 2, no slope in y and origin 10, the range is 9 to
// 11.
DepthRange DepthOf(const glm::mat4& toView, const LocalBounds& box) {
    const float x0 = toView[0].z * box.min.x;
    const float x1 = toView[0].z * box.max.x;
    const float y0 = toView[1].z * box.min.y;
    const float y1 = toView[1].z * box.max.y;
    const float origin = toView[3].z;
    return {origin + std::min(x0, x1) + std::min(y0, y1),
            origin + std::max(x0, x1) + std::max(y0, y1)};
}

// True when the pixel box of the local box misses the image.
bool OutsideImage(const glm::mat3& toPixels, const LocalBounds& box, glm::vec2 size) {
    // All four corners are mapped because a rotation or the y flip can make any of them the lowest
    // or highest in pixels.
    const std::array<glm::vec2, 4> corners = {
        glm::vec2(box.min.x, box.min.y), glm::vec2(box.max.x, box.min.y),
        glm::vec2(box.min.x, box.max.y), glm::vec2(box.max.x, box.max.y)};
    glm::vec2 low(INFINITY);
    glm::vec2 high(-INFINITY);
    for (const glm::vec2& corner : corners) {
        const glm::vec2 p = affine::Apply(toPixels, corner);
        low = glm::min(low, p);
        high = glm::max(high, p);
    }
    // The comparisons are strict, so a box that just touches the border is kept. The test uses the
    // enclosing box, so a rotated shape may be kept although it misses the image.
    return high.x < 0.0f || high.y < 0.0f || low.x > size.x || low.y > size.y;
}

} // namespace

void SceneRenderer::Render(const Engine& engine, const Camera& camera, Image& target) {
    Painter painter(target);
    Render(engine, camera, painter, target.Width(), target.Height());
}

void SceneRenderer::Render(const Engine& engine, const Camera& camera, Painter& painter, int width,
                           int height) {
    // Clearing comes before Prepare, so the background is painted even when Prepare refuses the
    // view.
    if (clearColour) {
        painter.Clear(*clearColour);
    }
    if (Prepare(engine, camera, width, height)) {
        Draw(painter, nullptr);
    }
}

void SceneRenderer::Render(const Engine& engine, const Camera& camera, Painter& painter, int width,
                           int height, const PixelBox& only) {
    if (clearColour) {
        painter.Clear(*clearColour);
    }
    if (Prepare(engine, camera, width, height)) {
        Draw(painter, &only);
    }
}

bool SceneRenderer::Prepare(const Engine& engine, const Camera& camera, int width, int height) {
    // The reset comes before the early return, so a refused view leaves an empty list and zero
    // counts, not those of the last frame.
    stats_ = {};
    items_.clear();
    size_ = {width, height};
    const float visibleHeight = 2.0f * camera.OrthographicSize();
    // Writing the test as !(x > 0) also rejects NaN, which x <= 0 would let through.
    if (width <= 0 || height <= 0 || !(visibleHeight > 0.0f) || !std::isfinite(visibleHeight)) {
        return false;
    }
    // One scale serves both axes. A height of 1080 pixels and an orthographic size of 5 show 10
    // units, which gives 108 pixels per unit.
    const Frame frame{static_cast<float>(height) / visibleHeight,
                      {static_cast<float>(width) * 0.5f, static_cast<float>(height) * 0.5f},
                      {static_cast<float>(width), static_cast<float>(height)}};

    // World → camera space: undo the camera's position, then its rotation.
    const SceneObject& eye = camera.Object();
    const glm::quat toCamera = glm::inverse(eye.WorldRotation());
    // The translation is the right-hand factor, so it is applied first. The rotation is also kept
    // apart as a quaternion, so that FacesCamera works without any scale.
    const Placement world{
        glm::mat4_cast(toCamera) * glm::translate(glm::mat4(1.0f), -eye.WorldPosition()), toCamera};
    for (const Scene* scene : engine.LoadedScenes()) {
        for (const SceneObject* root : scene->RootObjects()) {
            Collect(*root, world, frame);
        }
    }
    // The sort must be stable: items of equal depth keep the order in which Collect found them,
    // and later ones paint over earlier ones.
    std::stable_sort(items_.begin(), items_.end(),
                     [](const Item& a, const Item& b) { return a.depth > b.depth; });
    return true;
}

// Runs the same collection as Render but hashes the parts instead of painting them. It therefore
// resets the statistics too, leaving drawn and fills at zero. A joined run of meshes adds a single
// footprint, and entries already in the vector are kept.
std::uint64_t SceneRenderer::Signature(const Engine& engine, const Camera& camera, int width,
                                       int height, std::vector<Footprint>* footprints) {
    SignatureHash hash;
    // Hashed apart from the colour so that having no clear colour differs from clearing with the
    // fallback value below.
    hash.Add(clearColour.has_value());
    hash.Add(clearColour.value_or(glm::vec4(0.0f)));
    hash.Add(Prepare(engine, camera, width, height));
    for (const Footprint& footprint : BatchFootprints()) {
        hash.Add(footprint.hash);
        if (footprints != nullptr) {
            footprints->push_back(footprint);
        }
    }
    return hash.Value();
}

// The kinds are checked first because drawable may be cast to MeshRenderer only for meshes and
// plates. Comparing with the previous item is enough: colours A, A, B, A make three runs, and a
// plate or text in between also ends a run.
bool SceneRenderer::JoinsBatch(std::size_t index) const {
    if (index == 0 || items_[index].kind != ItemKind::Mesh ||
        items_[index - 1].kind != ItemKind::Mesh) {
        return false;
    }
    return static_cast<const MeshRenderer*>(items_[index].drawable)->DrawnColour() ==
           static_cast<const MeshRenderer*>(items_[index - 1].drawable)->DrawnColour();
}

// A run of meshes of one colour is filled as one shape, so each edge's antialiasing depends
// on the whole run: the run is one part, and so is every plate and text.
std::vector<Footprint> SceneRenderer::BatchFootprints() const {
    std::vector<Footprint> parts;
    for (std::size_t i = 0; i < items_.size(); ++i) {
        const Footprint item = FootprintOf(items_[i]);
        // JoinsBatch is false for index 0, so parts has an entry whenever back() is read. Hashing
        // the old value before the new one makes the result depend on the order of the meshes.
        if (JoinsBatch(i)) {
            SignatureHash hash;
            hash.Add(parts.back().hash);
            hash.Add(item.hash);
            parts.back() = {parts.back().box.Union(item.box), hash.Value()};
        } else {
            parts.push_back(item);
        }
    }
    return parts;
}

Footprint SceneRenderer::FootprintOf(const Item& item) const {
    // Antialiased edges reach into the next pixel.
    constexpr float kEdgePixels = 2.0f;
    SignatureHash hash;
    hash.Add(item.kind);
    hash.Add(item.drawable);
    // The map already combines camera, object and image scale. Depth is left out because it
    // affects the picture only through the draw order, which the order of the parts carries.
    hash.Add(item.toPixels);
    if (item.kind == ItemKind::Text) {
        const auto& text = *static_cast<const TextMesh*>(item.drawable);
        hash.Add(text.Text());
        hash.Add(text.FontSize());
        hash.Add(text.Alignment());
        hash.Add(text.Bold());
        hash.Add(text.DrawnColour());
        // A generous box: an em a character and an em more, an em above and below the
        // middle line, which holds every glyph of the fonts we use.
        const float em = text.FontSize();
        // For four characters at font size 2 the width is 10, so the box runs from -2 to 10 when
        // left-aligned, -10 to 2 when right-aligned and -5 to 7 when centred.
        const float width = em * (static_cast<float>(text.Text().size()) + 1.0f);
        const float left = text.Alignment() == TextAlignment::Left    ? -em
                           : text.Alignment() == TextAlignment::Right ? -width
                                                                      : -width / 2.0f;
        return {PixelBox::Around(item.toPixels, {left, -em}, {left + width + em, em}, kEdgePixels,
                                 size_.x, size_.y),
                hash.Value()};
    }
    const auto& renderer = *static_cast<const MeshRenderer*>(item.drawable);
    hash.Add(renderer.DrawnColour());
    hash.Add(renderer.Opacity());
    if (item.kind == ItemKind::Plate) {
        hash.Add(renderer.Plate());
    } else {
        // Meshes are immutable and shared: a changed mesh is a new one.
        hash.Add(renderer.SharedMesh().get());
        hash.Add(renderer.Mesh().vertices.size());
        hash.Add(renderer.Mesh().indices.size());
    }
    // The padding also has to cover SnapSpan, which can move an edge by up to one pixel.
    return {PixelBox::Around(item.toPixels, renderer.Bounds().min, renderer.Bounds().max,
                             kEdgePixels, size_.x, size_.y),
            hash.Value()};
}

void SceneRenderer::Collect(const SceneObject& object, const Placement& parent,
                            const Frame& frame) {
    // Returning here skips the children as well, so an inactive or dying object hides its whole
    // subtree. A disabled component further down hides only itself.
    if (!object.ActiveSelf() || object.IsDestroyPending()) {
        return;
    }
    // Screen-space interfaces are drawn by the canvas renderer, not seen by cameras.
    if (object.GetComponent<Canvas>() != nullptr) {
        return;
    }
    // The rotation is composed beside the matrix rather than extracted from it, so scaling does
    // not influence the facing test.
    const Placement placed{parent.toView * object.LocalMatrix(),
                           parent.viewRotation * object.LocalRotation()};
    for (const auto& component : object.Components()) {
        if (!component->Enabled()) {
            continue;
        }
        if (const auto* renderer = dynamic_cast<const MeshRenderer*>(component.get())) {
            AddMeshRenderer(*renderer, placed, frame);
        } else if (const auto* text = dynamic_cast<const TextMesh*>(component.get())) {
            AddTextMesh(*text, placed, frame);
        }
    }
    // Children follow the object's own components, so at equal depth a child is painted over its
    // parent.
    for (const auto& child : object.Children()) {
        Collect(*child, placed, frame);
    }
}

namespace {

// Keeps only view x and y, since an orthographic view ignores depth. The columns are the images of
// the local x axis, y axis and origin, with y negated because pixel rows run downwards. At scale
// 108 and centre (960, 540), view point (1, 2) lands on (1068, 324).
glm::mat3 PixelMap(const glm::mat4& toView, float scale, glm::vec2 centre) {
    glm::mat3 m(1.0f);
    m[0] = glm::vec3(toView[0].x * scale, -toView[0].y * scale, 0.0f);
    m[1] = glm::vec3(toView[1].x * scale, -toView[1].y * scale, 0.0f);
    m[2] = glm::vec3(centre.x + toView[3].x * scale, centre.y - toView[3].y * scale, 1.0f);
    return m;
}

} // namespace

void SceneRenderer::AddMeshRenderer(const MeshRenderer& renderer, const Placement& placed,
                                    const Frame& frame) {
    const bool isPlate = renderer.Kind() == MeshRendererKind::Plate;
    // Plates are drawn from their shape, so only other kinds need a mesh. An empty one is dropped
    // without being counted.
    if (!isPlate && renderer.Mesh().Empty()) {
        return;
    }
    if (!FacesCamera(placed.viewRotation)) {
        ++stats_.culled;
        return;
    }
    const glm::mat3 toPixels = PixelMap(placed.toView, frame.scale, frame.centre);
    const DepthRange depth = DepthOf(placed.toView, renderer.Bounds());
    // A box that straddles the camera plane still has a farthest depth of at least zero and is
    // kept whole; nothing is clipped at the plane.
    if (!Finite(toPixels) || depth.farthest < 0.0f ||
        OutsideImage(toPixels, renderer.Bounds(), frame.size)) {
        ++stats_.outside;
        return;
    }
    items_.push_back(
        {isPlate ? ItemKind::Plate : ItemKind::Mesh, &renderer, toPixels, depth.farthest});
}

void SceneRenderer::AddTextMesh(const TextMesh& text, const Placement& placed, const Frame& frame) {
    if (text.Text().empty()) {
        return;
    }
    if (!FacesCamera(placed.viewRotation)) {
        ++stats_.culled;
        return;
    }
    const glm::mat3 toPixels = PixelMap(placed.toView, frame.scale, frame.centre);
    // Text is placed by its origin alone: that gives its depth, and no test against the image
    // edges is made, so text beyond them still becomes an item.
    const float depth = placed.toView[3].z;
    if (!Finite(toPixels) || depth < 0.0f) {
        ++stats_.outside;
        return;
    }
    items_.push_back({ItemKind::Text, &text, toPixels, depth});
}

void SceneRenderer::Draw(Painter& painter, const PixelBox* only) {
    batch_.vertices.clear();
    batch_.indices.clear();
    std::vector<Footprint> parts;
    if (only != nullptr) {
        parts = BatchFootprints();
    }
    std::size_t part = 0;
    for (std::size_t i = 0; i < items_.size(); ++i) {
        const Item& item = items_[i];
        // Keeps part in step with BatchFootprints: two red meshes, a plate and another red mesh
        // are parts 0, 0, 1 and 2.
        if (i > 0 && !JoinsBatch(i)) {
            ++part;
        }
        if (only != nullptr && !parts[part].box.Overlaps(*only)) {
            // A whole part is left out; the batch of the next one starts afresh as it
            // would have.
            FlushBatch(painter);
            continue;
        }
        ++stats_.drawn;
        switch (item.kind) {
        case ItemKind::Mesh: {
            const auto& renderer = *static_cast<const MeshRenderer*>(item.drawable);
            // The flush must come before the new colour is stored, because FlushBatch fills with
            // batchColour_. A colour left from an earlier frame does no harm, as the batch is then
            // empty.
            if (renderer.DrawnColour() != batchColour_) {
                FlushBatch(painter);
                batchColour_ = renderer.DrawnColour();
            }
            AppendToBatch(item);
            break;
        }
        case ItemKind::Plate: {
            // Pending meshes lie farther away or come earlier in the scene, so they must be
            // painted before this plate.
            FlushBatch(painter);
            const auto& renderer = *static_cast<const MeshRenderer*>(item.drawable);
            const PlateShape& plate = renderer.Plate();
            const Rect rect{-plate.size.x * 0.5f, -plate.size.y * 0.5f, plate.size.x, plate.size.y};
            const glm::vec4 opacity(1.0f, 1.0f, 1.0f, renderer.Opacity());
            painter.FillPlate(rect,
                              {.fill = renderer.DrawnColour(),
                               .cornerRadius = plate.cornerRadius,
                               .outline = plate.outline * opacity,
                               .outlineWidth = plate.outlineWidth},
                              item.toPixels);
            ++stats_.fills;
            break;
        }
        case ItemKind::Text: {
            FlushBatch(painter);
            const auto& text = *static_cast<const TextMesh*>(item.drawable);
            // Lay the text out at its size on screen, then map those pixels into the
            // object's plane (y down in the layout, y up in the plane).
            const float pixelsPerUnit = std::sqrt(std::abs(glm::determinant(
                glm::mat2(glm::vec2(item.toPixels[0]), glm::vec2(item.toPixels[1])))));
            // An object scaled to nothing would cause a division by zero below. It is still
            // counted as drawn, but not as a fill.
            if (!(pixelsPerUnit > 1e-6f)) {
                break;
            }
            // A map of 108 pixels per unit has a determinant of magnitude 11664, whose root is
            // 108, so font size 0.5 is laid out at 54 pixels. The scaling by 1/108 below cancels
            // this, so the text is not enlarged twice.
            const TextStyle style{.sizePx = text.FontSize() * pixelsPerUnit,
                                  .colour = text.DrawnColour(),
                                  .align = text.Alignment() == TextAlignment::Left ? TextAlign::Left
                                           : text.Alignment() == TextAlignment::Right
                                               ? TextAlign::Right
                                               : TextAlign::Centre,
                                  .bold = text.Bold()};
            painter.DrawText(text.Text(), style,
                             item.toPixels *
                                 affine::Scaling({1.0f / pixelsPerUnit, -1.0f / pixelsPerUnit}));
            ++stats_.fills;
            break;
        }
        }
    }
    // The last run has no following item to flush it.
    FlushBatch(painter);
}

namespace {

// Moves the edges `low` and `high` of one side of a rectangle onto whole pixels: the
// thickness rounded (at least one pixel), the middle kept as near as that allows.
struct SnappedSpan {
    float low;
    float high;
};
// The thickness is rounded before the position, so lines of equal thickness stay equal wherever
// they fall. 10.3 to 12.6 becomes 10 to 12, and 5.2 to 5.4 becomes 5 to 6.
SnappedSpan SnapSpan(float low, float high) {
    const float thickness = std::max(1.0f, std::round(high - low));
    const float start = std::round((low + high - thickness) * 0.5f);
    return {start, start + thickness};
}

// Snaps the thin side of each axis-aligned rectangle of `quad` (four pixel positions in
// RectMesh order); a quad that is not such a rectangle is left alone.
void SnapRectangle(std::span<glm::vec2> quad) {
    constexpr float kSame = 1e-3f;
    const bool aligned =
        std::abs(quad[0].y - quad[1].y) < kSame && std::abs(quad[2].y - quad[3].y) < kSame &&
        std::abs(quad[1].x - quad[2].x) < kSame && std::abs(quad[0].x - quad[3].x) < kSame;
    if (!aligned) {
        return;
    }
    const float width = std::abs(quad[1].x - quad[0].x);
    const float height = std::abs(quad[3].y - quad[0].y);
    // Only the shorter side is snapped, y for a square; the long side keeps its exact ends.
    const int axis = width < height ? 0 : 1;
    // Corners 0 and 2 are opposite, so they hold both edges on either axis. They are copied
    // because the loop below overwrites the corners, and ordered by min and max because the y flip
    // can swap them.
    const float a = quad[0][axis];
    const float b = quad[2][axis];
    const SnappedSpan span = SnapSpan(std::min(a, b), std::max(a, b));
    for (glm::vec2& corner : quad) {
        corner[axis] = std::abs(corner[axis] - std::min(a, b)) < kSame ? span.low : span.high;
    }
}

} // namespace

void SceneRenderer::AppendToBatch(const Item& item) {
    const auto& renderer = *static_cast<const MeshRenderer*>(item.drawable);
    const Mesh2D& mesh = renderer.Mesh();
    // Taken before appending, since mesh indices count from the mesh's own first vertex: with 8
    // vertices already in the batch, index 2 becomes 10.
    const auto first = static_cast<std::uint32_t>(batch_.vertices.size());
    for (const glm::vec2& vertex : mesh.vertices) {
        // Converting to pixels here lets meshes with different transforms share one fill, which is
        // why FlushBatch passes an identity map.
        batch_.vertices.push_back(affine::Apply(item.toPixels, vertex));
    }
    if (renderer.PixelSnap() && mesh.vertices.size() % 4 == 0) {
        // The span is made only after all vertices are appended, because growing the batch may
        // move its storage.
        const std::span<glm::vec2> placed(batch_.vertices.data() + first, mesh.vertices.size());
        for (std::size_t quad = 0; quad < placed.size(); quad += 4) {
            SnapRectangle(placed.subspan(quad, 4));
        }
    }
    for (const std::uint32_t index : mesh.indices) {
        batch_.indices.push_back(first + index);
    }
}

void SceneRenderer::FlushBatch(Painter& painter) {
    if (batch_.indices.empty()) {
        return;
    }
    painter.FillMesh(batch_, glm::mat3(1.0f), batchColour_);
    ++stats_.fills;
    batch_.vertices.clear();
    batch_.indices.clear();
}

} // namespace tamboro::platform
