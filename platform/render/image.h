#pragma once

// A block of pixels that the painter draws into and that can be written as PNG.

#include "platform/result.h"

#include <cstdint>
#include <glm/vec4.hpp>
#include <optional>
#include <string>
#include <vector>

namespace tamboro::platform {

/// Pixels as 32-bit words 0xAARRGGBB, colour premultiplied by alpha, rows top to bottom,
/// `Stride()` bytes apart (the layout SDL calls ARGB8888). A plain value: copies copy the
/// pixels.
/// @code
///   Result<Image> made = Image::Create(1080, 1920);
///   if (made.HasValue()) { Painter painter(made.Value()); ... }
/// @endcode
class Image {
public:
    /// Largest width or height accepted.
    static constexpr int kMaxSide = 16384;

    /// A transparent black image; refuses sides outside 1..kMaxSide.
    static Result<Image> Create(int width, int height);
    /// Reads a PNG file (any PNG that cairo reads), converted to the layout above.
    static Result<Image> ReadPng(const std::string& path);

    Result<void> WritePng(const std::string& path) const;
    /// The PNG file's bytes; with `dotsPerInch` > 0 it says its print resolution (so a
    /// 2480 pixel wide image at 300 prints 210 mm wide). Nothing when cairo failed, with
    /// the reason in `error`.
    std::optional<std::string> EncodePng(int dotsPerInch, std::string& error) const;

    int Width() const { return width_; }
    int Height() const { return height_; }
    /// Bytes from one row to the next.
    int Stride() const { return width_ * 4; }
    const std::uint32_t* Data() const { return pixels_.data(); }
    std::uint32_t* Data() { return pixels_.data(); }

    /// The premultiplied word at (x, y); 0 outside the image.
    std::uint32_t RawPixel(int x, int y) const;
    /// The colour at (x, y) as straight (not premultiplied) RGBA in 0..1; transparent
    /// black outside the image.
    glm::vec4 Pixel(int x, int y) const;

private:
    Image(int width, int height);

    int width_;
    int height_;
    std::vector<std::uint32_t> pixels_;
};

} // namespace tamboro::platform
