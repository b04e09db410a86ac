#pragma once

// The app's one type scale, in layout units at 1080 wide: Inter, falling back to DejaVu
// Sans where it is not installed.

#include "platform/graphics.h"

namespace tamboro::art {

struct TypeStyle {
    float size;
    platform::FontWeight weight;
    float letterSpacing = 0.0f; // fraction of the em
    bool tabularFigures = false;
};

inline constexpr TypeStyle TITLE{72.0f, platform::FontWeight::SemiBold};
/// Captions of buttons, set in capitals.
inline constexpr TypeStyle BUTTON{56.0f, platform::FontWeight::Bold, 0.04f};
/// Captions of the smaller pills that share a row with others.
inline constexpr TypeStyle BUTTON_SMALL{40.0f, platform::FontWeight::Bold, 0.04f};
inline constexpr TypeStyle BODY{44.0f, platform::FontWeight::Regular};
inline constexpr TypeStyle CAPTION{34.0f, platform::FontWeight::Medium};
inline constexpr TypeStyle PANEL_NUMBER{40.0f, platform::FontWeight::SemiBold, 0.0f, true};

inline void ApplyType(platform::Label& label, const TypeStyle& style) {
    label.SetFontSize(style.size);
    label.SetWeight(style.weight);
    label.SetLetterSpacing(style.letterSpacing);
    label.SetTabularFigures(style.tabularFigures);
}

} // namespace tamboro::art
