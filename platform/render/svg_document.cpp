/*
 * Opens an SVG page in memory on a cairo surface and returns its text once the page is ended.
 * Create checks the size and ties the surface to bytes_, which cairo fills through Append. Finish
 * closes the surface before that buffer is read, since cairo may hold output back until then.
 */
#include "platform/render/svg_document.h"

#include <cairo-svg.h>
#include <fmt/format.h>
#include <optional>

namespace tamboro::platform {
namespace {

constexpr double kPointsPerMm = 72.0 / 25.4;
constexpr int kMaxSidePx = 16384;

cairo_status_t Append(void* closure, const unsigned char* data, unsigned int length) {
    static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
    return CAIRO_STATUS_SUCCESS;
}

} // namespace

void SvgDocument::SurfaceRelease::operator()(cairo_surface_t* surface) const {
    cairo_surface_destroy(surface);
}

Result<std::unique_ptr<SvgDocument>> SvgDocument::Create(int widthPx, int heightPx,
                                                         double widthMm) {
    if (widthPx < 1 || heightPx < 1 || widthPx > kMaxSidePx || heightPx > kMaxSidePx ||
        !(widthMm > 0.0)) {
        return platform::Error{fmt::format("SVG page [{} x {}] px, [{}] mm wide, is not a page",
                                           widthPx, heightPx, widthMm)};
    }
    auto document = std::make_unique<SvgDocument>(Token{});
    // A page of 2480 pixels and 210 mm is about 595.3 points wide, or 0.24 points per pixel, so
    // 1200 pixels of height become about 288 points.
    const double pointsPerPx = widthMm * kPointsPerMm / widthPx;
    document->surface_.reset(cairo_svg_surface_create_for_stream(
        &Append, &document->bytes_, widthPx * pointsPerPx, heightPx * pointsPerPx));
    if (const cairo_status_t status = cairo_surface_status(document->surface_.get());
        status != CAIRO_STATUS_SUCCESS) {
        return platform::Error{
            fmt::format("cannot start an SVG page: {}", cairo_status_to_string(status))};
    }
    cairo_svg_surface_restrict_to_version(document->surface_.get(), CAIRO_SVG_VERSION_1_1);
    // The painter draws in pixels; the page scales them to its size in points.
    cairo_surface_set_device_scale(document->surface_.get(), pointsPerPx, pointsPerPx);
    return document;
}

// surface_ is declared after bytes_ and so is destroyed first; cairo can still append to the
// string while it closes an unfinished page.
SvgDocument::~SvgDocument() = default;

std::optional<std::string> SvgDocument::Finish() {
    cairo_surface_finish(surface_.get());
    if (const cairo_status_t status = cairo_surface_status(surface_.get());
        status != CAIRO_STATUS_SUCCESS) {
        error_ = fmt::format("cannot write the SVG page: {}", cairo_status_to_string(status));
        return std::nullopt;
    }
    return bytes_;
}

} // namespace tamboro::platform
