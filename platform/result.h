#pragma once

#include <optional>
#include <string>
#include <utility>
#include <variant>

namespace tamboro::platform {

/// Why a call failed: one line that names the file or object, the place in it and what was
/// expected, ready to log or print as it is.
struct Error {
    std::string message;
};

/// A value, or the error that kept it from being made. Calls that can fail return this
/// instead of a half-built object; `Result<void>` is the same for calls that yield nothing.
/// `HasValue()` is the one question: it is true exactly when there is no error.
/// @code
///   Result<KitMap> kit = LoadKitMap(path);
///   if (!kit.HasValue()) { Log::Error(kit.Error()); return; }
/// @endcode
template <typename T>
class [[nodiscard]] Result {
public:
    Result(T value) : state_(std::in_place_index<0>, std::move(value)) {}
    Result(platform::Error error) : state_(std::in_place_index<1>, std::move(error)) {}

    bool HasValue() const { return state_.index() == 0; }
    explicit operator bool() const { return HasValue(); }

    /// The value; only valid when `HasValue()`.
    T& Value() & { return std::get<0>(state_); }
    const T& Value() const& { return std::get<0>(state_); }
    T Value() && { return std::get<0>(std::move(state_)); }
    T* operator->() { return &Value(); }
    const T* operator->() const { return &Value(); }

    /// The error line; only valid when `HasValue()` is false.
    const std::string& Error() const { return std::get<1>(state_).message; }

private:
    std::variant<T, platform::Error> state_;
};

template <>
class [[nodiscard]] Result<void> {
public:
    /// Success.
    Result() = default;
    Result(platform::Error error) : error_(std::move(error)) {}

    bool HasValue() const { return !error_.has_value(); }
    explicit operator bool() const { return HasValue(); }

    /// The error line; only valid when `HasValue()` is false.
    const std::string& Error() const { return error_->message; }

private:
    std::optional<platform::Error> error_;
};

/// The success of a call that yields nothing.
inline Result<void> Success() {
    return {};
}

} // namespace tamboro::platform
