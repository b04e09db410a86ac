#pragma once

#include <string>
#include <string_view>

namespace tamboro::platform {

/// The text as Pango takes it: valid UTF-8 without NUL bytes. Invalid bytes become U+FFFD,
/// logged once per call as an error that names `who` and the byte offset.
std::string ValidText(std::string_view utf8, std::string_view who);

} // namespace tamboro::platform
