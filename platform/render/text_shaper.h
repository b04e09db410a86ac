#pragma once

// Text set once and drawn many times: shaped Pango layouts kept by the canvas renderer.

#include <cstddef>
#include <glm/vec2.hpp>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>

namespace tamboro::platform {

enum class TextBoxAlign { Left, Centre, Right };

/// How a piece of text is set. Sizes are in the units the layout is drawn in.
struct TextSetting {
    std::string family;
    float size = 44.0f;
    int weight = 400; // CSS weights: 400 regular, 500 medium, 600 semibold, 700 bold
    float letterSpacingEm = 0.0f;
    bool tabularFigures = false;
    TextBoxAlign align = TextBoxAlign::Left;
    /// Lines wrap at this width when positive; lines are aligned within it.
    float wrapWidth = 0.0f;

    bool operator==(const TextSetting&) const = default;
};

/// Shaped text: a Pango layout and its box. Cheap to copy (shared).
class TextLayout {
public:
    struct Impl;

    TextLayout() = default;
    explicit TextLayout(std::shared_ptr<const Impl> impl) : impl_(std::move(impl)) {}

    bool Empty() const { return impl_ == nullptr; }
    /// Width and height of the text's box (all lines, line spacing included).
    glm::vec2 Size() const;
    /// Left edge of the box: non-zero when lines are aligned within a wrap width.
    float Left() const;
    /// Distance from the box's top to the first line's baseline.
    float Baseline() const;
    /// Height of the capital letters above the baseline in the first line's font.
    float CapHeight() const;
    int LineCount() const;

    const Impl* Get() const { return impl_.get(); }

private:
    std::shared_ptr<const Impl> impl_;
};

/// Shapes text with Pango and keeps the results, so an unchanged label is set once. A
/// family that is not installed is logged once and replaced by `fallbackFamily`.
/// @code
///   TextShaper shaper;
///   TextLayout title = shaper.Shape("SPIN IT", {.family = "Inter", .size = 56, .weight = 700});
///   painter.DrawTextLayout(title, transform, black);
/// @endcode
class TextShaper {
public:
    std::string fallbackFamily = "DejaVu Sans";
    /// Shaped texts kept at most; the whole store is dropped when it fills up.
    std::size_t capacity = 4096;

    TextShaper();
    ~TextShaper();
    TextShaper(const TextShaper&) = delete;
    TextShaper& operator=(const TextShaper&) = delete;

    /// Empty text gives an empty layout. Invalid UTF-8 is logged and shown with U+FFFD.
    TextLayout Shape(std::string_view utf8, const TextSetting& setting);
    /// Whether the font family is installed.
    bool HasFamily(std::string_view family);

private:
    struct Key {
        std::string text;
        TextSetting setting;
        bool operator==(const Key&) const = default;
    };
    struct KeyHash {
        std::size_t operator()(const Key& key) const;
    };
    struct Context;

    std::string FamilyFor(const std::string& family);

    std::unique_ptr<Context> context_;
    std::unordered_map<Key, TextLayout, KeyHash> cache_;
    std::set<std::string, std::less<>> families_;
    std::set<std::string, std::less<>> reportedMissing_;
};

} // namespace tamboro::platform
