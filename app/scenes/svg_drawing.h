#pragma once

// Authored drawings kept as SVG files in assets/: a `viewBox` on the <svg> element and one
// <path> per filled part, in drawing order (later parts lie on top). Each path names the
// palette colour it is filled with in its `class` attribute:
//
//   <svg viewBox="0 0 100 100">
//     <path id="badge" class="yellow" d="M97 50 C97 75.96 ... Z"/>
//   </svg>
//
// Only the path data our filler takes is accepted (see platform/widgets.h); other elements
// (<style>, comments) are skipped.

#include "platform/result.h"
#include "platform/widgets.h"

#include <filesystem>
#include <glm/vec2.hpp>
#include <string>
#include <string_view>
#include <vector>

namespace tamboro {

/// One filled path of a drawing, in the drawing's units (y down, as written).
struct SvgDrawingPart {
    std::string id;     // may be empty
    std::string colour; // the `class` attribute: a palette colour name
    int line = 0;       // 1-based line of the <path> element, for messages
    platform::Mesh2D mesh;
};

struct SvgDrawing {
    glm::vec2 origin{0.0f}; // viewBox min-x, min-y
    glm::vec2 size{0.0f};   // viewBox width, height
    std::vector<SvgDrawingPart> parts;
};

/// Reads a drawing from SVG text: the drawing, or one error line
/// "<name>:<line>: <what was expected>" that `nameForMessages` starts.
platform::Result<SvgDrawing> ReadSvgDrawing(std::string_view text,
                                            std::string_view nameForMessages);

/// Reads the drawing file at `path`; a file that cannot be read is an error naming it.
platform::Result<SvgDrawing> LoadSvgDrawing(const std::filesystem::path& path);

} // namespace tamboro
