#pragma once

// Low-level drawing into an Image: meshes, plates, text and other images.

#include "platform/render/affine.h"
#include "platform/render/image.h"
#include "platform/widgets.h"

#include <glm/mat3x3.hpp>
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace tamboro::platform {

/// An axis-aligned rectangle in the units of the transform it is drawn with.
struct Rect {
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;
};

/// A backing plate: a filled rectangle with rounded corners and an optional outline.
struct PlateStyle {
    glm::vec4 fill{1.0f};
    /// Radius of the corners, clamped to half the shorter side.
    float cornerRadius = 0.0f;
    /// Drawn centred on the edge when both the width and the colour's alpha are positive.
    glm::vec4 outline{0.0f};
    float outlineWidth = 0.0f;
};

enum class TextAlign { Left, Centre, Right };

/// Which parts of overlapping outlines a fill covers.
enum class FillRule { NonZero, EvenOdd };

/// Closed polygons: each closes from its last point back to its first.
using Contours = std::vector<std::vector<glm::vec2>>;

class SvgDocument;
class TextLayout;

struct TextStyle {
    std::string family = "DejaVu Sans";
    /// Em size in pixels before the transform.
    float sizePx = 32.0f;
    glm::vec4 colour{0.0f, 0.0f, 0.0f, 1.0f};
    TextAlign align = TextAlign::Centre;
    bool bold = false;
    /// Lines wrap at this width when positive.
    float wrapWidthPx = 0.0f;
};

/// Draws into an Image with antialiasing. All drawing is in pixel space: x right, y down,
/// origin at the top-left corner. Each call takes the affine map from its local units to
/// pixels (pixel = transform * local); the painter never flips y itself, so a caller with
/// a y-up world puts the flip into the matrix (affine::YUpToPixels). Colours are straight
/// RGBA in 0..1, alpha being the opacity. A transform that is singular (scaled to zero)
/// draws nothing; one that is not finite is logged and draws nothing.
/// The image (or document) must outlive the painter; drawing shows in the image at once.
/// @code
///   Painter painter(image);
///   painter.Clear({1, 1, 1, 1});
///   painter.FillMesh(flag, affine::Translation({540, 960}) * affine::Scaling({8, 8}), black);
/// @endcode
class Painter {
public:
    explicit Painter(Image& target);
    /// Draws into the pages of an SVG document in its pixel units (SvgDocument::Create).
    explicit Painter(SvgDocument& document);
    ~Painter();
    Painter(const Painter&) = delete;
    Painter& operator=(const Painter&) = delete;

    /// Sets every pixel inside the current clip to `colour` (no blending).
    void Clear(glm::vec4 colour);

    /// Fills the triangles of `mesh` as one shape, so shared edges leave no seams.
    /// Triangles of either winding are filled; indices outside the mesh are logged and
    /// their triangles skipped.
    void FillMesh(const Mesh2D& mesh, const glm::mat3& transform, glm::vec4 colour);

    void FillRect(const Rect& rect, const glm::mat3& transform, glm::vec4 colour);
    void FillPlate(const Rect& rect, const PlateStyle& style, const glm::mat3& transform);

    /// Draws UTF-8 text (newlines break lines). The local origin is the anchor: the
    /// vertical centre of the text's box and, horizontally, its centre, left edge or
    /// right edge by `style.align`. Invalid UTF-8 is logged and shown with U+FFFD.
    void DrawText(std::string_view utf8, const TextStyle& style, const glm::mat3& transform);
    /// Size of the text's box in local units, as DrawText would lay it out.
    glm::vec2 MeasureText(std::string_view utf8, const TextStyle& style);

    /// Draws `source` with its pixel (0, 0)-(width, height) square mapped by `transform`,
    /// filtered bilinearly, at `opacity`. Drawing the target into itself is refused.
    void DrawImage(const Image& source, const glm::mat3& transform, float opacity = 1.0f);
    /// As DrawImage, each pixel's colour multiplied by `tint` (alpha included).
    void DrawImageTinted(const Image& source, const glm::mat3& transform, glm::vec4 tint);

    /// Fills polygons as one shape by `rule`.
    void FillContours(const Contours& contours, FillRule rule, const glm::mat3& transform,
                      glm::vec4 colour);

    /// Draws shaped text (platform/render/text_shaper.h) with the top-left corner of its
    /// layout at the local origin.
    void DrawTextLayout(const TextLayout& layout, const glm::mat3& transform, glm::vec4 colour);

    /// Intersects the clip with `rect` until the matching PopClip.
    void PushClipRect(const Rect& rect, const glm::mat3& transform = glm::mat3(1.0f));
    /// Restores the clip of the matching PushClipRect; logs and ignores an unmatched call.
    void PopClip();
    int ClipDepth() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace tamboro::platform
