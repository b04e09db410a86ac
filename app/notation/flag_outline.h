#pragma once

#include "platform/engine_fwd.h"
#include "platform/widgets.h"

#include <memory>
#include <string_view>

namespace tamboro {

/// Fills SVG path data into a mesh, logging a failure with `what` and yielding an empty
/// mesh then.
std::shared_ptr<const platform::Mesh2D> FillFlagOutline(std::string_view what,
                                                        std::string_view pathData);

/// Gives the MeshRenderer on `flag`'s object the filled outline; logs when there is none.
void ApplyFlagOutline(const platform::Component& flag, std::string_view what,
                      const std::shared_ptr<const platform::Mesh2D>& outline);

} // namespace tamboro
