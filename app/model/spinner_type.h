#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace tamboro {

/// The kind of a beat face; it decides how the face draws snare stems.
enum class SpinnerType : std::int32_t {
    singleVoice = 0,
    doubleVoice = 1,
    latin = 2,
    jazz = 3,
};

inline constexpr std::array<SpinnerType, 4> ALL_SPINNER_TYPES = {
    SpinnerType::singleVoice, SpinnerType::doubleVoice, SpinnerType::latin, SpinnerType::jazz};

/// The name of a kind as the catalogue writes it: "singleVoice", "doubleVoice", "latin", "jazz".
constexpr std::string_view SpinnerTypeName(SpinnerType type) {
    switch (type) {
    case SpinnerType::singleVoice:
        return "singleVoice";
    case SpinnerType::doubleVoice:
        return "doubleVoice";
    case SpinnerType::latin:
        return "latin";
    case SpinnerType::jazz:
        return "jazz";
    }
    return "";
}

/// The kind named `name` (exact, case-sensitive), or nothing for an unknown name.
constexpr std::optional<SpinnerType> SpinnerTypeFromName(std::string_view name) {
    for (const SpinnerType type : ALL_SPINNER_TYPES) {
        if (SpinnerTypeName(type) == name) {
            return type;
        }
    }
    return std::nullopt;
}

} // namespace tamboro
