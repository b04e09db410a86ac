#pragma once

#include <string>
#include <utility>
#include <variant>

namespace tamboro::platform {

/// Why an audio resource could not be made: one line that names the file, the place and
/// what was expected.
struct AudioError {
    std::string message;
};

/// A value, or the error that kept it from being made. Fallible creation in the audio layer
/// returns this instead of a half-built object.
/// @code
///   AudioResult<KitMap> kit = LoadKitMap(path);
///   if (!kit) { Log::Error(kit.Error()); return; }
/// @endcode
template <typename T>
class AudioResult {
public:
    AudioResult(T value) : state_(std::move(value)) {}
    AudioResult(AudioError error) : state_(std::move(error)) {}

    bool Ok() const { return std::holds_alternative<T>(state_); }
    explicit operator bool() const { return Ok(); }

    T& Value() { return std::get<T>(state_); }
    const T& Value() const { return std::get<T>(state_); }
    /// The error line; only valid when `Ok()` is false.
    const std::string& Error() const { return std::get<AudioError>(state_).message; }

private:
    std::variant<T, AudioError> state_;
};

/// The result of an operation that yields nothing but may fail.
using AudioStatus = AudioResult<std::monostate>;

inline AudioStatus AudioOk() {
    return AudioStatus(std::monostate{});
}

} // namespace tamboro::platform
