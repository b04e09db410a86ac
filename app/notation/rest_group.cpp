/*
 * Passes a row's rest codes to its glyphs by index and logs whatever does not pair up.
 */
#include "app/notation/rest_group.h"

#include "platform/engine.h"
#include "platform/log.h"

#include <fmt/format.h>

namespace tamboro {

void RestGroup::UpdateNotes(std::span<const NoteLength> noteLengths) {
    if (noteLengths.size() > rests.size()) {
        platform::Log::Error(fmt::format("RestGroup on '{}': {} codes for {} glyphs; the extra "
                                         "codes are not drawn",
                                         Object().Name(), noteLengths.size(), rests.size()));
    }
    // The shorter list ends the loop: five codes for four glyphs draw the first four. A missing
    // glyph is logged and the rest are still drawn.
    for (std::size_t i = 0; i < noteLengths.size() && i < rests.size(); ++i) {
        if (RestObject* rest = rests[i].Get()) {
            rest->UpdateNote(noteLengths[i]);
        } else {
            platform::Log::Error(
                fmt::format("RestGroup on '{}': glyph [{}] is missing", Object().Name(), i));
        }
    }
}

} // namespace tamboro
