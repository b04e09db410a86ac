#pragma once

// Pictures of the canvases loaded from the assets folder: PNG files and SVG icons.

#include "platform/render/image.h"
#include "platform/render/painter.h"
#include "platform/result.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace tamboro::platform {

/// The filled outlines of an SVG icon, in its view box's units (y down, as SVG).
struct VectorArt {
    struct Shape {
        Contours contours;
        FillRule rule = FillRule::NonZero;
    };
    glm::vec2 origin{0.0f};
    glm::vec2 size{24.0f, 24.0f};
    std::vector<Shape> shapes;
};

/// Reads an SVG icon: its `viewBox` (0 0 24 24 when absent) and the `d` of every `<path>`
/// element. Paths with the nonzero rule (the default) are filled together as one shape;
/// each path with `fill-rule="evenodd"` is filled on its own. Colours and strokes are
/// ignored: an icon is drawn in one tint. The error says why the text is no icon.
Result<VectorArt> ReadSvgIcon(std::string_view text);

/// A loaded picture: pixels, vector outlines, or the placeholder of an asset that could
/// not be loaded.
struct SpriteArt {
    enum class Kind { Bitmap, Vector, Placeholder };
    Kind kind = Kind::Placeholder;
    std::optional<Image> bitmap;
    VectorArt vector;

    /// Natural size: the bitmap's pixels or the view box; 1 × 1 for the placeholder.
    glm::vec2 Size() const;
};

/// The folder of the shipped assets.
std::filesystem::path DefaultAssetRoot();

/// Loads pictures by their name in the assets folder ("icons/lock.svg") and keeps them.
/// A name that leaves the folder, a file that is missing, too large, not a regular file,
/// or not a readable PNG or SVG icon is logged once, naming the asset, and drawn as a
/// magenta placeholder; the app goes on.
class AssetLibrary {
public:
    /// Files larger than this are refused.
    static constexpr std::uintmax_t kMaxFileBytes = std::uintmax_t{16} << 20U;
    static constexpr glm::vec4 kPlaceholderColour{1.0f, 0.0f, 1.0f, 1.0f};

    explicit AssetLibrary(std::filesystem::path root = DefaultAssetRoot());

    const std::filesystem::path& Root() const { return root_; }
    const SpriteArt& Art(const std::string& asset);

private:
    SpriteArt Load(const std::string& asset) const;

    std::filesystem::path root_;
    std::unordered_map<std::string, SpriteArt> cache_;
};

} // namespace tamboro::platform
