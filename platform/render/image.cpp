#include "platform/render/image.h"

#include "platform/files.h"
#include "platform/render/cairo_handles.h"

#include <cstring>
#include <fmt/format.h>
#include <optional>
#include <string>

namespace tamboro::platform {
namespace {

ImageResult Failure(std::string message) {
    ImageResult failed;
    failed.error = std::move(message);
    return failed;
}

// Brings any surface cairo read to ARGB32 by painting it onto one.
SurfaceHandle AsArgb32(SurfaceHandle surface) {
    if (cairo_image_surface_get_format(surface.get()) == CAIRO_FORMAT_ARGB32) {
        return surface;
    }
    SurfaceHandle converted(cairo_image_surface_create(
        CAIRO_FORMAT_ARGB32, cairo_image_surface_get_width(surface.get()),
        cairo_image_surface_get_height(surface.get())));
    const ContextHandle cr(cairo_create(converted.get()));
    cairo_set_source_surface(cr.get(), surface.get(), 0, 0);
    cairo_set_operator(cr.get(), CAIRO_OPERATOR_SOURCE);
    cairo_paint(cr.get());
    cairo_surface_flush(converted.get());
    return converted;
}

// Cairo's PNG stream sink: appends to the std::string behind `closure`.
cairo_status_t AppendPngBytes(void* closure, const unsigned char* data, unsigned int length) {
    static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
    return CAIRO_STATUS_SUCCESS;
}

} // namespace

Image::Image(int width, int height)
    : width_(width), height_(height),
      pixels_(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0u) {}

ImageResult Image::Create(int width, int height) {
    if (width < 1 || height < 1 || width > kMaxSide || height > kMaxSide) {
        return Failure(
            fmt::format("image size [{} x {}] is outside 1..{}", width, height, kMaxSide));
    }
    ImageResult made;
    made.image = Image(width, height);
    return made;
}

ImageResult Image::ReadPng(const std::string& path) {
    SurfaceHandle read(cairo_image_surface_create_from_png(path.c_str()));
    if (const cairo_status_t status = cairo_surface_status(read.get());
        status != CAIRO_STATUS_SUCCESS) {
        return Failure(
            fmt::format("cannot read PNG [{}]: {}", path, cairo_status_to_string(status)));
    }
    const SurfaceHandle surface = AsArgb32(std::move(read));
    if (const cairo_status_t status = cairo_surface_status(surface.get());
        status != CAIRO_STATUS_SUCCESS) {
        return Failure(
            fmt::format("cannot convert PNG [{}]: {}", path, cairo_status_to_string(status)));
    }
    const int width = cairo_image_surface_get_width(surface.get());
    const int height = cairo_image_surface_get_height(surface.get());
    ImageResult made = Create(width, height);
    if (!made.image) {
        made.error = fmt::format("PNG [{}]: {}", path, made.error);
        return made;
    }
    const unsigned char* source = cairo_image_surface_get_data(surface.get());
    const int sourceStride = cairo_image_surface_get_stride(surface.get());
    auto* target = reinterpret_cast<unsigned char*>(made.image->Data());
    for (int y = 0; y < height; ++y) {
        std::memcpy(target + static_cast<std::ptrdiff_t>(y) * made.image->Stride(),
                    source + static_cast<std::ptrdiff_t>(y) * sourceStride,
                    static_cast<std::size_t>(made.image->Stride()));
    }
    return made;
}

ImageIoStatus Image::WritePng(const std::string& path) const {
    // Cairo only reads the pixels while writing, but its API takes them non-const.
    const SurfaceHandle surface(cairo_image_surface_create_for_data(
        reinterpret_cast<unsigned char*>(const_cast<std::uint32_t*>(pixels_.data())),
        CAIRO_FORMAT_ARGB32, width_, height_, Stride()));
    cairo_status_t status = cairo_surface_status(surface.get());
    // Encoded in memory and written through the shared writer, so a failure names the OS
    // reason and never leaves a cut-off PNG under the name.
    std::string encoded;
    if (status == CAIRO_STATUS_SUCCESS) {
        status = cairo_surface_write_to_png_stream(surface.get(), &AppendPngBytes, &encoded);
    }
    if (status != CAIRO_STATUS_SUCCESS) {
        return {fmt::format("cannot write PNG [{}]: {}", path, cairo_status_to_string(status))};
    }
    if (const std::optional<FileFault> fault = WriteOutputFile(path, encoded)) {
        return {fmt::format("cannot write PNG [{}]: {}", path, fault->Describe())};
    }
    return {};
}

std::uint32_t Image::RawPixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) {
        return 0u;
    }
    return pixels_[static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) +
                   static_cast<std::size_t>(x)];
}

glm::vec4 Image::Pixel(int x, int y) const {
    const std::uint32_t word = RawPixel(x, y);
    const auto channel = [word](int shift) {
        return static_cast<float>((word >> shift) & 0xffu) / 255.0f;
    };
    const float alpha = channel(24);
    if (alpha <= 0.0f) {
        return glm::vec4(0.0f);
    }
    return {channel(16) / alpha, channel(8) / alpha, channel(0) / alpha, alpha};
}

} // namespace tamboro::platform
