/*
 * Turns a string and its setting into a measured Pango layout, and keeps the result so that
 * repeating the request costs only a lookup. The constructor sets up one Pango context for the
 * layouts and a set of installed family names, which decides when the fallback is used. Shape
 * checks the size, looks in the cache, and otherwise repairs the text, builds the layout and
 * stores its measurements. The TextLayout getters read those stored numbers without calling Pango.
 */
#include "platform/render/text_shaper.h"

#include "platform/log.h"
#include "platform/render/text_layout_impl.h"
#include "platform/render/valid_text.h"

#include <algorithm>
#include <cmath>
#include <fmt/format.h>
#include <functional>

namespace tamboro::platform {
namespace {

// Pango measures in 1/1024 unit as int; larger text would overflow its layout sums.
constexpr float kMaxTextSize = 4096.0f;

float FromPango(int value) {
    return static_cast<float>(value) / PANGO_SCALE;
}

int ToPango(double value) {
    return static_cast<int>(std::lround(value * PANGO_SCALE));
}

PangoAlignment ToPango(TextBoxAlign align) {
    switch (align) {
    case TextBoxAlign::Left:
        return PANGO_ALIGN_LEFT;
    case TextBoxAlign::Centre:
        return PANGO_ALIGN_CENTER;
    case TextBoxAlign::Right:
        return PANGO_ALIGN_RIGHT;
    }
    return PANGO_ALIGN_LEFT;
}

struct AttrListDeleter {
    void operator()(PangoAttrList* list) const { pango_attr_list_unref(list); }
};

} // namespace

glm::vec2 TextLayout::Size() const {
    return impl_ ? impl_->size : glm::vec2(0.0f);
}

float TextLayout::Left() const {
    return impl_ ? impl_->left : 0.0f;
}

float TextLayout::Baseline() const {
    return impl_ ? impl_->baseline : 0.0f;
}

float TextLayout::CapHeight() const {
    return impl_ ? impl_->capHeight : 0.0f;
}

int TextLayout::LineCount() const {
    return impl_ ? impl_->lines : 0;
}

struct TextShaper::Context {
    PangoContextHandle pango;
};

// Mixes in each field that Key's equality compares. A field added to TextSetting belongs here too,
// or keys that differ only in it share a hash and slow the lookup.
std::size_t TextShaper::KeyHash::operator()(const Key& key) const {
    std::size_t hash = std::hash<std::string>{}(key.text);
    const auto mix = [&hash](std::size_t value) {
        hash ^= value + 0x9e3779b97f4a7c15ULL + (hash << 6) + (hash >> 2);
    };
    const TextSetting& s = key.setting;
    mix(std::hash<std::string>{}(s.family));
    mix(std::hash<float>{}(s.size));
    mix(std::hash<int>{}(s.weight));
    mix(std::hash<float>{}(s.letterSpacingEm));
    mix(std::hash<bool>{}(s.tabularFigures));
    mix(static_cast<std::size_t>(s.align));
    mix(std::hash<float>{}(s.wrapWidth));
    return hash;
}

TextShaper::TextShaper() : context_(std::make_unique<Context>()) {
    // The default font map belongs to Pango and is not released here; the handle owns the new
    // context.
    context_->pango.reset(pango_font_map_create_context(pango_cairo_font_map_get_default()));
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
    // Unhinted outlines keep text the same shape under any scale, so a layout set once
    // serves every canvas size.
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    pango_cairo_context_set_font_options(context_->pango.get(), options);
    cairo_font_options_destroy(options);

    PangoFontFamily** families = nullptr;
    int count = 0;
    pango_font_map_list_families(pango_cairo_font_map_get_default(), &families, &count);
    for (int i = 0; i < count; ++i) {
        families_.insert(pango_font_family_get_name(families[i]));
    }
    // Frees only the array: the families belong to the font map, and their names were copied into
    // the set.
    g_free(families);
}

TextShaper::~TextShaper() = default;

bool TextShaper::HasFamily(std::string_view family) {
    return families_.find(family) != families_.end();
}

std::string TextShaper::FamilyFor(const std::string& family) {
    if (HasFamily(family)) {
        return family;
    }
    // The insert succeeds only for a name not seen before, which keeps the error to one per
    // family.
    if (reportedMissing_.insert(family).second) {
        Log::Error(fmt::format("Font family [{}] is not installed; drawn in [{}]", family,
                               fallbackFamily));
    }
    return fallbackFamily;
}

TextLayout TextShaper::Shape(std::string_view utf8, const TextSetting& setting) {
    if (utf8.empty()) {
        return {};
    }
    // Written as a negated range so that NaN, which fails both comparisons, is rejected along with
    // zero and negative sizes.
    if (!(setting.size > 0.0f && setting.size <= kMaxTextSize)) {
        Log::Error(fmt::format("Text [{}]: size [{}] is outside 0..{}; not drawn",
                               utf8.substr(0, std::min<std::size_t>(40, utf8.size())), setting.size,
                               kMaxTextSize));
        return {};
    }
    // The key holds the bytes as given, before repair, so repeating a text with invalid UTF-8
    // finds its layout without logging again.
    Key key{std::string(utf8), setting};
    if (const auto found = cache_.find(key); found != cache_.end()) {
        return found->second;
    }
    // Layouts already handed out survive this, because each copy shares ownership of its Impl.
    if (cache_.size() >= capacity) {
        cache_.clear();
    }

    auto impl = std::make_shared<TextLayout::Impl>();
    impl->layout.reset(pango_layout_new(context_->pango.get()));
    PangoLayout* layout = impl->layout.get();
    const std::string text = ValidText(utf8, "Text");
    pango_layout_set_text(layout, text.data(), static_cast<int>(text.size()));

    const FontDescriptionHandle font(pango_font_description_new());
    pango_font_description_set_family(font.get(), FamilyFor(setting.family).c_str());
    pango_font_description_set_weight(font.get(), static_cast<PangoWeight>(setting.weight));
    // An absolute size is in layout units, not points, so screen resolution plays no part: 44
    // becomes 45056.
    pango_font_description_set_absolute_size(font.get(), ToPango(setting.size));
    pango_layout_set_font_description(layout, font.get());
    pango_layout_set_alignment(layout, ToPango(setting.align));

    const std::unique_ptr<PangoAttrList, AttrListDeleter> attributes(pango_attr_list_new());
    if (setting.letterSpacingEm != 0.0f && std::isfinite(setting.letterSpacingEm)) {
        // A spacing of 0.05 em at size 40 is 2 units, or 2048 for Pango. The list takes ownership
        // of the attribute.
        pango_attr_list_insert(attributes.get(), pango_attr_letter_spacing_new(ToPango(
                                                     setting.letterSpacingEm * setting.size)));
    }
    if (setting.tabularFigures) {
        pango_attr_list_insert(attributes.get(), pango_attr_font_features_new("tnum"));
    }
    pango_layout_set_attributes(layout, attributes.get());

    if (setting.wrapWidth > 0.0f && std::isfinite(setting.wrapWidth)) {
        // The cap keeps the product within int: 1,000,000 × 1024 is about 1.02 billion, below the
        // limit of 2.15 billion.
        pango_layout_set_width(layout, ToPango(std::min(setting.wrapWidth, 1.0e6f)));
        pango_layout_set_wrap(layout, PANGO_WRAP_WORD_CHAR);
    }

    PangoRectangle logical;
    pango_layout_get_extents(layout, nullptr, &logical);
    impl->size = {FromPango(logical.width), FromPango(logical.height)};
    impl->left = FromPango(logical.x);
    impl->baseline = FromPango(pango_layout_get_baseline(layout));
    impl->lines = pango_layout_get_line_count(layout);

    // Cap height: the ink top of an "H" in the same font, above its baseline.
    const LayoutHandle probe(pango_layout_new(context_->pango.get()));
    pango_layout_set_text(probe.get(), "H", 1);
    pango_layout_set_font_description(probe.get(), font.get());
    PangoRectangle ink;
    pango_layout_get_extents(probe.get(), &ink, nullptr);
    // Both values are measured from the probe's top, so a baseline at 42 and ink starting at 10
    // give a cap height of 32.
    impl->capHeight = FromPango(pango_layout_get_baseline(probe.get())) - FromPango(ink.y);

    TextLayout shaped(std::move(impl));
    cache_.emplace(std::move(key), shaped);
    return shaped;
}

} // namespace tamboro::platform
