/*
 * Holds premultiplied 32-bit pixels in a vector and converts them from and to PNG through cairo.
 * Reading lets cairo decode the file, brings the result to ARGB32, passes its size through the
 * same limits as a fresh image and copies the rows into the vector. Writing goes the other way: a
 * temporary cairo surface is laid over the vector, the encoded bytes gather in a string, and a
 * resolution chunk is spliced in when one is asked for. Cairo reports trouble through status
 * codes, which are turned into error values here before pixels are used.
 */
#include "platform/render/image.h"

#include "platform/files.h"
#include "platform/render/cairo_handles.h"

#include <cmath>
#include <cstring>
#include <fmt/format.h>
#include <optional>
#include <string>
#include <string_view>

namespace tamboro::platform {
namespace {

// Brings any surface cairo read to ARGB32 by painting it onto one.
SurfaceHandle AsArgb32(SurfaceHandle surface) {
    if (cairo_image_surface_get_format(surface.get()) == CAIRO_FORMAT_ARGB32) {
        return surface;
    }
    // If cairo cannot allocate this surface it returns one in an error state and the calls below
    // do nothing. The caller must therefore check the status of what comes back.
    SurfaceHandle converted(cairo_image_surface_create(
        CAIRO_FORMAT_ARGB32, cairo_image_surface_get_width(surface.get()),
        cairo_image_surface_get_height(surface.get())));
    const ContextHandle cr(cairo_create(converted.get()));
    cairo_set_source_surface(cr.get(), surface.get(), 0, 0);
    cairo_set_operator(cr.get(), CAIRO_OPERATOR_SOURCE);
    cairo_paint(cr.get());
    // ReadPng reads the pixel memory directly, so pending drawing has to be finished first.
    cairo_surface_flush(converted.get());
    return converted;
}

// Cairo's PNG stream sink: appends to the std::string behind `closure`.
cairo_status_t AppendPngBytes(void* closure, const unsigned char* data, unsigned int length) {
    // Cairo may call this many times for one image, so the bytes are added and never replaced.
    static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
    return CAIRO_STATUS_SUCCESS;
}

// The signature and the header chunk that follows it take 8 + 25 = 33 bytes, the offset at which
// EncodePng inserts.
constexpr std::size_t kSignatureBytes = 8;
constexpr std::size_t kHeaderChunkBytes = 4 + 4 + 13 + 4; // length, type, data, CRC

std::uint32_t Crc32(std::string_view bytes) {
    std::uint32_t crc = 0xFFFFFFFFu;
    for (const char byte : bytes) {
        // Without the cast a char above 0x7F could sign-extend and disturb the upper 24 bits.
        crc ^= static_cast<unsigned char>(byte);
        for (int bit = 0; bit < 8; ++bit) {
            // `0u - (crc & 1u)` is all ones when the low bit is set and zero otherwise, so the
            // polynomial is mixed in without a branch.
            crc = (crc >> 1U) ^ (0xEDB88320u & (0u - (crc & 1u)));
        }
    }
    return ~crc;
}

void AppendBigEndian(std::string& out, std::uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8) {
        out.push_back(static_cast<char>((value >> static_cast<unsigned>(shift)) & 0xFFu));
    }
}

// The pHYs chunk that tells a printer the resolution, in dots per metre.
std::string PhysicalSizeChunk(int dotsPerInch) {
    // 300 dots per inch gives 300 / 0.0254 = 11811.02, rounded to 11811, which is appended as the
    // bytes 00 00 2E 23.
    const auto perMetre = static_cast<std::uint32_t>(std::lround(dotsPerInch / 0.0254));
    std::string typeAndData = "pHYs";
    // Once for each axis; equal values mean square pixels.
    AppendBigEndian(typeAndData, perMetre);
    AppendBigEndian(typeAndData, perMetre);
    typeAndData.push_back('\1'); // the unit is the metre
    std::string chunk;
    // The length counts the data alone: 13 bytes less the 4 of the type leaves 9. The CRC below
    // covers type and data but not the length.
    AppendBigEndian(chunk, static_cast<std::uint32_t>(typeAndData.size() - 4));
    chunk += typeAndData;
    AppendBigEndian(chunk, Crc32(typeAndData));
    return chunk;
}

} // namespace

Image::Image(int width, int height)
    : width_(width), height_(height),
      pixels_(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0u) {}

Result<Image> Image::Create(int width, int height) {
    // Checked before the constructor converts the sides to size_t, where a negative one would
    // become huge.
    if (width < 1 || height < 1 || width > kMaxSide || height > kMaxSide) {
        return Error{fmt::format("image size [{} x {}] is outside 1..{}", width, height, kMaxSide)};
    }
    return Image(width, height);
}

Result<Image> Image::ReadPng(const std::string& path) {
    SurfaceHandle read(cairo_image_surface_create_from_png(path.c_str()));
    if (const cairo_status_t status = cairo_surface_status(read.get());
        status != CAIRO_STATUS_SUCCESS) {
        return Error{fmt::format("cannot read PNG [{}]: {}", path, cairo_status_to_string(status))};
    }
    const SurfaceHandle surface = AsArgb32(std::move(read));
    if (const cairo_status_t status = cairo_surface_status(surface.get());
        status != CAIRO_STATUS_SUCCESS) {
        return Error{
            fmt::format("cannot convert PNG [{}]: {}", path, cairo_status_to_string(status))};
    }
    const int width = cairo_image_surface_get_width(surface.get());
    const int height = cairo_image_surface_get_height(surface.get());
    // The size limits apply to files too, so a PNG that cairo could decode is still refused when a
    // side exceeds kMaxSide.
    Result<Image> made = Create(width, height);
    if (!made.HasValue()) {
        return Error{fmt::format("PNG [{}]: {}", path, made.Error())};
    }
    const unsigned char* source = cairo_image_surface_get_data(surface.get());
    const int sourceStride = cairo_image_surface_get_stride(surface.get());
    auto* target = reinterpret_cast<unsigned char*>(made->Data());
    for (int y = 0; y < height; ++y) {
        // Rows are copied one at a time because cairo chooses its own stride; only the width * 4
        // bytes of pixels are taken from each.
        std::memcpy(target + static_cast<std::ptrdiff_t>(y) * made->Stride(),
                    source + static_cast<std::ptrdiff_t>(y) * sourceStride,
                    static_cast<std::size_t>(made->Stride()));
    }
    return made;
}

std::optional<std::string> Image::EncodePng(int dotsPerInch, std::string& error) const {
    // Cairo only reads the pixels while writing, but its API takes them non-const.
    const SurfaceHandle surface(cairo_image_surface_create_for_data(
        reinterpret_cast<unsigned char*>(const_cast<std::uint32_t*>(pixels_.data())),
        CAIRO_FORMAT_ARGB32, width_, height_, Stride()));
    cairo_status_t status = cairo_surface_status(surface.get());
    std::string encoded;
    if (status == CAIRO_STATUS_SUCCESS) {
        status = cairo_surface_write_to_png_stream(surface.get(), &AppendPngBytes, &encoded);
    }
    if (status != CAIRO_STATUS_SUCCESS) {
        error = cairo_status_to_string(status);
        return std::nullopt;
    }
    // The chunk has to come before the image data, so it goes right after the header. The size
    // test keeps insert() from being given a position past the end.
    if (dotsPerInch > 0 && encoded.size() > kSignatureBytes + kHeaderChunkBytes) {
        encoded.insert(kSignatureBytes + kHeaderChunkBytes, PhysicalSizeChunk(dotsPerInch));
    }
    return encoded;
}

Result<void> Image::WritePng(const std::string& path) const {
    // Encoded in memory and written through the shared writer, so a failure names the OS
    // reason and never leaves a cut-off PNG under the name.
    std::string error;
    // A resolution of 0 leaves the chunk out.
    const std::optional<std::string> encoded = EncodePng(0, error);
    if (!encoded) {
        return Error{fmt::format("cannot write PNG [{}]: {}", path, error)};
    }
    if (const std::optional<FileFault> fault = WriteOutputFile(path, *encoded)) {
        return Error{fmt::format("cannot write PNG [{}]: {}", path, fault->Describe())};
    }
    return Success();
}

std::uint32_t Image::RawPixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) {
        return 0u;
    }
    return pixels_[static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) +
                   static_cast<std::size_t>(x)];
}

// Undoes the premultiplication by dividing each colour by alpha: 0x80400000 has alpha 128/255 and
// red 64/255, which gives red 0.5. Alpha 0 returns early to avoid dividing by zero, and that also
// covers points outside the image, where RawPixel gives 0.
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
