/*
 * Draws shapes, text and images through one cairo context that lies either over an Image's own
 * pixels or on an SVG document's surface. Calls check their input first, since an error in a cairo
 * context is permanent, and end in Finish, which flushes and reports the first failure. Between
 * calls the context's matrix is the identity: some methods set a matrix inside a save and restore
 * pair, while mesh and contour fills transform their points themselves and rely on that identity.
 * Clips are saves left open until they are popped. The current path is not part of what cairo
 * saves, so methods clear it by hand.
 */
#include "platform/render/painter.h"

#include "platform/log.h"
#include "platform/render/affine.h"
#include "platform/render/cairo_handles.h"
#include "platform/render/mesh_outline.h"
#include "platform/render/svg_document.h"
#include "platform/render/text_layout_impl.h"
#include "platform/render/valid_text.h"

#include <algorithm>
#include <cmath>
#include <fmt/format.h>
#include <numbers>
#include <optional>
#include <vector>

namespace tamboro::platform {
namespace {

// Pango measures in 1/1024 pixel as int; larger text would overflow its layout sums.
constexpr float kMaxTextSizePx = 4096.0f;
// Determinant below which a transform counts as scaled to nothing.
constexpr double kSingularDeterminant = 1e-12;

double Channel(float value) {
    return std::clamp(static_cast<double>(value), 0.0, 1.0);
}

void SetColour(cairo_t* cr, glm::vec4 colour) {
    cairo_set_source_rgba(cr, Channel(colour.r), Channel(colour.g), Channel(colour.b),
                          Channel(colour.a));
}

bool Invisible(glm::vec4 colour) {
    // Written as a negation so that a NaN alpha counts as invisible too.
    return !(colour.a > 0.0f);
}

using affine::Finite;

// The cairo form of `m`, or nothing when it draws nothing (logged when not finite).
std::optional<cairo_matrix_t> ToCairoMatrix(const glm::mat3& m, std::string_view what) {
    if (!Finite(m)) {
        Log::Error(fmt::format("Painter::{}: transform is not finite; nothing drawn", what));
        return std::nullopt;
    }
    cairo_matrix_t matrix;
    // glm indexes column first, so m[0] and m[1] are the images of the x and y axes and m[2] is
    // the translation. The bottom row is not read, which is right only for an affine matrix.
    cairo_matrix_init(&matrix, m[0][0], m[0][1], m[1][0], m[1][1], m[2][0], m[2][1]);
    const double determinant = matrix.xx * matrix.yy - matrix.yx * matrix.xy;
    // Cairo puts the context into a lasting error state when given a matrix it cannot invert, so
    // such a matrix must never reach it. Scaling both axes by 1e-7 gives a determinant of about
    // 1e-14 and counts as nothing to draw.
    if (!(std::abs(determinant) > kSingularDeterminant)) {
        return std::nullopt;
    }
    return matrix;
}

// Covers the same area with sides that are not negative: x 10 and width -4 become x 6 and width 4.
Rect Normalised(const Rect& rect) {
    Rect r = rect;
    if (r.width < 0.0f) {
        r.x += r.width;
        r.width = -r.width;
    }
    if (r.height < 0.0f) {
        r.y += r.height;
        r.height = -r.height;
    }
    return r;
}

bool Finite(const Rect& r) {
    return std::isfinite(r.x) && std::isfinite(r.y) && std::isfinite(r.width) &&
           std::isfinite(r.height);
}

void RoundedRectPath(cairo_t* cr, const Rect& rect, float cornerRadius) {
    const double x = rect.x;
    const double y = rect.y;
    const double w = rect.width;
    const double h = rect.height;
    // A 100 x 20 rectangle with radius 30 gets radius 10, so its short ends become half circles.
    // The sides must not be negative here, or the upper bound would fall below the lower one;
    // callers pass the rectangle through Normalised.
    const double radius = std::clamp(static_cast<double>(cornerRadius), 0.0, std::min(w, h) / 2);
    if (!(radius > 0.0)) {
        cairo_rectangle(cr, x, y, w, h);
        return;
    }
    constexpr double kQuarter = std::numbers::pi / 2;
    // Keeps the first arc from being joined to an earlier current point by a stray line.
    cairo_new_sub_path(cr);
    // The arcs run clockwise on screen from the top right corner. Cairo joins each to the end of
    // the one before with a straight line, which makes the sides, and closing the path adds the
    // top edge.
    cairo_arc(cr, x + w - radius, y + radius, radius, -kQuarter, 0);
    cairo_arc(cr, x + w - radius, y + h - radius, radius, 0, kQuarter);
    cairo_arc(cr, x + radius, y + h - radius, radius, kQuarter, 2 * kQuarter);
    cairo_arc(cr, x + radius, y + radius, radius, 2 * kQuarter, 3 * kQuarter);
    cairo_close_path(cr);
}

PangoAlignment ToPango(TextAlign align) {
    switch (align) {
    case TextAlign::Left:
        return PANGO_ALIGN_LEFT;
    case TextAlign::Right:
        return PANGO_ALIGN_RIGHT;
    case TextAlign::Centre:
        return PANGO_ALIGN_CENTER;
    }
    // Reached only by a value that is none of the enumerators.
    return PANGO_ALIGN_CENTER;
}

// Adds one closed loop in pixels; a loop that leaves the range cairo can hold is dropped.
void AddLoop(cairo_t* cr, const Mesh2D& mesh, const std::vector<std::uint32_t>& loop,
             const glm::mat3& transform) {
    constexpr double kMaxPixel = 1.0e7;
    std::vector<glm::dvec2> pixels;
    pixels.reserve(loop.size());
    // The loop is converted and checked in full before cairo sees any of it, so a dropped loop
    // leaves no partial path behind. The indices are not checked here and the loop must not be
    // empty; OutlineOf leaves out triangles with indices beyond the vertices.
    for (const std::uint32_t index : loop) {
        const glm::dvec2 p = affine::Apply(transform, mesh.vertices[index]);
        // Negated so that a NaN coordinate fails the test as well.
        if (!(std::abs(p.x) < kMaxPixel && std::abs(p.y) < kMaxPixel)) {
            return;
        }
        pixels.push_back(p);
    }
    cairo_move_to(cr, pixels.front().x, pixels.front().y);
    for (std::size_t i = 1; i < pixels.size(); ++i) {
        cairo_line_to(cr, pixels[i].x, pixels[i].y);
    }
    cairo_close_path(cr);
}

} // namespace

struct Painter::Impl {
    // The surface is laid over the image's own memory, not a copy, which is how drawing shows in
    // the image at once. The image's pixel storage must therefore stay where it is for as long as
    // the painter lives.
    explicit Impl(Image& image)
        : Impl(&image, SurfaceHandle(cairo_image_surface_create_for_data(
                           reinterpret_cast<unsigned char*>(image.Data()), CAIRO_FORMAT_ARGB32,
                           image.Width(), image.Height(), image.Stride()))) {}
    Impl(Image* image, SurfaceHandle drawn)
        : target(image), surface(std::move(drawn)), cr(cairo_create(surface.get())),
          pango(pango_cairo_create_context(cr.get())) {
        cairo_font_options_t* options = cairo_font_options_create();
        // Grey antialiasing avoids the coloured fringes of subpixel rendering.
        cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
        // Unhinted outlines keep text the same shape under any scale and rotation.
        cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
        // Glyph advances stay fractional and are not rounded to whole pixels, so spacing scales
        // evenly.
        cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
        pango_cairo_context_set_font_options(pango.get(), options);
        // Pango keeps its own copy of the options, so these can go.
        cairo_font_options_destroy(options);
    }

    // Checks the cairo context after a call; a failed context draws nothing ever after.
    void Finish(std::string_view what) {
        // Cairo may hold drawing back; the flush makes it visible to code that reads the image's
        // memory after the call.
        cairo_surface_flush(surface.get());
        // A cairo error sticks to the context, so each later call would see it again. The flag
        // limits the log to one line, naming the call where it was first noticed.
        if (const cairo_status_t status = cairo_status(cr.get());
            status != CAIRO_STATUS_SUCCESS && !reportedFailure) {
            reportedFailure = true;
            Log::Error(fmt::format("Painter::{}: cairo failed ({}); the painter draws no more",
                                   what, cairo_status_to_string(status)));
        }
    }

    // Shared by DrawText and MeasureText so that the measured box is the one drawn. Both set the
    // identity matrix before calling, because the next line passes the context's current matrix on
    // to Pango.
    LayoutHandle Layout(std::string_view utf8, const TextStyle& style) {
        pango_cairo_update_context(cr.get(), pango.get());
        LayoutHandle layout(pango_layout_new(pango.get()));
        const std::string text = ValidText(utf8, "Painter::DrawText");
        pango_layout_set_text(layout.get(), text.data(), static_cast<int>(text.size()));
        const FontDescriptionHandle font(pango_font_description_new());
        pango_font_description_set_family(font.get(), style.family.c_str());
        pango_font_description_set_weight(font.get(),
                                          style.bold ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
        // An absolute size is in pixels, not points, so no screen resolution enters into it. Pango
        // counts in units of 1/1024: 32 px becomes 32768.
        pango_font_description_set_absolute_size(font.get(),
                                                 static_cast<double>(style.sizePx) * PANGO_SCALE);
        pango_layout_set_font_description(layout.get(), font.get());
        pango_layout_set_alignment(layout.get(), ToPango(style.align));
        // Zero, negative, infinite and NaN widths all leave the text unwrapped.
        if (style.wrapWidthPx > 0.0f && std::isfinite(style.wrapWidthPx)) {
            // The cap keeps the conversion within int: 1.0e6 * 1024 is about 1.02e9, below the
            // limit of about 2.15e9.
            const float width = std::min(style.wrapWidthPx, 1.0e6f);
            pango_layout_set_width(layout.get(), static_cast<int>(width * PANGO_SCALE));
            // Breaks between words, and inside a word only where it does not fit on a line by
            // itself.
            pango_layout_set_wrap(layout.get(), PANGO_WRAP_WORD_CHAR);
        }
        return layout;
    }

    Image* target; // nothing when drawing into a document
    // The order of these members matters: the context is created on the surface and the Pango
    // context from the cairo context, and destruction runs the other way.
    SurfaceHandle surface;
    ContextHandle cr;
    PangoContextHandle pango;
    // The number of PushClipRect calls not yet popped, each of which holds one open cairo_save.
    int clipDepth = 0;
    bool reportedFailure = false;
};

Painter::Painter(Image& target) : impl_(std::make_unique<Impl>(target)) {}

// Takes an extra reference, so the painter's handle and the document each hold the surface in
// their own right. The null target records that no Image is being drawn into.
Painter::Painter(SvgDocument& document)
    : impl_(std::make_unique<Impl>(nullptr,
                                   SurfaceHandle(cairo_surface_reference(document.Surface())))) {}

// Defined here because Impl is a complete type only in this file, and unique_ptr needs that to
// delete it.
Painter::~Painter() = default;

void Painter::Clear(glm::vec4 colour) {
    cairo_t* cr = impl_->cr.get();
    cairo_save(cr);
    // SOURCE replaces pixels, alpha included, so a transparent colour erases. The save and restore
    // keep the operator from reaching later calls.
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    SetColour(cr, colour);
    cairo_paint(cr);
    cairo_restore(cr);
    impl_->Finish("Clear");
}

void Painter::FillMesh(const Mesh2D& mesh, const glm::mat3& transform, glm::vec4 colour) {
    if (mesh.Empty() || Invisible(colour)) {
        return;
    }
    // Only a transform that is not finite is refused here. A singular one is harmless because it
    // never becomes cairo's matrix: it flattens the points to a line or a dot, which encloses no
    // area.
    if (!Finite(transform)) {
        Log::Error("Painter::FillMesh: transform is not finite; nothing drawn");
        return;
    }
    const MeshOutline outline = OutlineOf(mesh);
    if (outline.badTriangles > 0) {
        Log::Error(fmt::format(
            "Painter::FillMesh: {} triangle(s) name vertices beyond the mesh's {}; skipped",
            outline.badTriangles, mesh.vertices.size()));
    }
    cairo_t* cr = impl_->cr.get();
    // All loops go into one path and one fill, so each pixel's coverage is worked out once for the
    // whole mesh.
    cairo_new_path(cr);
    for (const std::vector<std::uint32_t>& loop : outline.loops) {
        AddLoop(cr, mesh, loop, transform);
    }
    // OutlineOf promises the right area only under the nonzero rule, and an earlier FillContours
    // may have left even-odd set.
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    SetColour(cr, colour);
    cairo_fill(cr);
    impl_->Finish("FillMesh");
}

void Painter::FillRect(const Rect& rect, const glm::mat3& transform, glm::vec4 colour) {
    // PlateStyle's defaults have no corner radius and no outline, which leaves a plain rectangle.
    FillPlate(rect, PlateStyle{.fill = colour}, transform);
}

void Painter::FillPlate(const Rect& rect, const PlateStyle& style, const glm::mat3& transform) {
    if (!Finite(rect) || !std::isfinite(style.cornerRadius) || !std::isfinite(style.outlineWidth)) {
        Log::Error("Painter::FillPlate: rectangle or style is not finite; nothing drawn");
        return;
    }
    const std::optional<cairo_matrix_t> matrix = ToCairoMatrix(transform, "FillPlate");
    const bool outlined = style.outlineWidth > 0.0f && !Invisible(style.outline);
    if (!matrix || (Invisible(style.fill) && !outlined)) {
        return;
    }
    cairo_t* cr = impl_->cr.get();
    cairo_save(cr);
    // The matrix stays in force while stroking, so the outline width is in local units too: width
    // 2 under a scale of 3 comes out 6 pixels wide. The fill rule may be left over from an earlier
    // call, but this path does not cross itself and fills alike under either rule.
    cairo_set_matrix(cr, &*matrix);
    cairo_new_path(cr);
    RoundedRectPath(cr, Normalised(rect), style.cornerRadius);
    if (!Invisible(style.fill)) {
        SetColour(cr, style.fill);
        // Keeps the path for the outline. The outline comes second because it is centred on the
        // edge and its inner half must cover the fill.
        cairo_fill_preserve(cr);
    }
    if (outlined) {
        SetColour(cr, style.outline);
        cairo_set_line_width(cr, style.outlineWidth);
        cairo_stroke_preserve(cr);
    }
    // cairo_restore does not bring back the old path, so this one has to be cleared.
    cairo_new_path(cr);
    cairo_restore(cr);
    impl_->Finish("FillPlate");
}

void Painter::DrawText(std::string_view utf8, const TextStyle& style, const glm::mat3& transform) {
    // The negated range test also turns away a NaN size.
    if (!(style.sizePx > 0.0f && style.sizePx <= kMaxTextSizePx)) {
        Log::Error(fmt::format("Painter::DrawText: size [{}] px is outside 0..{}; [{}] not drawn",
                               style.sizePx, kMaxTextSizePx, utf8.substr(0, 40)));
        return;
    }
    // Converted before the test for empty text, so a transform that is not finite is logged even
    // when there is nothing to write.
    const std::optional<cairo_matrix_t> matrix = ToCairoMatrix(transform, "DrawText");
    if (!matrix || utf8.empty() || Invisible(style.colour)) {
        return;
    }
    cairo_t* cr = impl_->cr.get();
    cairo_save(cr);
    // Lay out in plain pixels, then draw through the transform: a layout made under a
    // squashing matrix takes its glyph advances from the squashed font, and the glyphs of a
    // tilted panel's number then run into each other.
    cairo_identity_matrix(cr);
    const LayoutHandle layout = impl_->Layout(utf8, style);
    // Set only after the layout exists, so the transform affects the drawing and not the glyph
    // advances.
    cairo_set_matrix(cr, &*matrix);
    PangoRectangle logical;
    pango_layout_get_extents(layout.get(), nullptr, &logical);
    const double left = static_cast<double>(logical.x) / PANGO_SCALE;
    const double width = static_cast<double>(logical.width) / PANGO_SCALE;
    const double top = static_cast<double>(logical.y) / PANGO_SCALE;
    const double height = static_cast<double>(logical.height) / PANGO_SCALE;
    // Moves the chosen anchor of the text's box to the local origin. The box need not start at 0:
    // a 150 px line centred in a wrap width of 200 has left 25, so x is -(25 + 75) = -100 for
    // Centre.
    double x = -(left + width / 2);
    if (style.align == TextAlign::Left) {
        x = -left;
    } else if (style.align == TextAlign::Right) {
        x = -(left + width);
    }
    // Pango draws from the layout's top left corner, so moving up by half the height puts the
    // vertical centre at the origin.
    cairo_move_to(cr, x, -(top + height / 2));
    SetColour(cr, style.colour);
    pango_cairo_show_layout(cr, layout.get());
    cairo_new_path(cr);
    cairo_restore(cr);
    impl_->Finish("DrawText");
}

glm::vec2 Painter::MeasureText(std::string_view utf8, const TextStyle& style) {
    // Accepts the same sizes as DrawText but answers zero without logging.
    if (!(style.sizePx > 0.0f && style.sizePx <= kMaxTextSizePx) || utf8.empty()) {
        return glm::vec2(0.0f);
    }
    cairo_t* cr = impl_->cr.get();
    cairo_save(cr);
    // Measures in plain pixels, the same conditions under which DrawText makes its layout.
    cairo_identity_matrix(cr);
    const LayoutHandle layout = impl_->Layout(utf8, style);
    cairo_restore(cr);
    PangoRectangle logical;
    pango_layout_get_extents(layout.get(), nullptr, &logical);
    return {static_cast<float>(logical.width) / PANGO_SCALE,
            static_cast<float>(logical.height) / PANGO_SCALE};
}

void Painter::DrawImage(const Image& source, const glm::mat3& transform, float opacity) {
    // Compared by address. When drawing into a document the target is null, so no source can match
    // it.
    if (&source == impl_->target) {
        Log::Error("Painter::DrawImage: an image cannot be drawn into itself; nothing drawn");
        return;
    }
    const std::optional<cairo_matrix_t> matrix = ToCairoMatrix(transform, "DrawImage");
    if (!matrix || !(opacity > 0.0f)) {
        return;
    }
    // Cairo only reads a source surface, but its API takes the pixels non-const.
    const SurfaceHandle pixels(cairo_image_surface_create_for_data(
        reinterpret_cast<unsigned char*>(const_cast<std::uint32_t*>(source.Data())),
        CAIRO_FORMAT_ARGB32, source.Width(), source.Height(), source.Stride()));
    cairo_t* cr = impl_->cr.get();
    cairo_save(cr);
    cairo_set_matrix(cr, &*matrix);
    // Cairo ties a source to the matrix in force when it is set, so the matrix has to come first.
    // The filter belongs to that source and has to follow it.
    cairo_set_source_surface(cr, pixels.get(), 0, 0);
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_BILINEAR);
    // The clip holds the paint to the image's rectangle, cutting off the soft rim that bilinear
    // filtering would add outside it.
    cairo_rectangle(cr, 0, 0, source.Width(), source.Height());
    cairo_clip(cr);
    // Only the upper bound is needed here; zero, negative and NaN opacities returned above.
    cairo_paint_with_alpha(cr, std::min(1.0, static_cast<double>(opacity)));
    cairo_restore(cr);
    impl_->Finish("DrawImage");
}

void Painter::DrawImageTinted(const Image& source, const glm::mat3& transform, glm::vec4 tint) {
    // Channels are capped at 1, so such a tint leaves the colours alone and only its alpha
    // matters. The plain path then avoids the group below.
    if (tint.r >= 1.0f && tint.g >= 1.0f && tint.b >= 1.0f) {
        DrawImage(source, transform, tint.a);
        return;
    }
    if (&source == impl_->target) {
        Log::Error("Painter::DrawImageTinted: an image cannot be drawn into itself; nothing drawn");
        return;
    }
    const std::optional<cairo_matrix_t> matrix = ToCairoMatrix(transform, "DrawImageTinted");
    if (!matrix || Invisible(tint)) {
        return;
    }
    const SurfaceHandle pixels(cairo_image_surface_create_for_data(
        reinterpret_cast<unsigned char*>(const_cast<std::uint32_t*>(source.Data())),
        CAIRO_FORMAT_ARGB32, source.Width(), source.Height(), source.Stride()));
    cairo_t* cr = impl_->cr.get();
    cairo_save(cr);
    cairo_set_matrix(cr, &*matrix);
    cairo_rectangle(cr, 0, 0, source.Width(), source.Height());
    cairo_clip(cr);
    // The picture, its colours multiplied by the tint, then cut back to its own alpha.
    cairo_push_group(cr);
    // The group starts out transparent, so this puts down the picture alone, untouched by what the
    // target already holds.
    cairo_set_source_surface(cr, pixels.get(), 0, 0);
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_BILINEAR);
    cairo_paint(cr);
    // Over an opaque pixel this multiplies the channels: red 0.8 with tint 0.5 gives 0.4. Where
    // the picture is transparent it would leave solid tint, which is why the DEST_IN step has to
    // follow.
    cairo_set_operator(cr, CAIRO_OPERATOR_MULTIPLY);
    cairo_set_source_rgb(cr, Channel(tint.r), Channel(tint.g), Channel(tint.b));
    cairo_paint(cr);
    // DEST_IN keeps what is in the group only to the extent that the picture, drawn again as a
    // mask, has alpha there.
    cairo_set_operator(cr, CAIRO_OPERATOR_DEST_IN);
    cairo_set_source_surface(cr, pixels.get(), 0, 0);
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_BILINEAR);
    cairo_paint(cr);
    // Popping the group also brings back the operator from before the push, so the result is
    // blended normally onto the target, with the tint's alpha applied once to the whole.
    cairo_pop_group_to_source(cr);
    cairo_paint_with_alpha(cr, Channel(tint.a));
    cairo_restore(cr);
    impl_->Finish("DrawImageTinted");
}

void Painter::FillContours(const Contours& contours, FillRule rule, const glm::mat3& transform,
                           glm::vec4 colour) {
    if (contours.empty() || Invisible(colour)) {
        return;
    }
    if (!Finite(transform)) {
        Log::Error("Painter::FillContours: transform is not finite; nothing drawn");
        return;
    }
    constexpr double kMaxPixel = 1.0e7;
    cairo_t* cr = impl_->cr.get();
    cairo_new_path(cr);
    for (const std::vector<glm::vec2>& contour : contours) {
        // Fewer than three points enclose no area.
        if (contour.size() < 3) {
            continue;
        }
        bool first = true;
        for (const glm::vec2 point : contour) {
            const glm::dvec2 p = affine::Apply(transform, point);
            // A point out of range or NaN is left out and its neighbours are joined directly,
            // whereas AddLoop drops the whole loop.
            if (!(std::abs(p.x) < kMaxPixel && std::abs(p.y) < kMaxPixel)) {
                continue;
            }
            if (first) {
                cairo_move_to(cr, p.x, p.y);
                first = false;
            } else {
                cairo_line_to(cr, p.x, p.y);
            }
        }
        cairo_close_path(cr);
    }
    // For two nested squares drawn in the same direction, NonZero fills the inner one as well and
    // EvenOdd leaves it as a hole.
    cairo_set_fill_rule(cr, rule == FillRule::EvenOdd ? CAIRO_FILL_RULE_EVEN_ODD
                                                      : CAIRO_FILL_RULE_WINDING);
    SetColour(cr, colour);
    cairo_fill(cr);
    impl_->Finish("FillContours");
}

void Painter::DrawTextLayout(const TextLayout& layout, const glm::mat3& transform,
                             glm::vec4 colour) {
    // A null result means there is no shaped text, and nothing is drawn. The layout arrives
    // finished, so neither Layout nor this painter's Pango context takes part.
    const TextLayout::Impl* shaped = layout.Get();
    if (shaped == nullptr || Invisible(colour)) {
        return;
    }
    const std::optional<cairo_matrix_t> matrix = ToCairoMatrix(transform, "DrawTextLayout");
    if (!matrix) {
        return;
    }
    cairo_t* cr = impl_->cr.get();
    cairo_save(cr);
    cairo_set_matrix(cr, &*matrix);
    // The layout's top left corner goes to the local origin, unlike DrawText, which shifts by the
    // alignment and half the height.
    cairo_move_to(cr, 0, 0);
    SetColour(cr, colour);
    pango_cairo_show_layout(cr, shaped->layout.get());
    cairo_new_path(cr);
    cairo_restore(cr);
    impl_->Finish("DrawTextLayout");
}

void Painter::PushClipRect(const Rect& rect, const glm::mat3& transform) {
    cairo_t* cr = impl_->cr.get();
    // This save stays open until PopClip. It is made and counted before the transform is checked,
    // so a rectangle that turns out unusable still needs its PopClip and the pairs stay matched.
    cairo_save(cr);
    ++impl_->clipDepth;
    cairo_new_path(cr);
    const std::optional<cairo_matrix_t> matrix = ToCairoMatrix(transform, "PushClipRect");
    if (matrix && Finite(rect)) {
        cairo_set_matrix(cr, &*matrix);
        const Rect r = Normalised(rect);
        cairo_rectangle(cr, r.x, r.y, r.width, r.height);
    }
    // An empty path clips everything away: a rectangle scaled to nothing shows nothing.
    cairo_clip(cr);
    // Cairo keeps the clip in device pixels, so resetting the matrix does not move it. FillMesh
    // and FillContours, which pass points already in pixels, need the identity here.
    cairo_identity_matrix(cr);
    impl_->Finish("PushClipRect");
}

void Painter::PopClip() {
    // A cairo_restore without a matching save would put the context into its lasting error state,
    // so an extra pop must not reach cairo.
    if (impl_->clipDepth == 0) {
        Log::Error("Painter::PopClip: no clip to pop; ignored");
        return;
    }
    --impl_->clipDepth;
    // Brings back the whole state from before the push, not just the clip; a fill rule set in
    // between is undone too.
    cairo_restore(impl_->cr.get());
    impl_->Finish("PopClip");
}

int Painter::ClipDepth() const {
    return impl_->clipDepth;
}

} // namespace tamboro::platform

#if defined(__SANITIZE_ADDRESS__)
// Fontconfig, which Pango uses to find fonts, keeps its caches until the process ends and
// never frees them; the leak checker would report them at exit of every program that
// draws text.
extern "C" const char* __lsan_default_suppressions() {
    // The pattern is matched against the call stack of each leaked block, so leaks without this
    // library in their stack are still reported.
    return "leak:libfontconfig.so\n";
}
// Nor should the table of suppressions used end up in what a command prints: tests count the
// lines of a command's errors.
extern "C" const char* __lsan_default_options() {
    // The suppressions still apply; only their summary is silenced.
    return "print_suppressions=0";
}
#endif
