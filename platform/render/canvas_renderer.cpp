/*
 * Paints a canvas through a Painter, and computes a hash and per-node footprints of it. Both jobs
 * walk the flat node list of canvas.Layout in order, where a node's descendants follow it up to
 * subtreeEnd. Coordinates go from a node's own rectangle by toCanvas into canvas units with y up,
 * then by ToPixels into pixels with y down. DrawLayout resets stats_ and sets canvasRect_ before
 * DrawNode uses them, and DrawNode drops what is out of view and passes the rest on by kind of
 * graphic. Partial drawing and footprints share NodeBox, so their boxes agree.
 */
#include "platform/render/canvas_renderer.h"

#include "platform/canvas.h"
#include "platform/graphics.h"
#include "platform/render/affine.h"
#include "platform/render/signature_hash.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/constants.hpp>
#include <vector>

namespace tamboro::platform {
namespace {

int Weight(FontWeight weight) {
    switch (weight) {
    case FontWeight::Regular:
        return 400;
    case FontWeight::Medium:
        return 500;
    case FontWeight::SemiBold:
        return 600;
    case FontWeight::Bold:
        return 700;
    }
    return 400;
}

TextBoxAlign ToBoxAlign(HorizontalAlignment align) {
    switch (align) {
    case HorizontalAlignment::Left:
        return TextBoxAlign::Left;
    case HorizontalAlignment::Centre:
        return TextBoxAlign::Centre;
    case HorizontalAlignment::Right:
        return TextBoxAlign::Right;
    }
    return TextBoxAlign::Centre;
}

Rect ToRect(const LayoutRect& r) {
    return {r.min.x, r.min.y, r.Width(), r.Height()};
}

// Transforms all four corners, since under a rotation any of them can be the extreme one: a square
// from -1 to 1 turned by 45 degrees gets bounds of about ±1.41.
LayoutRect CanvasBoundsOf(const LayoutNode& node) {
    const LayoutRect& local = node.local;
    const glm::vec2 corners[] = {
        local.min, {local.max.x, local.min.y}, local.max, {local.min.x, local.max.y}};
    LayoutRect bounds{glm::vec2(node.toCanvas * glm::vec3(corners[0], 1.0f)),
                      glm::vec2(node.toCanvas * glm::vec3(corners[0], 1.0f))};
    for (const glm::vec2 corner : corners) {
        const glm::vec2 p(node.toCanvas * glm::vec3(corner, 1.0f));
        bounds.min = glm::min(bounds.min, p);
        bounds.max = glm::max(bounds.max, p);
    }
    return bounds;
}

bool Overlaps(const LayoutRect& a, const LayoutRect& b) {
    return a.min.x < b.max.x && b.min.x < a.max.x && a.min.y < b.max.y && b.min.y < a.max.y;
}

// Maps art of `artSize` (y down, as pictures and SVG) into `rect` (y up), centred and
// uniformly scaled when `preserveAspect`, else stretched.
glm::mat3 FitArt(const LayoutRect& rect, glm::vec2 artOrigin, glm::vec2 artSize,
                 bool preserveAspect) {
    // For art of 24 by 24 in a rectangle of 48 by 96 the scales are 2 and 4; keeping the aspect
    // takes 2 for both, so the art covers 48 by 48 in the middle.
    glm::vec2 scale = rect.Size() / artSize;
    if (preserveAspect) {
        scale = glm::vec2(std::min(scale.x, scale.y));
    }
    // Read from right to left: the art's centre moves to zero, the art is scaled and flipped
    // upright by the negative y, and then lands on the rectangle's centre.
    return affine::Translation(rect.Centre()) * affine::Scaling({scale.x, -scale.y}) *
           affine::Translation(-(artOrigin + artSize * 0.5f));
}

glm::mat3 ToPixels(const CanvasLayout& layout, ScreenSize pixels) {
    const float scale = layout.scaleFactor;
    return affine::YUpToPixels(static_cast<float>(pixels.height)) * affine::Scaling({scale, scale});
}

// The pixels a node's graphic can touch: its rectangle, grown for antialiased edges and,
// for text, for glyphs that reach past their advance.
PixelBox NodeBox(const LayoutNode& node, const glm::mat3& toPixels, ScreenSize pixels) {
    const Graphic* graphic = node.graphic;
    if (graphic == nullptr || !graphic->Enabled()) {
        return {};
    }
    const glm::mat3 transform = toPixels * node.toCanvas;
    float pad = 2.0f;
    if (const auto* label = dynamic_cast<const Label*>(graphic)) {
        // The root of the determinant is the mean scale of the map, also under rotation; abs is
        // needed because the y flip makes it negative. At scale 2 the determinant is -4, and a
        // font size of 20 pads by 2 + 0.5 * 20 * 2 = 22 pixels.
        const float pixelsPerUnit = std::sqrt(std::abs(
            glm::determinant(glm::mat2(glm::vec2(transform[0]), glm::vec2(transform[1])))));
        pad += 0.5f * label->FontSize() * pixelsPerUnit;
    }
    return PixelBox::Around(transform, node.local.min, node.local.max, pad, pixels.width,
                            pixels.height);
}

std::uint64_t NodeHash(const LayoutNode& node,
                       const std::function<std::uint64_t(const std::string&)>& textureVersion) {
    SignatureHash hash;
    // Hashed before the early return below, because an enabled mask clips its descendants even
    // when the node draws no graphic itself.
    hash.Add(node.subtreeEnd);
    hash.Add(node.mask != nullptr && node.mask->Enabled());
    hash.Add(node.local);
    const Graphic* graphic = node.graphic;
    if (graphic == nullptr || !graphic->Enabled()) {
        hash.Add(false);
        return hash.Value();
    }
    hash.Add(true);
    hash.Add(graphic);
    hash.Add(node.toCanvas);
    hash.Add(node.alpha);
    hash.Add(node.clip.has_value());
    hash.Add(node.clip.value_or(LayoutRect{}));
    hash.Add(graphic->DrawnColour());
    if (const auto* image = dynamic_cast<const SpriteImage*>(graphic)) {
        hash.Add(image->GetSprite().asset);
        hash.Add(image->PreserveAspect());
        hash.Add(image->CornerRadius());
        hash.Add(image->BorderWidth());
    } else if (const auto* label = dynamic_cast<const Label*>(graphic)) {
        hash.Add(label->Text());
        hash.Add(label->FontFamily());
        hash.Add(label->FontSize());
        hash.Add(label->Weight());
        hash.Add(label->LetterSpacing());
        hash.Add(label->TabularFigures());
        hash.Add(label->HorizontalAlign());
        hash.Add(label->VerticalAlign());
        hash.Add(label->Wraps());
    } else if (const auto* raw = dynamic_cast<const RawImage*>(graphic)) {
        hash.Add(raw->Texture());
        // The name stays the same when the pixels behind it change, so the version is what brings
        // new content into the hash; without a callback it counts as 0.
        hash.Add(textureVersion ? textureVersion(raw->Texture()) : 0);
    }
    return hash.Value();
}

} // namespace

// Used for measuring and for drawing alike, so a label is drawn with the settings it was measured
// with. A wrapWidth of 0 stands for no wrapping.
TextSetting SettingFor(const Label& label, float wrapWidth) {
    return {.family = label.FontFamily(),
            .size = label.FontSize(),
            .weight = Weight(label.Weight()),
            .letterSpacingEm = label.LetterSpacing(),
            .tabularFigures = label.TabularFigures(),
            .align = ToBoxAlign(label.HorizontalAlign()),
            .wrapWidth = wrapWidth};
}

glm::vec2 LabelMeasure::Measure(const Label& label) const {
    return shaper_.Shape(label.Text(), SettingFor(label, 0.0f)).Size();
}

// At least 1, because 0 would turn wrapping off and give the height of the unwrapped text.
// DrawLabel uses the same limit, so both break lines alike.
float LabelMeasure::MeasureWrapped(const Label& label, float width) const {
    return shaper_.Shape(label.Text(), SettingFor(label, std::max(width, 1.0f))).Size().y;
}

void CanvasRenderer::Draw(Canvas& canvas, Painter& painter, ScreenSize pixels,
                          const TextureLookup& textures) {
    DrawLayout(canvas.Layout(pixels), painter, pixels, textures, nullptr);
}

// Draws the nodes whose box meets `only`. No clip is set for it, so such a node may also paint
// beyond `only`.
void CanvasRenderer::Draw(Canvas& canvas, Painter& painter, ScreenSize pixels,
                          const TextureLookup& textures, const PixelBox& only) {
    DrawLayout(canvas.Layout(pixels), painter, pixels, textures, &only);
}

void CanvasRenderer::DrawLayout(const CanvasLayout& layout, Painter& painter, ScreenSize pixels,
                                const TextureLookup& textures, const PixelBox* only) {
    stats_ = {};
    canvasRect_ = layout.canvasRect;
    const glm::mat3 toPixels = ToPixels(layout, pixels);
    std::vector<std::size_t> clipEnds; // where each pushed mask's subtree ends
    const std::vector<LayoutNode>& nodes = layout.nodes;
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        // Popped before node i is drawn. If node 1 is a mask with subtreeEnd 4, its clip covers
        // nodes 2 and 3 and goes at i = 4. This is a loop because nested masks can end at the same
        // node.
        while (!clipEnds.empty() && i >= clipEnds.back()) {
            painter.PopClip();
            clipEnds.pop_back();
        }
        const LayoutNode& node = nodes[i];
        // A node outside `only` still reaches the mask test below, since its descendants may lie
        // inside and need the clip. It is not counted as skipped.
        if (only == nullptr || NodeBox(node, toPixels, pixels).Overlaps(*only)) {
            DrawNode(node, painter, toPixels, textures);
        }
        // Pushed after DrawNode, so a mask does not clip its own graphic. A node without
        // descendants has subtreeEnd i + 1 and pushes nothing.
        if (node.mask != nullptr && node.mask->Enabled() && node.subtreeEnd > i + 1) {
            painter.PushClipRect(ToRect(node.local), toPixels * node.toCanvas);
            clipEnds.push_back(node.subtreeEnd);
        }
    }
    // Masks whose subtree runs to the end of the list meet no later node that pops them; each push
    // needs its pop, or the clip would outlast this draw.
    for (std::size_t i = 0; i < clipEnds.size(); ++i) {
        painter.PopClip();
    }
}

std::uint64_t
CanvasRenderer::Signature(Canvas& canvas, ScreenSize pixels,
                          const std::function<std::uint64_t(const std::string&)>& textureVersion,
                          std::vector<Footprint>* footprints) {
    SignatureHash hash;
    const CanvasLayout& layout = canvas.Layout(pixels);
    // ToPixels depends on the height and the scale factor, so these go in once here and the node
    // hashes can stay in canvas units.
    hash.Add(pixels.width);
    hash.Add(pixels.height);
    hash.Add(layout.canvasRect);
    hash.Add(layout.scaleFactor);
    const glm::mat3 toPixels = ToPixels(layout, pixels);
    for (const LayoutNode& node : layout.nodes) {
        const std::uint64_t nodeHash = NodeHash(node, textureVersion);
        hash.Add(nodeHash);
        if (footprints != nullptr) {
            // One entry per node in list order, also for nodes that draw nothing. The vector is
            // appended to, not cleared.
            footprints->push_back({NodeBox(node, toPixels, pixels), nodeHash});
        }
    }
    return hash.Value();
}

void CanvasRenderer::DrawNode(const LayoutNode& node, Painter& painter, const glm::mat3& toPixels,
                              const TextureLookup& textures) {
    const Graphic* graphic = node.graphic;
    if (graphic == nullptr || !graphic->Enabled()) {
        return;
    }
    glm::vec4 colour = graphic->DrawnColour();
    colour.a *= node.alpha;
    const LayoutRect bounds = CanvasBoundsOf(node);
    const bool inside =
        Overlaps(bounds, canvasRect_) && (!node.clip || Overlaps(bounds, *node.clip));
    if (!inside || !(node.alpha > 0.0f)) {
        ++stats_.skipped;
        return;
    }
    const glm::mat3 transform = toPixels * node.toCanvas;
    if (const auto* image = dynamic_cast<const SpriteImage*>(graphic)) {
        DrawSprite(*image, node, painter, transform, colour);
    } else if (const auto* label = dynamic_cast<const Label*>(graphic)) {
        DrawLabel(*label, node, painter, transform, colour);
    } else if (const auto* raw = dynamic_cast<const RawImage*>(graphic)) {
        DrawRaw(*raw, node, painter, transform, colour, textures);
    }
}

namespace {

// A rounded rectangle as a polygon, counter-clockwise from its right edge.
std::vector<glm::vec2> RoundedOutline(const LayoutRect& box, float radius) {
    constexpr int SEGMENTS_PER_CORNER = 12;
    const float shorter = std::min(box.Width(), box.Height());
    // No corner may take more than half the shorter side: a 40 by 20 box gets 10 for kPill and
    // also for a radius of 50.
    const float r =
        std::clamp(radius == SpriteImage::kPill ? shorter / 2.0f : radius, 0.0f, shorter / 2.0f);
    const glm::vec2 centres[] = {{box.max.x - r, box.max.y - r},
                                 {box.min.x + r, box.max.y - r},
                                 {box.min.x + r, box.min.y + r},
                                 {box.max.x - r, box.min.y + r}};
    std::vector<glm::vec2> outline;
    outline.reserve(4 * (SEGMENTS_PER_CORNER + 1));
    for (int corner = 0; corner < 4; ++corner) {
        // Both ends are included, which makes 13 points a corner and 52 in all; joining the last
        // point of one corner to the first of the next gives the straight edges.
        for (int step = 0; step <= SEGMENTS_PER_CORNER; ++step) {
            const float angle =
                (static_cast<float>(corner) + static_cast<float>(step) / SEGMENTS_PER_CORNER) *
                glm::half_pi<float>();
            outline.push_back(centres[corner] + r * glm::vec2(std::cos(angle), std::sin(angle)));
        }
    }
    return outline;
}

// The box with every cut-out as a contour of its own, for an even-odd fill.
Contours ContoursWithHoles(const LayoutRect& rect,
                           const std::vector<SpriteImage::Cutout>& cutouts) {
    // Under even-odd a point in the box and in one cut-out lies inside two contours and stays
    // empty; where two cut-outs overlap it lies inside three and is filled.
    Contours contours = {{rect.min, {rect.max.x, rect.min.y}, rect.max, {rect.min.x, rect.max.y}}};
    for (const SpriteImage::Cutout& cutout : cutouts) {
        // The anchor is a fraction of the rectangle: 0.5, 0.5 in a 200 by 100 one starting at zero
        // is the point 100, 50, from which both offsets count.
        const glm::vec2 from = rect.min + cutout.anchor * rect.Size();
        contours.push_back(RoundedOutline({from + cutout.offsetMin, from + cutout.offsetMax},
                                          cutout.cornerRadius));
    }
    return contours;
}

} // namespace

void CanvasRenderer::DrawSprite(const SpriteImage& image, const LayoutNode& node, Painter& painter,
                                const glm::mat3& transform, glm::vec4 colour) {
    const LayoutRect& rect = node.local;
    if (image.GetSprite().Empty()) {
        if (!(colour.a > 0.0f)) {
            ++stats_.skipped;
            return;
        }
        const float shorter = std::min(rect.Width(), rect.Height());
        float radius =
            image.CornerRadius() == SpriteImage::kPill ? shorter / 2.0f : image.CornerRadius();
        const float border = std::clamp(image.BorderWidth(), 0.0f, shorter / 2.0f);
        if (!image.Cutouts().empty() && !(border > 0.0f)) {
            painter.FillContours(ContoursWithHoles(rect, image.Cutouts()), FillRule::EvenOdd,
                                 transform, colour);
        } else if (border > 0.0f) {
            // A ring inside the rectangle: the outline is drawn centred on an inset edge.
            const float half = border / 2.0f;
            // With a border of 4 and a radius of 10 the edge moves in by 2 and gets radius 8; the
            // outline reaches 2 to each side and so ends on the rectangle's edge.
            const LayoutRect inset{rect.min + half, rect.max - half};
            painter.FillPlate(ToRect(inset),
                              {.fill = glm::vec4(0.0f),
                               .cornerRadius = std::max(0.0f, radius - half),
                               .outline = colour,
                               .outlineWidth = border},
                              transform);
        } else {
            painter.FillPlate(ToRect(rect), {.fill = colour, .cornerRadius = radius}, transform);
        }
        ++stats_.drawn;
        return;
    }
    const SpriteArt& art = assets_.Art(image.GetSprite().asset);
    switch (art.kind) {
    case SpriteArt::Kind::Placeholder:
        // Takes only the node's alpha, not the graphic's colour, so a tint does not hide that an
        // asset failed.
        painter.FillRect(ToRect(rect), transform,
                         {AssetLibrary::kPlaceholderColour.r, AssetLibrary::kPlaceholderColour.g,
                          AssetLibrary::kPlaceholderColour.b, node.alpha});
        break;
    case SpriteArt::Kind::Vector: {
        const glm::mat3 fit =
            transform * FitArt(rect, art.vector.origin, art.vector.size, image.PreserveAspect());
        for (const VectorArt::Shape& shape : art.vector.shapes) {
            painter.FillContours(shape.contours, shape.rule, fit, colour);
        }
        break;
    }
    case SpriteArt::Kind::Bitmap:
        painter.DrawImageTinted(
            *art.bitmap, transform * FitArt(rect, {0, 0}, art.Size(), image.PreserveAspect()),
            colour);
        break;
    }
    ++stats_.drawn;
}

void CanvasRenderer::DrawLabel(const Label& label, const LayoutNode& node, Painter& painter,
                               const glm::mat3& transform, glm::vec4 colour) {
    if (label.Text().empty() || !(colour.a > 0.0f)) {
        ++stats_.skipped;
        return;
    }
    const LayoutRect& rect = node.local;
    const TextLayout text = shaper_.Shape(
        label.Text(), SettingFor(label, label.Wraps() ? std::max(rect.Width(), 1.0f) : 0.0f));
    if (text.Empty()) {
        return;
    }
    const glm::vec2 size = text.Size();
    float left = rect.min.x;
    // Wrapped text keeps the rectangle's left edge, as its alignment and width went to the shaper.
    // Otherwise the block is placed by its measured width: 80 wide in a rectangle from 0 to 200,
    // with Left() 0, it starts at 60 when centred and at 120 when right-aligned.
    if (!label.Wraps()) {
        switch (label.HorizontalAlign()) {
        case HorizontalAlignment::Left:
            left = rect.min.x - text.Left();
            break;
        case HorizontalAlignment::Centre:
            left = rect.Centre().x - size.x / 2.0f - text.Left();
            break;
        case HorizontalAlignment::Right:
            left = rect.max.x - size.x - text.Left();
            break;
        }
    }
    // The top of the text's box, in the rectangle's units (y up).
    float top = rect.max.y;
    // For one line in the middle, with centre 50, cap height 14 and baseline 20, the top is 50 - 7
    // + 20 = 63, so the baseline lies at 43 and the capitals fill 43 to 57.
    switch (label.VerticalAlign()) {
    case VerticalAlignment::Top:
        break;
    case VerticalAlignment::Middle:
        // One line sits with its capitals centred, which is where the eye puts the middle;
        // several lines centre their box.
        top = text.LineCount() == 1 ? rect.Centre().y - text.CapHeight() / 2.0f + text.Baseline()
                                    : rect.Centre().y + size.y / 2.0f;
        break;
    case VerticalAlignment::Bottom:
        top = rect.min.y + size.y;
        break;
    }
    const glm::mat3 textTransform =
        transform * affine::Translation({left, top}) * affine::Scaling({1.0f, -1.0f});
    // The half unit of tolerance spares a clip for text that only just passes the edge, such as by
    // rounding.
    const bool overflows = left + text.Left() < rect.min.x - 0.5f ||
                           left + text.Left() + size.x > rect.max.x + 0.5f ||
                           top > rect.max.y + 0.5f || top - size.y < rect.min.y - 0.5f;
    if (overflows) {
        painter.PushClipRect(ToRect(rect), transform);
    }
    painter.DrawTextLayout(text, textTransform, colour);
    if (overflows) {
        painter.PopClip();
    }
    ++stats_.drawn;
}

void CanvasRenderer::DrawRaw(const RawImage& image, const LayoutNode& node, Painter& painter,
                             const glm::mat3& transform, glm::vec4 colour,
                             const TextureLookup& textures) {
    // An empty lookup and one that returns null end alike: the node is counted as skipped and
    // nothing is drawn.
    const Image* texture = textures ? textures(image.Texture()) : nullptr;
    if (texture == nullptr || !(colour.a > 0.0f)) {
        ++stats_.skipped;
        return;
    }
    // The last argument of FitArt is false, so the texture is stretched to the rectangle whatever
    // its proportions.
    painter.DrawImageTinted(*texture,
                            transform * FitArt(node.local, {0, 0},
                                               {static_cast<float>(texture->Width()),
                                                static_cast<float>(texture->Height())},
                                               false),
                            colour);
    ++stats_.drawn;
}

} // namespace tamboro::platform
