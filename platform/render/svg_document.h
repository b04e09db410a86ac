#pragma once

// An SVG file drawn with the same painter as the images: outlines stay outlines, so the
// drawing prints sharp at any size.

#include "platform/result.h"

#include <memory>
#include <optional>
#include <string>

// Cairo's surface type, declared as <cairo.h> declares it, so this header stays light.
typedef struct _cairo_surface cairo_surface_t;

namespace tamboro::platform {

/// One SVG page that a Painter draws into in pixels, as it would into an image of
/// `widthPx` × `heightPx`; the page itself is `widthMm` millimetres wide, its height in
/// proportion. Text is written as outlines.
/// @code
///   Result<std::unique_ptr<SvgDocument>> made = SvgDocument::Create(2480, 1200, 210.0);
///   { Painter painter(*made.Value()); painter.Clear({1, 1, 1, 1}); }
///   const std::optional<std::string> svg = made.Value()->Finish();
/// @endcode
class SvgDocument {
    struct Token {};

public:
    /// A page, or why there is none.
    static Result<std::unique_ptr<SvgDocument>> Create(int widthPx, int heightPx, double widthMm);
    explicit SvgDocument(Token /*only Create makes one*/) {}
    ~SvgDocument();
    SvgDocument(const SvgDocument&) = delete;
    SvgDocument& operator=(const SvgDocument&) = delete;

    /// Ends the page and returns the SVG text; nothing when cairo failed (`Error` says why).
    /// Drawing after it draws nothing.
    std::optional<std::string> Finish();
    const std::string& Error() const { return error_; }

    /// The cairo surface (for the painter).
    cairo_surface_t* Surface() const { return surface_.get(); }

private:
    struct SurfaceRelease {
        void operator()(cairo_surface_t* surface) const;
    };

    std::string bytes_;
    std::string error_;
    std::unique_ptr<cairo_surface_t, SurfaceRelease> surface_;
};

} // namespace tamboro::platform
