/*
 * Turns SVG path data into a mesh and hands that mesh to the renderer of a flag piece. A flag
 * class such as EighthTail fills its outline first, keeps the shared pointer and passes it in as
 * each piece wakes, so many renderers can hold one mesh. Both steps log a failure and return
 * normally.
 */
#include "app/notation/flag_outline.h"

#include "platform/log.h"
#include "platform/ui.h"

#include <string>

namespace tamboro {

std::shared_ptr<const platform::Mesh2D> FillFlagOutline(std::string_view what,
                                                        std::string_view pathData) {
    platform::Result<platform::Mesh2D> filled = platform::FillSvgPath(pathData);
    if (!filled.HasValue()) {
        platform::Log::Error(std::string(what) +
                             ": the flag outline does not fill: " + filled.Error());
        // An empty mesh instead of null lets the caller store and pass on the result without a
        // check.
        return std::make_shared<const platform::Mesh2D>();
    }
    return std::make_shared<const platform::Mesh2D>(std::move(filled).Value());
}

void ApplyFlagOutline(const platform::Component& flag, std::string_view what,
                      const std::shared_ptr<const platform::Mesh2D>& outline) {
    auto* renderer = flag.Object().GetComponent<platform::MeshRenderer>();
    if (renderer == nullptr) {
        platform::Log::Error(std::string(what) + " on '" + flag.Object().Name() +
                             "' has no MeshRenderer to fill; the flag stays empty");
        return;
    }
    renderer->SetSharedMesh(outline);
}

} // namespace tamboro
