/*
 * Turns an asset name into something that can be drawn, even when loading fails. Art answers from
 * its cache and otherwise calls Load, which checks the name and the file before it picks a reader
 * by extension. The SVG reader scans the text for tags instead of building an XML tree, and hands
 * path data to the SVG path parser for flattening. Errors from the readers end up in Load, which
 * logs them and returns a placeholder.
 */
#include "platform/render/asset_library.h"

#include "platform/files.h"
#include "platform/log.h"
#include "platform/widgets/svg_path_parser.h"

#include <algorithm>
#include <fmt/format.h>
#include <regex>
#include <system_error>

namespace tamboro::platform {
namespace {

// The value of attribute `name` inside one tag, or nothing.
std::optional<std::string> Attribute(const std::string& tag, std::string_view name) {
    // The name must follow whitespace or the start of the tag, so asking for d does not find the
    // end of id. It goes into the pattern unescaped, so it must hold no regex special characters.
    const std::regex pattern(std::string("(^|\\s)") + std::string(name) +
                             "\\s*=\\s*(\"([^\"]*)\"|'([^']*)')");
    std::smatch match;
    if (!std::regex_search(tag, match, pattern)) {
        return std::nullopt;
    }
    // Group 3 is the text in double quotes, group 4 that in single quotes; an empty value gives an
    // empty string, not nothing.
    return match[3].matched ? match[3].str() : match[4].str();
}

std::optional<VectorArt> ParseViewBox(const std::string& value, VectorArt art) {
    float x = 0, y = 0, w = 0, h = 0;
    std::string spaced = value;
    std::replace(spaced.begin(), spaced.end(), ',', ' ');
    // The negated comparisons refuse NaN as well as zero and negative sizes. "0,0,24,24" and "0 0
    // 24 24" both give a 24 by 24 box.
    if (std::sscanf(spaced.c_str(), "%f %f %f %f", &x, &y, &w, &h) != 4 || !(w > 0.0f) ||
        !(h > 0.0f)) {
        return std::nullopt;
    }
    art.origin = {x, y};
    art.size = {w, h};
    return art;
}

bool InsideRoot(const std::string& asset) {
    const std::filesystem::path path(asset);
    if (asset.empty() || path.is_absolute()) {
        return false;
    }
    // Works on whole path components and without the disk: "a/../b.svg" is refused although it
    // stays inside, while "a..b.svg" passes.
    return std::none_of(path.begin(), path.end(),
                        [](const std::filesystem::path& part) { return part == ".."; });
}

std::string Lower(std::string text) {
    // Goes through unsigned char because tolower is undefined for negative char values, which
    // bytes above 127 can be.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

} // namespace

Result<VectorArt> ReadSvgIcon(std::string_view text) {
    const std::string source(text);
    VectorArt art;
    const std::size_t svgTag = source.find("<svg");
    if (svgTag == std::string::npos) {
        return Error{"no <svg> element"};
    }
    // When the tag has no closing bracket, substr clamps the huge count and the rest of the text
    // is searched.
    const std::string svg = source.substr(svgTag, source.find('>', svgTag) - svgTag);
    if (const std::optional<std::string> box = Attribute(svg, "viewBox")) {
        std::optional<VectorArt> boxed = ParseViewBox(*box, art);
        if (!boxed) {
            return Error{fmt::format("viewBox [{}] is not four numbers with a positive "
                                     "width and height",
                                     *box)};
        }
        art = *boxed;
    }
    for (std::size_t at = source.find("<path"); at != std::string::npos;
         at = source.find("<path", at + 1)) {
        const std::size_t end = source.find('>', at);
        if (end == std::string::npos) {
            return Error{fmt::format("<path> at byte {} is not closed", at)};
        }
        // Starts right after the five characters that open the path tag, so the space before the
        // first attribute stays and Attribute can match on it.
        const std::string tag = source.substr(at + 5, end - at - 5);
        const std::optional<std::string> data = Attribute(tag, "d");
        if (!data) {
            continue;
        }
        const svg::FlattenedPath flat = svg::FlattenSvgPath(*data, SvgFillOptions{});
        if (!flat.error.empty()) {
            return Error{fmt::format("path at byte {}: {}", at, flat.error)};
        }
        VectorArt::Shape shape;
        if (Attribute(tag, "fill-rule").value_or("") == "evenodd") {
            shape.rule = FillRule::EvenOdd;
        }
        for (const svg::Contour& contour : flat.contours) {
            std::vector<glm::vec2> points;
            points.reserve(contour.points.size());
            for (const glm::dvec2& p : contour.points) {
                points.emplace_back(p);
            }
            shape.contours.push_back(std::move(points));
        }
        art.shapes.push_back(std::move(shape));
    }
    if (art.shapes.empty()) {
        return Error{"no <path> with a d attribute"};
    }
    // Nonzero paths are filled as one shape, so where strokes overlap a faded tint does
    // not darken.
    VectorArt merged = art;
    // The copy is kept for its origin and size; its shapes are rebuilt below.
    merged.shapes.clear();
    VectorArt::Shape together;
    for (VectorArt::Shape& shape : art.shapes) {
        if (shape.rule == FillRule::NonZero) {
            for (auto& contour : shape.contours) {
                together.contours.push_back(std::move(contour));
            }
        } else {
            merged.shapes.push_back(std::move(shape));
        }
    }
    // The joined shape comes first and so is painted beneath the even-odd ones, which keep their
    // order.
    if (!together.contours.empty()) {
        merged.shapes.insert(merged.shapes.begin(), std::move(together));
    }
    return merged;
}

glm::vec2 SpriteArt::Size() const {
    switch (kind) {
    case Kind::Bitmap:
        return {static_cast<float>(bitmap->Width()), static_cast<float>(bitmap->Height())};
    case Kind::Vector:
        return vector.size;
    case Kind::Placeholder:
        break;
    }
    return {1.0f, 1.0f};
}

std::filesystem::path DefaultAssetRoot() {
    const AssetsFolder folder = FindAssetsFolder();
    return folder.found ? *folder.found : folder.File("");
}

AssetLibrary::AssetLibrary(std::filesystem::path root) : root_(std::move(root)) {}

// Placeholders are cached too, so a failed asset is neither read nor logged again. The reference
// stays valid while the library lives, since unordered_map does not move its elements on a rehash
// and nothing here erases them.
const SpriteArt& AssetLibrary::Art(const std::string& asset) {
    if (const auto found = cache_.find(asset); found != cache_.end()) {
        return found->second;
    }
    return cache_.emplace(asset, Load(asset)).first->second;
}

SpriteArt AssetLibrary::Load(const std::string& asset) const {
    const auto fail = [&asset](const std::string& why) {
        Log::Error(fmt::format("Image asset [{}] {}; drawn as a magenta placeholder", asset, why));
        return SpriteArt{};
    };
    if (!InsideRoot(asset)) {
        return fail("is not a name inside the assets folder");
    }
    const std::filesystem::path path = root_ / asset;
    std::error_code error;
    // The error_code overload does not throw, so an unreachable path also ends as a placeholder.
    const std::filesystem::file_status status = std::filesystem::status(path, error);
    if (!std::filesystem::exists(status)) {
        return fail(fmt::format("is missing (looked for \"{}\")", path.string()));
    }
    if (!std::filesystem::is_regular_file(status)) {
        return fail("is not a regular file");
    }
    // The limit is 16 << 20 = 16,777,216 bytes; a file of exactly that size still passes this
    // test.
    if (const std::uintmax_t size = std::filesystem::file_size(path, error);
        error || size > kMaxFileBytes) {
        return fail(fmt::format("is larger than {} bytes", kMaxFileBytes));
    }
    // Lower-cased so that "LOGO.PNG" is read like "logo.png".
    const std::string extension = Lower(path.extension().string());
    if (extension == ".svg") {
        const FileContent content = ReadWholeFile(path, kMaxFileBytes);
        if (content.kind != FileContent::Kind::Read) {
            return fail(content.fault ? content.fault->Describe() : "could not be read");
        }
        Result<VectorArt> read = ReadSvgIcon(content.bytes);
        if (!read.HasValue()) {
            return fail("is not an SVG icon: " + read.Error());
        }
        SpriteArt art;
        art.kind = SpriteArt::Kind::Vector;
        art.vector = std::move(read).Value();
        return art;
    }
    if (extension != ".png") {
        return fail("is neither a PNG nor an SVG icon");
    }
    Result<Image> read = Image::ReadPng(path.string());
    if (!read.HasValue()) {
        return fail("is not a readable PNG: " + read.Error());
    }
    SpriteArt art;
    art.kind = SpriteArt::Kind::Bitmap;
    art.bitmap = std::move(read).Value();
    return art;
}

} // namespace tamboro::platform
